#pragma once

#include <string_view>

#include "support/json/document.h"

namespace tarvio::data::test {

// Reads one record from JSON text; the record owns its values, so the document may go.
template <class Record>
Record readAs(std::string_view json) {
  const auto doc = support::json::Document::parse(json);
  return Record::fromJson(doc.root());
}

// Reads a list with one of the list readers (liveStreamListFromJson, ...).
template <class Reader>
auto readList(std::string_view json, Reader reader) {
  const auto doc = support::json::Document::parse(json);
  return reader(doc.root());
}

}  // namespace tarvio::data::test

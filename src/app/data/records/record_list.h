#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/records_log.h"
#include "support/json/json_error.h"
#include "support/json/value.h"

namespace tarvio::data {

// Reads a panel list with `read` (Record::fromJson unless given), in order. An element that cannot
// be read (not an object, or a key of the wrong kind) is skipped and logged, so one bad channel
// never hides the rest of its list. A null list is empty; any other value that is not a list throws
// JsonTypeError.
template <class Record>
std::vector<Record> readRecordList(
    const support::json::Value& list, std::string_view recordName,
    Record (*read)(const support::json::Value&) = &Record::fromJson) {
  if (list.isAbsent()) return {};
  if (!list.isArray()) {
    throw support::json::JsonTypeError(std::string(recordName) + " list: expected a list, found " +
                                       support::json::kindName(list.kind()));
  }
  std::vector<Record> records;
  records.reserve(list.size());
  std::size_t index = 0;
  for (const support::json::Value element : list.elements()) {
    if (!element.isObject()) {
      logSkippedRecord(recordName, index,
                       std::string("expected an object, found ") + kindName(element.kind()));
    } else {
      try {
        records.push_back(read(element));
      } catch (const support::json::JsonTypeError& e) {
        logSkippedRecord(recordName, index, e.what());
      }
    }
    ++index;
  }
  return records;
}

}  // namespace tarvio::data

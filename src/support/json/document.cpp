#include "support/json/document.h"

#include <string>

#include "support/json/json_error.h"
#include "support/json/simdjson_handle.h"

namespace tarvio::support::json {

Document::Document() : m_doc(std::make_unique<simdjson::dom::document>()) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::parse(std::string_view text) {
  Document document;
  // A parser per call: its working buffers grow with the input (several bytes per input byte)
  // and are freed here instead of being held for the life of a thread.
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  const auto error =
      parser.parse_into_document(*document.m_doc, text.data(), text.size()).get(root);
  if (error != simdjson::SUCCESS) {
    throw JsonParseError("not valid JSON (" + std::to_string(text.size()) +
                         " bytes): " + simdjson::error_message(error));
  }
  return document;
}

Value Document::root() const {
  if (!m_doc) return {};  // moved from
  return ValueAccess::value(m_doc->root());
}

}  // namespace tarvio::support::json

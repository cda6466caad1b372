#pragma once

#include <memory>
#include <string_view>

#include "support/json/value.h"

namespace simdjson::dom {
class document;
}

namespace tarvio::support::json {

// A parsed JSON text. It owns the parsed tape and strings (not the input, which may go once
// parse returns); every Value taken from it stays valid while the Document lives, also across
// moves. Move-only. Pure data: parsing may run on a worker thread and the Document be handed
// back to the UI thread.
class Document {
 public:
  // Throws JsonParseError for empty or malformed input (HTML, truncated text, bad UTF-8).
  static Document parse(std::string_view text);

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  Value root() const;

 private:
  Document();
  std::unique_ptr<simdjson::dom::document> m_doc;  // heap-held so Values survive moves
};

}  // namespace tarvio::support::json

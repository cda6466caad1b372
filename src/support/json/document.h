#pragma once

#include <cstddef>
#include <memory>
#include <string>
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
//
// The working buffers of a parse (about four times the input) are kept for the next one, so
// that answers parsed one after another do not pay for fresh memory each time; a Document gives
// its buffers back when it is destroyed. Only the buffers of inputs up to 4 MiB are kept; a
// larger one's are freed with it. releaseBuffers() frees what is kept. All of this is
// thread-safe.
class Document {
 public:
  // Throws JsonParseError for empty or malformed input (HTML, truncated text, bad UTF-8). A number
  // the tape cannot hold (an integer outside 64 bits, a real beyond double's range such as 1e400)
  // is read as a text of its characters, which the lenient readers take for an unreadable number.
  static Document parse(std::string_view text);
  // The same, without copying the input when `text` has room for simdjson's padding.
  static Document parse(std::string&& text);
  static Document parse(const char* text) { return parse(std::string_view(text)); }

  // Frees the buffers kept from earlier parses.
  static void releaseBuffers();
  // The input capacity of the buffers kept, in bytes, for tests.
  static std::size_t keptCapacity();

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  Value root() const;

 private:
  struct Deleter {
    void operator()(simdjson::dom::document* doc) const;
  };
  explicit Document(std::unique_ptr<simdjson::dom::document, Deleter> doc);
  static Document parseBytes(const char* data, std::size_t size, bool copy);
  std::unique_ptr<simdjson::dom::document, Deleter> m_doc;  // heap-held so Values survive moves
};

}  // namespace tarvio::support::json

#include "support/json/document.h"

#include <charconv>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "support/json/json_error.h"
#include "support/json/simdjson_handle.h"
#include "support/memory/heap.h"

namespace tarvio::support::json {

namespace {

namespace dom = simdjson::dom;

// Inputs above this size (a list of some 15,000 channels) do not keep their buffers: kept, the
// buffers of a whole-catalogue answer held hundreds of megabytes for the program's life.
constexpr std::size_t kKeptCapacityLimit = std::size_t{4} << 20;

// One parser and one document kept between parses. Never destroyed: Documents may outlive
// static destruction order.
struct Kept {
  std::mutex mutex;
  std::unique_ptr<dom::parser> parser;
  std::unique_ptr<dom::document> document;
};

Kept& kept() {
  static Kept* const instance = new Kept;
  return *instance;
}

template <class T>
std::unique_ptr<T> take(std::unique_ptr<T>& slot) {
  std::lock_guard lock(kept().mutex);
  return std::move(slot);
}

template <class T>
void giveBack(std::unique_ptr<T>& slot, std::unique_ptr<T> item) {
  if (!item) return;
  if (item->capacity() > kKeptCapacityLimit) {
    item.reset();
    memory::Heap::trimSoon();  // what a large parse freed goes back to the system
    return;
  }
  std::lock_guard lock(kept().mutex);
  if (!slot || slot->capacity() < item->capacity()) slot = std::move(item);
}

bool isNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// False only for a well-formed number outside what the parser holds: an integer outside 64 bits
// or a real beyond double's range. Malformed tokens are the parser's to refuse.
bool numberFits(std::string_view token) {
  const char* begin = token.data();
  const char* end = begin + token.size();
  if (token.find_first_of(".eE") == std::string_view::npos) {
    std::int64_t i = 0;
    const auto [at, ec] = std::from_chars(begin, end, i);
    if (ec != std::errc::result_out_of_range || at != end) return true;
    if (token.front() == '-') return false;
    std::uint64_t u = 0;
    return std::from_chars(begin, end, u).ec != std::errc::result_out_of_range;
  }
  double d = 0;
  const auto [at, ec] = std::from_chars(begin, end, d);
  return ec != std::errc::result_out_of_range || at != end;
}

// The text with every number that does not fit written as a JSON text of its characters, or none
// when there is no such number.
std::optional<std::string> quoteNumbersThatDoNotFit(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    std::size_t end = i;
    while (end < text.size() && isNumberChar(text[end])) ++end;
    const std::string_view token = text.substr(i, end - i);
    if (!numberFits(token)) {
      out.append(text.substr(copied, i - copied)).append(1, '"').append(token).append(1, '"');
      copied = end;
    }
    i = end - 1;
  }
  if (copied == 0) return std::nullopt;
  out.append(text.substr(copied));
  return out;
}

}  // namespace

void Document::Deleter::operator()(dom::document* doc) const {
  giveBack(kept().document, std::unique_ptr<dom::document>(doc));
}

Document::Document(std::unique_ptr<dom::document, Deleter> doc) : m_doc(std::move(doc)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::parse(std::string_view text) {
  return parseBytes(text.data(), text.size(), true);
}

Document Document::parse(std::string&& text) {
  const std::size_t size = text.size();
  if (text.capacity() - size < simdjson::SIMDJSON_PADDING)
    text.reserve(size + simdjson::SIMDJSON_PADDING);
  return parseBytes(text.data(), size, false);
}

void Document::releaseBuffers() {
  std::unique_ptr<dom::parser> parser;
  std::unique_ptr<dom::document> document;
  {
    std::lock_guard lock(kept().mutex);
    parser = std::move(kept().parser);
    document = std::move(kept().document);
  }
}

std::size_t Document::keptCapacity() {
  std::lock_guard lock(kept().mutex);
  return (kept().parser ? kept().parser->capacity() : 0) +
         (kept().document ? kept().document->capacity() : 0);
}

Value Document::root() const {
  if (!m_doc) return {};  // moved from
  return ValueAccess::value(m_doc->root());
}

Document Document::parseBytes(const char* data, std::size_t size, bool copy) {
  auto parser = take(kept().parser);
  if (!parser) parser = std::make_unique<dom::parser>();
  std::unique_ptr<dom::document, Deleter> doc(take(kept().document).release());
  if (!doc) doc.reset(new dom::document);

  dom::element root;
  auto error = parser->parse_into_document(*doc, data, size, copy).get(root);
  if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE) {
    // Panels send ids beyond 64 bits now and then: such a number reads as its text, so the
    // lenient readers take it for an unreadable number instead of losing the whole answer.
    if (const auto fixed = quoteNumbersThatDoNotFit(std::string_view(data, size))) {
      error = parser->parse_into_document(*doc, fixed->data(), fixed->size(), true).get(root);
    }
  }
  giveBack(kept().parser, std::move(parser));
  if (error != simdjson::SUCCESS) {
    throw JsonParseError("not valid JSON (" + std::to_string(size) +
                         " bytes): " + simdjson::error_message(error));
  }
  return Document(std::move(doc));
}

}  // namespace tarvio::support::json

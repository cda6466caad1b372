#include "support/json/document.h"

#include <mutex>
#include <string>

#include "support/json/json_error.h"
#include "support/json/simdjson_handle.h"

namespace tarvio::support::json {

namespace {

namespace dom = simdjson::dom;

// Inputs above this size do not keep their buffers.
constexpr std::size_t kKeptCapacityLimit = std::size_t{256} << 20;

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
  if (!item || item->capacity() > kKeptCapacityLimit) return;
  std::lock_guard lock(kept().mutex);
  if (!slot || slot->capacity() < item->capacity()) slot = std::move(item);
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
  const auto error = parser->parse_into_document(*doc, data, size, copy).get(root);
  giveBack(kept().parser, std::move(parser));
  if (error != simdjson::SUCCESS) {
    throw JsonParseError("not valid JSON (" + std::to_string(size) +
                         " bytes): " + simdjson::error_message(error));
  }
  return Document(std::move(doc));
}

}  // namespace tarvio::support::json

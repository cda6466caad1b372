#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/json/value.h"

namespace tarvio::support::json {

// Writes compact JSON with 64-bit integers exact (written as integers, never through double),
// reals in their shortest round-trip form with ".0" for whole values, and keys in the order
// given. Text is written as UTF-8; invalid bytes become U+FFFD. Commas are placed by the writer.
// `Layout::indented` puts each member and element on its own line, two blanks deeper per level,
// with ": " after a key; an empty object or array stays "{}" or "[]".
//
//   Writer w;
//   w.beginObject().field("stream_id", s.streamId).field("name", s.name).endObject();
//   std::string json = w.take();
class Writer {
 public:
  enum class Layout { compact, indented };

  Writer() = default;
  explicit Writer(Layout layout) : m_indented(layout == Layout::indented) {}

  Writer& beginObject();
  Writer& endObject();
  Writer& beginArray();
  Writer& endArray();
  Writer& key(std::string_view name);

  Writer& null();
  Writer& value(bool b);
  Writer& value(std::string_view text);
  Writer& value(const std::string& text) { return value(std::string_view(text)); }
  Writer& value(const char* text) { return value(std::string_view(text)); }
  Writer& value(double real);
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Writer& value(T integer) {
    if constexpr (std::is_signed_v<T>)
      return writeInteger(static_cast<std::int64_t>(integer));
    else
      return writeUnsigned(static_cast<std::uint64_t>(integer));
  }
  // A parsed value copied as it is (a missing value writes null).
  Writer& value(const Value& parsed);
  // None writes null.
  template <class T>
  Writer& value(const std::optional<T>& maybe) {
    return maybe ? value(*maybe) : null();
  }
  template <class T>
  Writer& value(const std::vector<T>& items) {
    beginArray();
    for (const auto& item : items) value(item);
    return endArray();
  }

  template <class T>
  Writer& field(std::string_view name, const T& v) {
    key(name);
    return value(v);
  }

  // JSON text written so far.
  const std::string& text() const { return m_out; }
  std::string take() { return std::move(m_out); }

 private:
  Writer& writeInteger(std::int64_t integer);
  Writer& writeUnsigned(std::uint64_t integer);
  template <class Integer>
  Writer& appendInteger(Integer integer);
  Writer& open(char bracket);
  Writer& close(char bracket);
  void beforeValue();
  void writeString(std::string_view text);
  void newLine(std::size_t depth);

  std::string m_out;
  std::vector<bool> m_hasItems;  // one per open object or array
  bool m_afterKey = false;
  bool m_indented = false;
};

}  // namespace tarvio::support::json

/*
 * Builds JSON text by appending to one string. Keys, scalars and opening brackets go through
 * beforeValue(), which places commas and line breaks from a stack with one flag per open bracket.
 * A key raises a second flag, so the value after it gets no separator. Parsed values are copied by
 * recursion over their kinds, and all text, names included, is quoted and repaired in
 * writeString(). The caller must pair each begin with its end and follow each key with one value.
 */
#include "support/json/writer.h"

#include <array>
#include <charconv>

#include "support/json/number_text.h"
#include "support/json/utf8.h"

namespace tarvio::support::json {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when malformed.
std::size_t utf8SequenceLength(std::string_view text) {
  // The first byte is read unchecked, so the text must not be empty.
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  // These bounds apply to the second byte only; later bytes take the full range 80 to BF.
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (b0 < 0x80) return 1;
  // C0 and C1 could start only overlong forms, so two-byte leads begin at C2.
  if (b0 >= 0xc2 && b0 <= 0xdf)
    length = 2;
  else if (b0 >= 0xe0 && b0 <= 0xef) {
    length = 3;
    // E0 80 to E0 9F would encode code points that fit in two bytes; E0 A0 80 is U+0800, the first
    // that needs three.
    if (b0 == 0xe0) low = 0xa0;
    if (b0 == 0xed) high = 0x9f;  // no surrogates
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    length = 4;
    if (b0 == 0xf0) low = 0x90;
    // F4 8F BF BF is U+10FFFF, the highest code point.
    if (b0 == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xbf)) return 0;
  }
  return length;
}

}  // namespace

void Writer::beforeValue() {
  // In {"a":1,"b":2} the value 1 returns here, while key b finds the object's flag set and writes
  // the comma.
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (!m_hasItems.empty()) {
    if (m_hasItems.back()) m_out += ',';
    m_hasItems.back() = true;
    newLine(m_hasItems.size());
  }
}

void Writer::newLine(std::size_t depth) {
  if (!m_indented) return;
  m_out += '\n';
  m_out.append(2 * depth, ' ');
}

Writer& Writer::open(char bracket) {
  beforeValue();
  m_out += bracket;
  // Pushed after beforeValue(), so that the comma and the flag belong to the enclosing level.
  m_hasItems.push_back(false);
  return *this;
}

Writer& Writer::close(char bracket) {
  if (!m_hasItems.empty()) {
    // The closing bracket lines up with its opening line, one level above the items.
    if (m_hasItems.back()) newLine(m_hasItems.size() - 1);
    m_hasItems.pop_back();
  }
  m_out += bracket;
  return *this;
}

Writer& Writer::beginObject() { return open('{'); }
Writer& Writer::endObject() { return close('}'); }
Writer& Writer::beginArray() { return open('['); }
Writer& Writer::endArray() { return close(']'); }

Writer& Writer::key(std::string_view name) {
  beforeValue();
  writeString(name);
  m_out += m_indented ? ": " : ":";
  // Raised last, since beforeValue() at the top of this method would otherwise consume it.
  m_afterKey = true;
  return *this;
}

Writer& Writer::null() {
  beforeValue();
  m_out += "null";
  return *this;
}

Writer& Writer::value(bool b) {
  beforeValue();
  m_out += b ? "true" : "false";
  return *this;
}

Writer& Writer::value(std::string_view text) {
  beforeValue();
  writeString(text);
  return *this;
}

Writer& Writer::value(double real) {
  beforeValue();
  m_out += formatReal(real);
  return *this;
}

template <class Integer>
Writer& Writer::appendInteger(Integer integer) {
  beforeValue();
  // The longest results, -9223372036854775808 and 18446744073709551615, take 20 characters, so
  // to_chars cannot run out of room.
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), integer);
  m_out.append(buffer.data(), result.ptr);
  return *this;
}

Writer& Writer::writeInteger(std::int64_t integer) { return appendInteger(integer); }
Writer& Writer::writeUnsigned(std::uint64_t integer) { return appendInteger(integer); }

Writer& Writer::value(const Value& parsed) {
  switch (parsed.kind()) {
    case Kind::missing:
    case Kind::null:
      return null();
    case Kind::boolean:
      return value(*parsed.boolean());
    case Kind::string:
      return value(*parsed.string());
    case Kind::real:
      return value(*parsed.real());
    case Kind::integer:
      // Only integers above INT64_MAX fall through to the unsigned form, where uint64() surely
      // holds a value.
      if (const auto i = parsed.int64()) return writeInteger(*i);
      return writeUnsigned(*parsed.uint64());
    case Kind::array:
      beginArray();
      for (const Value element : parsed.elements()) value(element);
      return endArray();
    case Kind::object:
      beginObject();
      for (const auto& [name, member] : parsed.members()) {
        key(name);
        value(member);
      }
      return endObject();
  }
  return *this;
}

void Writer::writeString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // One check of the whole text lets the loop copy non-ASCII runs unexamined; only malformed text
  // is checked sequence by sequence.
  const bool valid = isValidUtf8(text);
  m_out.reserve(m_out.size() + text.size() + 2);
  m_out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = valid ? 0 : utf8SequenceLength(text.substr(i));
      if (!valid && length == 0) {
        // Skips a single byte and tries again at the next, so the bytes FF FE become two
        // replacement characters.
        m_out += kReplacement;
        ++i;
        continue;
      }
      // Copy the whole run of non-ASCII bytes (or one checked sequence) at once.
      std::size_t end = i + (valid ? 1 : length);
      if (valid) {
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
      }
      m_out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    switch (c) {
      case '"':
        m_out += "\\\"";
        break;
      case '\\':
        m_out += "\\\\";
        break;
      case '\b':
        m_out += "\\b";
        break;
      case '\f':
        m_out += "\\f";
        break;
      case '\n':
        m_out += "\\n";
        break;
      case '\r':
        m_out += "\\r";
        break;
      case '\t':
        m_out += "\\t";
        break;
      default:
        if (c < 0x20) {
          m_out += "\\u00";
          m_out += kHex[c >> 4];
          m_out += kHex[c & 0xf];
        } else {
          m_out += static_cast<char>(c);
        }
    }
    ++i;
  }
  m_out += '"';
}

}  // namespace tarvio::support::json

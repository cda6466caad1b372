/*
 * Reads numbers from text and writes them back with std::from_chars and std::to_chars. Both
 * parsers trim through trimWhitespace, drop one leading plus sign, which from_chars does not take,
 * and accept a result only when it used up the whole text.
 */
#include "support/json/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tarvio::support::json {

namespace {

// Length of the white-space character that starts `text`, 0 when none.
std::size_t leadingSpace(std::string_view text) {
  if (text.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0d)) return 1;
  if (text.size() >= 2 && b0 == 0xc2) {
    const auto b1 = static_cast<unsigned char>(text[1]);
    if (b1 == 0x85 || b1 == 0xa0) return 2;  // U+0085, U+00A0
  }
  if (text.size() >= 3) {
    const auto b1 = static_cast<unsigned char>(text[1]);
    const auto b2 = static_cast<unsigned char>(text[2]);
    if (b0 == 0xe1 && b1 == 0x9a && b2 == 0x80) return 3;  // U+1680
    // In valid UTF-8 a continuation byte is at least 0x80, so the upper bound alone marks off
    // U+2000 to U+200A.
    if (b0 == 0xe2 && b1 == 0x80 && (b2 <= 0x8a || b2 == 0xa8 || b2 == 0xa9 || b2 == 0xaf))
      return 3;                                            // U+2000-200A, 2028, 2029, 202F
    if (b0 == 0xe2 && b1 == 0x81 && b2 == 0x9f) return 3;  // U+205F
    if (b0 == 0xe3 && b1 == 0x80 && b2 == 0x80) return 3;  // U+3000
    if (b0 == 0xef && b1 == 0xbb && b2 == 0xbf) return 3;  // U+FEFF
  }
  return 0;
}

// Length of the white-space character that ends `text`, 0 when none.
std::size_t trailingSpace(std::string_view text) {
  for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
    const auto tail = text.substr(text.size() - n);
    // The match must fill the whole tail: for " a" the two-byte tail starts with a space of length
    // 1, so it is not taken as trailing space.
    if (leadingSpace(tail) == n) return n;
  }
  return 0;
}

}  // namespace

// The result is a view into the caller's buffer, valid as long as that is. Blank text is used up
// by the first loop and comes back empty.
std::string_view trimWhitespace(std::string_view text) {
  while (const auto n = leadingSpace(text)) text.remove_prefix(n);
  while (const auto n = trailingSpace(text)) text.remove_suffix(n);
  return text;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  text = trimWhitespace(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars reads a minus itself, so without this test "+-5" would give -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses "12a", where from_chars stops happily after 12; the error test refuses
  // text without digits and values outside 64 bits.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseReal(std::string_view text) {
  text = trimWhitespace(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  // from_chars also takes "inf" and "nan"; only digits, point, exponent and sign count here.
  for (const char c : text) {
    const bool allowed =
        (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
    if (!allowed) return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The character filter lets misplaced signs through: "1-2" parses as 1, stops at the minus and
  // is refused here.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string formatReal(double value) {
  // JSON has no infinity or NaN, so its null literal stands in.
  if (!std::isfinite(value)) return "null";
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  // 8.0 comes out of to_chars as "8", which would read back as an integer; a form with an exponent
  // is already a real.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string formatFixed(double value, int digits) {
  if (!std::isfinite(value)) return "null";
  // With at most 17 digits the longest result is a sign, 309 digits, a point and 17 more, 328
  // characters, so the buffer suffices. A negative count becomes 0.
  digits = std::clamp(digits, 0, 17);
  std::array<char, 400> buffer{};  // the widest double in fixed notation has 309 digits
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, digits);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace tarvio::support::json

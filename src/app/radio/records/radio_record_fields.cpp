/*
 * Reads loosely typed truth values, upper-cases text through QString and turns two-letter codes
 * into flag symbols.
 */
#include "radio/records/radio_record_fields.h"

#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::radio {

bool radioTruth(const support::json::Value& value) {
  if (const auto b = value.boolean()) return *b;
  if (const auto i = value.int64()) return *i == 1;
  if (const auto s = value.string()) return *s == "1" || *s == "true";
  return false;
}

std::string upperCased(std::string_view text) {
  return support::text::toQString(text).toUpper().toStdString();
}

std::string flagEmojiOf(std::string_view code) {
  const auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (code.size() != 2 || !letter(code[0]) || !letter(code[1])) return "\U0001F310";
  QString flag;
  for (const char c : code) {
    // 127397 is 0x1F1E6 minus 'A', so 'D' (68) becomes 127465, U+1F1E9. That exceeds 16 bits, and
    // fromUcs4 makes it a surrogate pair.
    flag += QString::fromUcs4(std::u32string(1, static_cast<char32_t>(c + 127397)).c_str(), 1);
  }
  return flag.toStdString();
}

}  // namespace tarvio::radio

/*
 * Reduces text to a plain form so that searches and title comparisons ignore case, the accents in
 * the table and differences in white space. foldForSearch works in one pass over the UTF-8 bytes
 * and hands the whole text to a QString route at the first malformed sequence. Title keys and the
 * contains test are both built on it, so a change to the folding alters all of them, and both
 * routes must keep giving the same form.
 */
#include "data/search/search_folding.h"

#include <cstdint>

#include <QChar>
#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::data {

namespace {

// The folding table; every letter in it is in the Basic Multilingual Plane.
char32_t foldLetter(char32_t c) {
  // Only lower-case letters are listed, so callers lower the case first; an upper-case accented
  // letter would pass through unchanged.
  switch (c) {
    case U'ă':
    case U'â':
    case U'á':
    case U'à':
    case U'ä':
    case U'ã':
    case U'å':
      return U'a';
    case U'î':
    case U'í':
    case U'ì':
    case U'ï':
      return U'i';
    case U'ș':
    case U'ş':
      return U's';
    case U'ț':
    case U'ţ':
      return U't';
    case U'é':
    case U'è':
    case U'ê':
    case U'ë':
      return U'e';
    case U'ó':
    case U'ò':
    case U'ô':
    case U'ö':
    case U'õ':
      return U'o';
    case U'ú':
    case U'ù':
    case U'û':
    case U'ü':
      return U'u';
    case U'ñ':
      return U'n';
    case U'ç':
      return U'c';
    default:
      return c;
  }
}

// The next code point of well-formed UTF-8 at `at`, advancing it; none for malformed input.
bool decodeUtf8(std::string_view text, std::size_t& at, char32_t& cp) {
  // On failure `at` stays where it was, but `cp` may already hold a partial value.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  if (lead < 0x80) {
    cp = lead;
    length = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    cp = lead & 0x1F;
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    cp = lead & 0x0F;
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    cp = lead & 0x07;
    length = 4;
  } else {
    return false;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (at + length > text.size()) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: for ă, bytes C4 83, the lead leaves 4 and the result
    // is 4 * 64 + 3 = 0x103.
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return false;
  }
  at += length;
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool isSpace(char32_t cp) {
  if (cp < 0x80) return cp == ' ' || (cp >= '\t' && cp <= '\r');
  return QChar::isSpace(cp);
}

// Reference form through QString, for text that is not well-formed UTF-8 (QString reads bad
// bytes as U+FFFD).
void foldThroughQString(std::string_view text, std::string& out) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower();
  // Going unit by unit is enough, since halves of surrogate pairs are not in the table and come
  // back unchanged.
  for (QChar& c : s) c = QChar(static_cast<char16_t>(foldLetter(c.unicode())));
  out = s.simplified().toStdString();
}

}  // namespace

void foldForSearch(std::string_view text, std::string& out) {
  // `text` must not be a view into `out`, which is emptied before the text is read.
  out.clear();
  out.reserve(text.size());
  bool pendingSpace = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
      ++at;
    } else if (!decodeUtf8(text, at, cp)) {
      // Starts again from the full text and replaces what `out` holds so far.
      foldThroughQString(text, out);
      return;
    }
    if (isSpace(cp)) {
      // A space is only noted here and written before the next letter, so leading and trailing
      // ones vanish and runs become one: "  A  b " gives "a b".
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) {
      out.push_back(' ');
      pendingSpace = false;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp));
    } else if (cp == 0x130) {
      // The one letter whose full lower-case mapping is two code points: İ → i + U+0307.
      out += "i\u0307";
    } else {
      // Lowering comes before the table, so Ă becomes ă and then a.
      appendUtf8(out, foldLetter(QChar::toLower(cp)));
    }
  }
}

std::string foldForSearch(std::string_view text) {
  std::string out;
  foldForSearch(text, out);
  return out;
}

namespace {

// White space as the C locale's isspace sees it.
bool isSpaceByte(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view withoutClosingParenthesis(std::string_view title) {
  if (title.empty() || title.back() != ')') return title;
  const std::size_t close = title.size() - 1;
  // With the parenthesis at index 0 there is nothing before it to search, and close - 1 would wrap
  // around.
  const std::size_t earlier = close == 0 ? std::string_view::npos : title.rfind(')', close - 1);
  // Searching after the previous ")" limits the cut to the last group: "A (x) (y)" gives "A (x)".
  // Nested groups such as "Film (a (b))" find no "(" there and stay whole.
  const std::size_t open = title.find('(', earlier == std::string_view::npos ? 0 : earlier + 1);
  // Also covers a failed search, as npos is larger than any index.
  if (open >= close) return title;
  std::size_t end = open;
  while (end > 0 && isSpaceByte(title[end - 1])) --end;
  return title.substr(0, end);
}

}  // namespace

std::string titleMatchKey(std::string_view title) {
  // Trimming first lets a ")" followed by spaces count as the last character. The string needs a
  // name because the view passed on below points into it.
  const std::string trimmed = support::text::trimmed(title);
  return foldForSearch(withoutClosingParenthesis(trimmed));
}

bool titleKeysRelated(std::string_view key, std::string_view other) {
  // Either key may be the shorter: "film" and "film 2" are related in both orders. An empty key is
  // related to every key.
  return key.starts_with(other) || other.starts_with(key);
}

bool searchTextContains(std::string_view text, std::string_view query) {
  const std::string foldedQuery = foldForSearch(query);
  // A query of white space alone also folds to nothing and matches every text.
  if (foldedQuery.empty()) return true;
  return foldForSearch(text).find(foldedQuery) != std::string::npos;
}

}  // namespace tarvio::data

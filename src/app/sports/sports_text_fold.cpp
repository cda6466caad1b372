/*
 * Folds names for comparison in three forms: a whole text, a text reduced to plain words, and one
 * code point at a time. Non-ASCII text is decomposed so that accents become separate marks, which
 * are then dropped after Latin letters. foldedWordText builds on foldSportsText, while
 * foldedAsciiAt works on the raw text and keeps the case.
 */
#include "sports/sports_text_fold.h"

#include <algorithm>

#include <QString>

#include "data/parental/adult_content_detector.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

namespace {

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A combining accent of the Latin letters (U+0300 to U+036F).
bool isLatinAccent(char16_t c) { return c >= 0x0300 && c <= 0x036F; }

// A continuation byte (0x80 to 0xBF) counts as length 1, so a scan that meets a stray one still
// moves on.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string foldSportsText(std::string_view text) {
  if (isAscii(text)) return support::text::lowerAscii(text);
  const QString lowered = support::text::toQString(data::AdultContentDetector::normalizeText(text))
                              .normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(lowered.size());
  bool afterLatin = false;
  for (const QChar c : lowered) {
    const char16_t u = c.unicode();
    // The flag stays set through a run of accents, so a letter with two marks loses both. Marks
    // after other letters stay: Cyrillic "й" splits into "и" and U+0306 and is joined again at the
    // end.
    if (afterLatin && isLatinAccent(u)) continue;
    afterLatin = isAsciiLetter(u);
    out.append(c);
  }
  return out.normalized(QString::NormalizationForm_C).toStdString();
}

std::string foldedWordText(std::string_view text, bool keepPlus) {
  const std::string folded = foldSportsText(text);
  std::string out;
  out.reserve(folded.size());
  for (std::size_t at = 0; at < folded.size();) {
    const auto c = static_cast<unsigned char>(folded[at]);
    if (c < 0x80) {
      const bool kept =
          (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || (keepPlus && c == '+');
      out.push_back(kept ? static_cast<char>(c) : ' ');
      ++at;
      continue;
    }
    out.push_back(' ');  // one blank for the whole code point
    ++at;
    while (at < folded.size() && (static_cast<unsigned char>(folded[at]) & 0xC0) == 0x80) ++at;
  }
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// `at` must be inside the text, since its byte is read without a check.
char foldedAsciiAt(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    const char c = static_cast<char>(lead);
    return (isAsciiLetter(c) || (c >= '0' && c <= '9')) ? c : 0;
  }
  // A sequence cut off by the end of the text is clipped to the bytes left.
  const std::size_t length = std::min(sequenceLength(lead), text.size() - at);
  const QString one = QString::fromUtf8(text.data() + at, static_cast<qsizetype>(length))
                          .normalized(QString::NormalizationForm_D);
  at += length;
  if (one.isEmpty()) return 0;
  const char16_t base = one.front().unicode();
  if (!isAsciiLetter(base)) return 0;
  // Every further unit must be a Latin accent: "é" gives "e", but a letter followed by anything
  // else gives 0.
  for (qsizetype i = 1; i < one.size(); ++i) {
    if (!isLatinAccent(one[i].unicode())) return 0;
  }
  return static_cast<char>(base);
}

}  // namespace tarvio::sports

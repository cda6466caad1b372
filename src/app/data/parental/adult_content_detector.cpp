/*
 * Decides by keyword whether a text, or a record's flag, category name and title together, counts
 * as adult content. Text is first normalised, then searched for two lists of substrings, and last
 * for one word that must stand alone. The keyword lists are plain lower-case text, so they match
 * only because normalisation runs before the search. No state is kept between calls.
 */
#include "data/parental/adult_content_detector.h"

#include <array>

#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::data {

namespace {

// These match anywhere in the text, even inside longer words: "adult" also hits "adults".
constexpr std::array<std::string_view, 5> kWords = {"adult", "xxx", "18+", "porn", "erotic"};

// "anal" is tested apart, as a whole word (below).
constexpr std::array<std::string_view, 33> kKeywords = {
    "brazzers",    "bangbros", "playboy",   "penthouse",   "hentai",        "onlyfans",
    "chaturbate",  "redlight", "dorcel",    "vixen",       "reality kings", "private tv",
    "passion xxx", "nude",     "naked",     "hustler",     "xhamster",      "pornhub",
    "xvideos",     "redtube",  "youporn",   "sex tape",    "milf",          "blowjob",
    "handjob",     "gangbang", "threesome", "lesbian xxx", "dad crush",     "mom crush",
    "stepmom",     "stepsis",  "stepbro"};

// A letter or digit of either script: any byte of a multi-byte UTF-8 sequence counts as one, so
// "canal" after an accented letter is still inside a word.
bool isWordByte(char c) {
  // char may be signed, in which case bytes from 0x80 up would be negative and fail the first
  // test. Capital letters do not count as word bytes, so the text must already be lower-cased.
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

// "anal" as a whole word only: as a plain substring it would mark every "Canal ..." channel.
bool containsWholeWord(std::string_view text, std::string_view word) {
  // A rejected hit does not end the search. In "canal anal" the hit at 1 follows a "c" and fails,
  // then the one at 6 follows a blank, ends the text and succeeds.
  for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool startsWord = at == 0 || !isWordByte(text[at - 1]);
    const auto end = at + word.size();
    const bool endsWord = end == text.size() || !isWordByte(text[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

std::string AdultContentDetector::normalizeText(std::string_view text) {
  // Lower-casing comes first, so the switch needs only the small forms of the folded letters.
  QString lowered = support::text::toQString(text).toLower();
  QString out;
  out.reserve(lowered.size());
  for (const QChar c : lowered) {
    switch (c.unicode()) {
      // Dropped because an invisible character inside a keyword would split it and stop the match.
      case 0x200B:
      case 0x200C:
      case 0x200D:
      case 0xFEFF:
        break;
      case 0x0103:
      case 0x00E2:
        out.append(QLatin1Char('a'));
        break;
      case 0x00EE:
        out.append(QLatin1Char('i'));
        break;
      // Both encodings of the letter, comma below and cedilla, fold to the same "s"; "t" is
      // treated likewise below.
      case 0x0219:
      case 0x015F:
        out.append(QLatin1Char('s'));
        break;
      case 0x021B:
      case 0x0163:
        out.append(QLatin1Char('t'));
        break;
      default:
        out.append(c);
    }
  }
  return out.toStdString();
}

bool AdultContentDetector::isAdultText(std::string_view text) {
  const std::string normalized = normalizeText(text);
  const std::string_view view = normalized;
  for (const auto word : kWords) {
    if (view.find(word) != std::string_view::npos) return true;
  }
  for (const auto keyword : kKeywords) {
    if (view.find(keyword) != std::string_view::npos) return true;
  }
  return containsWholeWord(view, "anal");
}

bool AdultContentDetector::isRestricted(const std::optional<std::string>& categoryName,
                                        std::optional<bool> isAdult,
                                        const std::optional<std::string>& title) {
  // Only a true flag settles the matter; false or absent still leaves the texts to be tested.
  if (isAdult.value_or(false)) return true;
  if (categoryName && !categoryName->empty() && isAdultText(*categoryName)) return true;
  return title && !support::text::trimmed(*title).empty() && isAdultText(*title);
}

}  // namespace tarvio::data

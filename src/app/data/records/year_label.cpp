/*
 * Extracts a year for display, either from the start of a release date or from a movie title. The
 * title search makes two passes: years in parentheses first, then bare years as whole words.
 */
#include "data/records/year_label.h"

namespace tarvio::data {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isWordChar(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool fourDigitsAt(std::string_view text, std::size_t at) {
  // Keeps the reads below inside the text, also when `at` is just past its end.
  if (at + 4 > text.size()) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!isDigit(text[at + i])) return false;
  }
  return true;
}

}  // namespace

std::string releaseYearLabel(std::string_view releaseDate) {
  std::size_t end = 0;
  for (int chars = 0; chars < 4 && end < releaseDate.size(); ++chars) {
    ++end;  // past the lead byte, then past its continuation bytes
    while (end < releaseDate.size() &&
           (static_cast<unsigned char>(releaseDate[end]) & 0xc0) == 0x80) {
      ++end;
    }
  }
  return std::string(releaseDate.substr(0, end));
}

std::string yearInTitle(std::string_view title) {
  for (std::size_t open = title.find('('); open != std::string_view::npos;
       open = title.find('(', open + 1)) {
    // The digits fill open + 1 to open + 4, so the closing parenthesis must be at open + 5.
    if (fourDigitsAt(title, open + 1) && open + 5 < title.size() && title[open + 5] == ')') {
      return std::string(title.substr(open + 1, 4));
    }
  }
  std::string last;
  for (std::size_t at = 0; at + 4 <= title.size(); ++at) {
    const bool century =
        (title[at] == '1' && title[at + 1] == '9') || (title[at] == '2' && title[at + 1] == '0');
    if (!century || !fourDigitsAt(title, at)) continue;
    const bool wordBefore = at > 0 && isWordChar(title[at - 1]);
    const bool wordAfter = at + 4 < title.size() && isWordChar(title[at + 4]);
    // Later matches overwrite earlier ones: "2001 A Space Odyssey 1968" gives "1968". In
    // "20190501" the digit after "2019" rules it out.
    if (!wordBefore && !wordAfter) last = title.substr(at, 4);
  }
  return last;
}

}  // namespace tarvio::data

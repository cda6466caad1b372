/*
 * Turns free-text genre names into a display title and an icon name. Both functions depend on
 * their argument alone; the icon names they yield are kinds that `drawRadioIcon` knows.
 */
#include "radio/radio_genre_labels.h"

#include <array>
#include <utility>
#include <vector>

#include <QRegularExpression>
#include <QStringList>

#include "support/text/text_functions.h"

namespace tarvio::radio {

std::string radioGenreTitleCase(std::string_view text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList words =
      support::text::toQString(text).trimmed().split(blanks, Qt::SkipEmptyParts);
  QStringList titled;
  // Runs of blanks collapse and outer ones vanish: "  hip   HOP " becomes "Hip Hop".
  for (const QString& word : words) titled << word.left(1).toUpper() + word.mid(1).toLower();
  return titled.join(QLatin1Char(' ')).toStdString();
}

std::string radioGenreIcon(std::string_view text) {
  using Rule = std::pair<std::vector<std::string_view>, const char*>;
  // Order decides, as the first rule with a matching word wins: "pop rock" gets the bolt, not the
  // star. Keep general words such as "music" and "radio" late, and write words in lower case,
  // since the genre is lowered before the search.
  static const std::array<Rule, 18> rules{{
      {{"manele"}, "music_note"},
      {{"rock", "metal", "punk"}, "electric_bolt"},
      {{"news", "talk", "noticia"}, "newspaper"},
      {{"pop"}, "star"},
      {{"jazz", "blues", "soul"}, "piano"},
      {{"classic", "opera", "orchestr"}, "nightlife"},
      {{"dance", "house", "techno", "electronic", "edm", "trance"}, "speaker"},
      {{"hip", "rap", "urban"}, "mic"},
      {{"sport", "football", "soccer"}, "sports_soccer"},
      {{"folk", "country", "ambient"}, "landscape"},
      {{"relig", "christian", "gospel"}, "church"},
      {{"kids", "children", "copii"}, "child_care"},
      {{"oldies", "retro", "80", "90"}, "history_toggle_off"},
      {{"latin", "salsa", "reggaeton"}, "celebration"},
      {{"chill", "lounge", "relax"}, "spa"},
      {{"music", "musica", "m\u00FAsica"}, "library_music"},
      {{"radio", "fm", "am "}, "radio"},
      {{"entreten", "variety"}, "theater_comedy"},
  }};
  const std::string genre = support::text::lowerTrimmed(text);
  for (const auto& [words, icon] : rules) {
    for (const auto word : words) {
      // A match may lie inside a word: "classical" contains "classic". The blank in "am " needs
      // text after it, because the genre is trimmed.
      if (genre.find(word) != std::string::npos) return icon;
    }
  }
  return "audiotrack";
}

}  // namespace tarvio::radio

/*
 * Tests a title's name for show words and then its genre text, both in lower case.
 */
#include "catalogue/home_genre_row_filter.h"

#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::catalogue {

bool HomeGenreRowFilter::eligibleForFamilyRow(std::string_view name, std::string_view genre) {
  static const char* const kShowWords[] = {
      "chef",       "chefi",    "bucatar",  "bucatarie", "bucătă",  "cutite",   "cuțite", "kitchen",
      "masterchef", "survivor", "emisiune", "reality",   "concurs", "gospodar", "gătit",  "gatit"};
  const QString lowerName = support::text::toQString(name).toLower();
  // Words match anywhere in the name, so one inside a longer word also rejects the title.
  for (const char* word : kShowWords) {
    if (lowerName.contains(QString::fromUtf8(word))) return false;
  }
  const QString lowerGenre = support::text::toQString(genre).toLower();
  // "Reality" alone is rejected, "Reality, Family" passes, and a blank genre passes too.
  return !(lowerGenre.contains(QLatin1String("reality")) &&
           !lowerGenre.contains(QLatin1String("family")));
}

}  // namespace tarvio::catalogue

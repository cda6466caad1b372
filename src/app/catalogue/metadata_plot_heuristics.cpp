/*
 * Guesses a plot's language by searching for short word lists in a lowercased copy. The English
 * test runs first and overrules the Romanian one, so the two never both say yes to the same text.
 */
#include "catalogue/metadata_plot_heuristics.h"

#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::catalogue {

namespace {

// The added blanks let " the " match at the very start or end of the text; punctuation touching a
// word still hides it.
QString paddedLower(const QString& text) {
  return QLatin1Char(' ') + text.toLower() + QLatin1Char(' ');
}

}  // namespace

bool MetadataPlotHeuristics::looksEnglish(std::string_view text) {
  const QString t = support::text::toQString(text);
  if (t.trimmed().size() < 12) return false;
  static const char* const kMarkers[] = {" the ",  " and ",   " of ",  " with ", " after ",
                                         " when ", " their ", " who ", " from ", " his ",
                                         " her ",  " he ",    " she "};
  const QString padded = paddedLower(t);
  int found = 0;
  // Each marker counts once, however often it occurs: "The cat and the dog" scores two, for " the
  // " and " and ".
  for (const char* marker : kMarkers) {
    if (padded.contains(QLatin1String(marker)) && ++found >= 2) return true;
  }
  return false;
}

bool MetadataPlotHeuristics::looksRomanian(std::string_view text) {
  if (looksEnglish(text)) return false;
  const QString t = support::text::toQString(text);
  static const QString kLetters = QStringLiteral("ăâîșțĂÂÎȘȚ");
  for (const QChar c : t) {
    if (kLetters.contains(c)) return true;
  }
  static const char* const kWords[] = {" și ",   " este ",   " un ",       " o ",    " în ",
                                       " film ", " serial ", " povestea ", " după ", " când "};
  const QString padded = paddedLower(t);
  for (const char* word : kWords) {
    // Letters such as "ș" lie outside Latin-1, so these words must be decoded as UTF-8.
    if (padded.contains(QString::fromUtf8(word))) return true;
  }
  return false;
}

bool MetadataPlotHeuristics::isEnglishPlotForRomanianRequest(std::string_view text,
                                                             bool usedFallback) {
  return usedFallback || looksEnglish(text);
}

}  // namespace tarvio::catalogue

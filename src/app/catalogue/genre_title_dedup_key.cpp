/*
 * Turns a title into a comparison key by deleting tags with regular expressions and then reducing
 * the rest to ASCII words. Tags go first because their patterns need the brackets and hyphens that
 * the later replacement blanks out.
 */
#include "catalogue/genre_title_dedup_key.h"

#include <QRegularExpression>
#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::catalogue {

namespace {

QRegularExpression compiled(const char* pattern, bool caseless = false) {
  QRegularExpression e(QString::fromUtf8(pattern), caseless
                                                       ? QRegularExpression::CaseInsensitiveOption
                                                       : QRegularExpression::NoPatternOption);
  e.optimize();
  return e;
}

}  // namespace

std::string genreTitleDedupKey(std::string_view name) {
  // A prefix is enough, so "(english dub)" is cut just like "(en)".
  static const QRegularExpression languageTag =
      compiled(R"(\((de|ger|gera|ita|it|ro|eng|en|fr|es|spa)[^)]*\))", true);
  static const QRegularExpression bracketed = compiled(R"(\[[^\]]+\])");
  static const QRegularExpression year = compiled(R"(\(20\d{2}\))");
  static const QRegularExpression languageSuffix =
      compiled(R"(\s-\s*(de|ita|ro|en|ger|fr)\s*$)", true);
  static const QRegularExpression notAlnum = compiled(R"([^a-z0-9]+)");
  static const QRegularExpression blanks = compiled(R"(\s+)");

  QString key = support::text::toQString(name).toLower().trimmed();
  if (key.isEmpty()) return {};
  // "Film (EN) [4K] - RO (2021)" ends as "film": cutting the year leaves the language suffix at
  // the end, where its pattern can match.
  key.remove(languageTag);
  key.remove(bracketed);
  key.remove(year);
  key.remove(languageSuffix);
  key.replace(notAlnum, QStringLiteral(" "));
  key = key.trimmed();
  key.replace(blanks, QStringLiteral(" "));
  return key.toStdString();
}

}  // namespace tarvio::catalogue

/*
 * Judges by short language codes whether a title is a foreign copy, and ranks it by that verdict.
 * The name is looked at before the category, and a Romanian marker ends the judgement at either
 * stage. The patterns are compiled once each, on first use, and shared by all calls.
 */
#include "catalogue/genre_locale_filter.h"

#include <QRegularExpression>
#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::catalogue {

namespace {

// Without Unicode properties \b and \s are ASCII: "ă" is not a word character, so "română"
// holds the marker "rom".
QRegularExpression caseless(const char* pattern) {
  QRegularExpression expression(QString::fromUtf8(pattern),
                                QRegularExpression::CaseInsensitiveOption);
  // Compiles the pattern right away instead of leaving that to the first matches.
  expression.optimize();
  return expression;
}

const QRegularExpression& roMarker() {
  static const QRegularExpression e = caseless(R"(\b(ro|rom|romana|română|subtitr|dublat)\b)");
  return e;
}
// The code must fill the brackets alone: "(DE)" matches, "(DE 2020)" does not.
const QRegularExpression& foreignParen() {
  static const QRegularExpression e =
      caseless(R"([\(\[](de|ger|gera|deu|ita|it|fr|fra|es|esp|spa|nl|pl|pt|tur|tr)[\)\]])");
  return e;
}
// The code must end the name and follow a blank, bar, slash or hyphen: "Film - ita" matches, while
// "Vita" does not, as no separator stands before its "ita".
const QRegularExpression& foreignSuffix() {
  static const QRegularExpression e =
      caseless(R"([\s\|/-]+(de|ger|gera|deu|ita|it|fr|fra|es|esp|spa|nl|pl|pt|tur|tr)\s*$)");
  return e;
}
const QRegularExpression& foreignCategory() {
  static const QRegularExpression e =
      caseless(R"(\b(de|ger|gera|deu|ita|it|fr|fra|es|esp|spa|nl|pl|pt|tur|tr)\b)");
  return e;
}

bool matches(const QRegularExpression& e, const QString& text) { return e.match(text).hasMatch(); }

}  // namespace

bool GenreLocaleFilter::isForeignDedicatedVersion(std::string_view name,
                                                  std::optional<std::string_view> categoryName) {
  const QString n = support::text::toQString(name).trimmed();
  if (n.isEmpty()) return false;
  // Has to come before the foreign tests, so that "Film RO (DE)" is kept as not foreign.
  if (matches(roMarker(), n)) return false;
  if (matches(foreignParen(), n) || matches(foreignSuffix(), n)) return true;
  const QString category = support::text::toQString(categoryName.value_or("")).trimmed();
  if (category.isEmpty()) return false;
  // A mixed category such as "RO/DE" says nothing against the title, so the marker wins here too.
  if (matches(roMarker(), category)) return false;
  // In a category the code may stand anywhere as a word, so "DE | Filme" makes an unmarked name
  // foreign.
  return matches(foreignCategory(), category);
}

int GenreLocaleFilter::localeSortScore(std::string_view name,
                                       std::optional<std::string_view> categoryName) {
  if (isForeignDedicatedVersion(name, categoryName)) return 2;
  // Looks at the name only: a neutral name in a Romanian category scores 1, not 0.
  return matches(roMarker(), support::text::toQString(name).toLower()) ? 0 : 1;
}

}  // namespace tarvio::catalogue

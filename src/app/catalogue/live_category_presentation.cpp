/*
 * Turns the raw category names of a panel into display names and icon addresses.
 * applyLiveCategoryPresentation drives it: on the operator's panel the overrides by id come first,
 * then the rules that read the name itself. Both name parsers start from normalizeRaw and try
 * whole country words, bracket codes, hyphen prefixes, then the sport and adult words; the first
 * rule that fits decides. The parsers share the prefix table, so a new prefix affects names and
 * icons together. An icon word becomes an address only in liveCategoryIconForWord.
 */
#include "catalogue/live_category_presentation.h"

#include <array>
#include <utility>

#include <QRegularExpression>
#include <QString>

#include "catalogue/live_category_overrides.h"
#include "catalogue/live_channel_group_service.h"
#include "data/config/operator_settings.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using support::text::toQString;

namespace {

using Re = QRegularExpression;
constexpr auto kNoCase = QRegularExpression::CaseInsensitiveOption;

// Keys are matched against the whole lower-cased name, so "Spania" hits and "Spania Sport" does
// not. The second value is an icon word, which becomes a file name, not a text to show.
constexpr std::array<std::pair<std::string_view, std::string_view>, 34> kCountryWords{{
    {"ungaria", "hu"},
    {"albania", "albania"},
    {"spania", "spain"},
    {"rusia", "russia"},
    {"germania", "germany"},
    {"italia", "italia"},
    {"cehia", "czech"},
    {"grecia", "greece"},
    {"croatia", "croatia"},
    {"lituania", "lithuania"},
    {"france", "france"},
    {"bulgaria", "bulgaria"},
    {"uk", "uk"},
    {"ex-yu", "ex-yu"},
    {"canada", "canada"},
    {"nederland", "netherlands"},
    {"polonia", "poland"},
    {"turcia", "turkey"},
    {"belgia", "belgium"},
    {"pakistan", "pakistan"},
    {"mexic", "mexico"},
    {"danemarca", "denmark"},
    {"norvegia", "norway"},
    {"suedia", "sweden"},
    {"arabic", "arabic"},
    {"egypt", "egypt"},
    {"brazilia", "brazil"},
    {"america", "usa"},
    {"moldova", "moldova"},
    {"austria", "austria"},
    {"latino", "latino"},
    {"asia", "asia"},
    {"africa", "africa"},
    {"israel", "israel"},
}};

// Keys must be upper case and without blanks, because bracketWord brings a code into that form
// before the lookup. Several codes may share one icon word, as "NO" and "NRW" do.
constexpr std::array<std::pair<std::string_view, std::string_view>, 33> kCountryCodes{{
    {"ALB", "albania"}, {"AL", "albania"},  {"AR", "arabic"}, {"AT", "austria"},
    {"BG", "bulgaria"}, {"BR", "brazil"},   {"CA", "canada"}, {"CZ", "czech"},
    {"DE", "deutsch"},  {"DK", "denmark"},  {"ES", "spain"},  {"EX-YU", "ex-yu"},
    {"EXYU", "ex-yu"},  {"FR", "france"},   {"GR", "greece"}, {"HU", "hu"},
    {"IE", "ireland"},  {"IRL", "ireland"}, {"IT", "italia"}, {"MD", "moldova"},
    {"NO", "norway"},   {"NRW", "norway"},  {"PL", "poland"}, {"PT", "portugal"},
    {"RO", "romania"},  {"RU", "russia"},   {"SE", "sweden"}, {"SWE", "sweden"},
    {"TR", "turkey"},   {"UK", "uk"},       {"US", "usa"},    {"USA", "usa"},
    {"XXX", "adult"},
}};

struct PrefixPattern {
  Re pattern;
  std::string_view word;
  // True: the name is shown whole and the prefix only picks the icon. False: the prefix is cut off
  // the shown name.
  bool keepsFullName;
};

// Built once at the first call and tried in order. "Italy - Sport" is shown as "Sport" with the
// icon word "italy", while "England - Sport" keeps its full name and takes "uk". The HU pattern
// needs no blanks at all, so "HU-Sport" also becomes "Sport".
const std::array<PrefixPattern, 12>& prefixPatterns() {
  static const std::array<PrefixPattern, 12> kPatterns{{
      {Re(QStringLiteral("^Romania\\s-\\s"), kNoCase), "romania", true},
      {Re(QStringLiteral("^RO\\s-\\s"), kNoCase), "ro", false},
      {Re(QStringLiteral("^Deutsch\\s-\\s"), kNoCase), "deutsch", false},
      {Re(QStringLiteral("^Austria\\s-\\s"), kNoCase), "austria", false},
      {Re(QStringLiteral("^Italy\\s-\\s"), kNoCase), "italy", false},
      {Re(QStringLiteral("^Portugal\\s-\\s"), kNoCase), "portugal", false},
      {Re(QStringLiteral("^France\\s-\\s"), kNoCase), "france", false},
      {Re(QStringLiteral("^England\\s*-\\s"), kNoCase), "uk", true},
      {Re(QStringLiteral("^Polonia\\s*-\\s"), kNoCase), "poland", true},
      {Re(QStringLiteral("^Greek\\s*-\\s"), kNoCase), "greece", true},
      {Re(QStringLiteral("^Ireland\\s*-\\s"), kNoCase), "ireland", true},
      {Re(QStringLiteral("^HU\\s*-\\s*"), kNoCase), "hu", false},
  }};
  return kPatterns;
}

template <class Table>
std::optional<std::string_view> wordFor(const Table& table, std::string_view key) {
  for (const auto& [k, word] : table) {
    if (k == key) return word;
  }
  return std::nullopt;
}

// The name without surrounding star marks.
QString normalizeRaw(std::string_view name) {
  static const Re kLeadingStar(QStringLiteral("^\u2730\\s*"));
  static const Re kTrailingStar(QStringLiteral("\\s*\u2730\\s*$"));
  QString s = toQString(name).trimmed();
  // Most of the work is skipped for a name without the star, U+2730; only stars at the two ends
  // are removed, one inside the name stays.
  if (!s.contains(QChar(0x2730))) return s;
  s.replace(kLeadingStar, QString());
  s.replace(kTrailingStar, QString());
  return s.trimmed();
}

// The country word of a lower-case name, or none.
std::optional<std::string_view> countryWord(const QString& s) {
  return wordFor(kCountryWords, s.toLower().toStdString());
}

// The icon word of a bracket code ("[RO] Sport"), or none.
std::optional<std::string_view> bracketWord(const QString& s) {
  static const Re kBracket(QStringLiteral("^\\[([^\\]]+)\\]\\s*(.*)$"));
  if (!s.startsWith(u'[')) return std::nullopt;
  const auto m = kBracket.match(s);
  if (!m.hasMatch()) return std::nullopt;
  QString code = m.captured(1).trimmed().toUpper();
  // Inner blanks go as well, so "[ex yu]" is looked up as "EXYU". An unknown code gives none, and
  // the callers then go on to their later rules.
  code.remove(u' ');
  return wordFor(kCountryCodes, code.toStdString());
}

std::string text(const QString& s) { return s.toStdString(); }

// Cheap tests a name must pass before the patterns that need them are run.
bool hasHyphen(const QString& s) { return s.contains(u'-'); }
bool startsWithSport(const QString& s) {
  return s.startsWith(QLatin1String("sport"), Qt::CaseInsensitive);
}
bool mentionsAdult(const QString& s) {
  return s.contains(QLatin1String("adult"), Qt::CaseInsensitive);
}

}  // namespace

// Reads both values at the time of the call; a context kept across a change of panel still holds
// the old answer.
LiveCategoryPresentationContext LiveCategoryPresentationContext::of(
    const LiveChannelGroupService& groups) {
  return {.iconHost = data::OperatorSettings::current().liveCategoryIconHost,
          .operatorPanel = groups.onOperatorPanel()};
}

std::optional<std::string> liveCategoryIconForWord(std::string_view word,
                                                   std::string_view iconHost) {
  // Trailing slashes are dropped so that the join has exactly one. A host ending in "/" and the
  // word "uk" give the host followed by "/assets/cat-icons-custom/uk.png".
  std::string host(iconHost);
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty() || word.empty()) return std::nullopt;
  if (word == "ro" || word == "romania")
    return host + "/assets/cat-icons-ro-test/cat-ro-full-e.png";
  return host + "/assets/cat-icons-custom/" + std::string(word) + ".png";
}

std::optional<std::string> liveCategoryIconOverrideFor(std::string_view categoryId,
                                                       std::string_view iconHost) {
  const auto word = liveCategoryIconWordOverrideFor(categoryId);
  if (!word) return std::nullopt;
  return liveCategoryIconForWord(*word, iconHost);
}

std::optional<std::string> parseLiveCategoryDisplayName(std::string_view raw) {
  static const Re kRomania(QStringLiteral("^Romania\\s-\\s"), kNoCase);
  static const Re kRo(QStringLiteral("^RO\\s-\\s(.+)$"), kNoCase);
  static const Re kExYu(QStringLiteral("^EX-YU\\s+(.+)$"), kNoCase);
  static const Re kSport(QStringLiteral("^Sport\\s+(.+)$"), kNoCase);
  static const Re kAdult(QStringLiteral("\\badult\\b"), kNoCase);
  const QString s = normalizeRaw(raw);
  if (s.isEmpty()) return std::nullopt;
  // "ex-yu" is also a country word, which would keep it in lower case.
  if (s.toLower() == QLatin1String("ex-yu")) return "EX-YU";
  // A country name or a known bracket code is already fit to show: it comes back as it is, only
  // without its stars. Returning it here also keeps the later rules from cutting it.
  if (countryWord(s) || bracketWord(s)) return text(s);
  // Every prefix pattern holds a hyphen: most names skip them all without a match.
  if (hasHyphen(s)) {
    if (s.contains(kRomania)) return text(s);
    if (const auto m = kRo.match(s); m.hasMatch()) return text(m.captured(1).trimmed());
    for (const auto& p : prefixPatterns()) {
      const auto m = p.pattern.match(s);
      if (!m.hasMatch()) continue;
      return p.keepsFullName ? text(s) : text(s.mid(m.capturedEnd()).trimmed());
    }
    // Stays inside the hyphen test because its own pattern holds one: "EX-YU Sport" becomes
    // "Sport".
    if (const auto m = kExYu.match(s); m.hasMatch()) return text(m.captured(1).trimmed());
  }
  if (startsWithSport(s)) {
    if (const auto m = kSport.match(s); m.hasMatch()) {
      // Rewrites the first word and the gap after it, so "SPORT   Extra" becomes "Sport Extra".
      // "Sports" does not match, since a blank must follow the word.
      return "Sport " + text(m.captured(1).trimmed());
    }
  }
  if (mentionsAdult(s) && s.contains(kAdult)) return text(s);
  return std::nullopt;
}

std::optional<std::string> parseLiveCategoryIconUrl(std::string_view raw,
                                                    std::string_view iconHost) {
  static const Re kSport(QStringLiteral("^Sport\\s+"), kNoCase);
  static const Re kAdult(QStringLiteral("\\badult\\b"), kNoCase);
  const QString s = normalizeRaw(raw);
  if (s.isEmpty()) return std::nullopt;
  // Each later rule runs only while no word is found, so a country wins over sport and adult:
  // "[RO] Sport" gets the icon of "romania", not that of "sport".
  std::optional<std::string_view> word = countryWord(s);
  if (!word) word = bracketWord(s);
  if (!word && hasHyphen(s)) {
    for (const auto& p : prefixPatterns()) {
      if (p.pattern.match(s).hasMatch()) {
        word = p.word;
        break;
      }
    }
  }
  // Unlike the display name rule, this one asks for no blank or text after the prefix.
  if (!word && s.startsWith(QLatin1String("EX-YU"), Qt::CaseInsensitive)) word = "ex-yu";
  if (!word && startsWithSport(s) && s.contains(kSport)) word = "sport";
  if (!word && mentionsAdult(s) && s.contains(kAdult)) word = "adult";
  if (!word) return std::nullopt;
  return liveCategoryIconForWord(*word, iconHost);
}

data::LiveCategory applyLiveCategoryPresentation(const data::LiveCategory& category,
                                                 const LiveCategoryPresentationContext& context) {
  // Virtual categories keep the name and icon they were made with.
  if (category.isVirtual) return category;
  std::optional<std::string> name;
  if (context.operatorPanel) name = liveCategoryDisplayNameOverrideFor(category.categoryId);
  if (!name) name = parseLiveCategoryDisplayName(category.categoryName);
  std::optional<std::string> icon;
  // An icon the panel supplies wins over the override and over the name rules; an empty string
  // counts as no icon.
  if (category.categoryImage && !category.categoryImage->empty()) {
    icon = category.categoryImage;
  } else {
    if (context.operatorPanel) {
      icon = liveCategoryIconOverrideFor(category.categoryId, context.iconHost);
    }
    if (!icon) icon = parseLiveCategoryIconUrl(category.categoryName, context.iconHost);
  }
  // Without a new name or a usable icon there is nothing to change. Otherwise the part that no
  // rule settled is filled from the category itself.
  if (!name && (!icon || icon->empty())) return category;
  return category.copyWith(name ? name : category.categoryName,
                           icon ? icon : category.categoryImage);
}

}  // namespace tarvio::catalogue

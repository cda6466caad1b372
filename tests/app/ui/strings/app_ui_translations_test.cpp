/*
 * Checks the app's texts in every language: those the table holds by language code and key, and
 * those AppStrings builds from counts and names. The table is walked by its own list of keys, so a
 * new key is tested as soon as it is added, while the built texts are listed by hand. Some tests
 * compare whole strings; others look for signs of a missing translation, such as text equal to the
 * English or without a letter of its script. The last test holds both sources to one rule of
 * French spacing.
 */
#include "ui/strings/app_ui_translations.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ui/strings/app_strings.h"

namespace tarvio::ui {
namespace {

using data::AppUiLanguage;
using data::kAppUiLanguages;

// The loops run over the enum but the table is asked by code; the form in which a language is
// stored is that code.
QString code(AppUiLanguage language) { return QString::fromLatin1(data::toStored(language)); }

// Keys whose text is, in some language, the same word as in English (loanwords, brand and
// format names; German "Details", Norwegian "Episode"). Any other key equal to its English text
// is an untranslated copy.
const std::set<std::string> kSameAsEnglishAllowed = {"account",
                                                     "loginPassword",
                                                     "loginServer",
                                                     "backendApiOk",
                                                     "backendLiveLabel",
                                                     "radio",
                                                     "backendRadioLabel",
                                                     "backendScoreLabel",
                                                     "backendSelectionManual",
                                                     "backendSeriesLabel",
                                                     "backendTimeout",
                                                     "backendVodLabel",
                                                     "channelBeta",
                                                     "channelStable",
                                                     "decoder",
                                                     "downloads",
                                                     "home",
                                                     "mobile",
                                                     "no",
                                                     "renderer",
                                                     "replayTv",
                                                     "sectionCache",
                                                     "sectionEpg",
                                                     "sectionNavigation",
                                                     "series",
                                                     "seriesResults",
                                                     "sport",
                                                     "sportsHubTitle",
                                                     "updates",
                                                     "videoSection",
                                                     "homeHeroDetails",
                                                     "homeHeroEpisode",
                                                     "bootSectionSeries",
                                                     "seriesEpisodeNumbered",
                                                     "seriesMinutes",
                                                     "seriesTrailer",
                                                     "seriesDescription",
                                                     "detailsHeading",
                                                     "detailsGenre",
                                                     "detailsSourceShort",
                                                     "metadataSourceOriginal"};

TEST(AppUiTranslations, EveryKeyHasItsOwnTextInEveryLanguage) {
  const QStringList keys = AppUiTranslations::keys();
  // A floor, not an exact count: keys may be added freely, but an empty or shortened table must
  // not pass because the loop had little to look at.
  ASSERT_GE(keys.size(), 253);
  // One letter from the range is enough, so Latin names and digits may stand beside the Arabic or
  // Cyrillic words.
  const QRegularExpression arabicLetter(QStringLiteral("[\\x{0621}-\\x{064A}]"));
  const QRegularExpression cyrillicLetter(QStringLiteral("[\\x{0410}-\\x{044F}]"));
  for (const QString& key : keys) {
    SCOPED_TRACE(key.toStdString());
    const QString english = AppUiTranslations::t(u"en", key);
    for (AppUiLanguage language : kAppUiLanguages) {
      SCOPED_TRACE(code(language).toStdString());
      const QString text = AppUiTranslations::t(code(language), key);
      EXPECT_FALSE(text.trimmed().isEmpty());
      EXPECT_NE(text, key) << "the key itself is only for keys the table lacks";
      // Romanian is not held to this comparison, so a word it shares with English needs no entry
      // in the allowed set.
      if (language != AppUiLanguage::english && language != AppUiLanguage::romanian &&
          text == english) {
        // The set holds keys, not pairs of key and language: one entry permits the shared word in
        // each language.
        EXPECT_TRUE(kSameAsEnglishAllowed.count(key.toStdString()))
            << "copied English: " << text.toStdString();
      }
    }
    // This holds for the allowed keys too: a loanword must still be written in the script of the
    // language.
    EXPECT_TRUE(AppUiTranslations::t(u"ar", key).contains(arabicLetter));
    EXPECT_TRUE(AppUiTranslations::t(u"ru", key).contains(cyrillicLetter));
  }
}

TEST(AppUiTranslations, PairedKeysReadTheSameInEveryLanguage) {
  // A text changed under one key must be changed under its partner as well, in each language. The
  // same goes for the allowed set: where a pair may equal the English, as with series and
  // seriesResults, both keys have to be listed.
  const std::pair<const char16_t*, const char16_t*> pairs[] = {
      {u"liveTv", u"liveResults"},   {u"movies", u"movieResults"},
      {u"series", u"seriesResults"}, {u"settings", u"settingsTitle"},
      {u"sport", u"sportsHubTitle"}, {u"radio", u"backendRadioLabel"}};
  for (const auto& [first, second] : pairs) {
    for (AppUiLanguage language : kAppUiLanguages) {
      EXPECT_EQ(AppUiTranslations::t(code(language), QStringView(first)),
                AppUiTranslations::t(code(language), QStringView(second)));
    }
  }
}

TEST(AppUiTranslations, LookupFallsBackToEnglishThenToTheKey) {
  struct Case {
    const char16_t* code;
    const char16_t* key;
    QString expected;
  };
  // The two kinds of miss end differently. An unknown code still gets a real text, the English
  // one, and "RO" counts as unknown, so a caller must pass the code in its stored lower-case form.
  // An unknown key comes back as it was given, so an empty key gives an empty text.
  const Case cases[] = {
      {u"pt", u"account", QStringLiteral("Conta")},
      {u"xx", u"account", QStringLiteral("Account")},
      {u"", u"account", QStringLiteral("Account")},
      {u"RO", u"account", QStringLiteral("Account")},  // codes are looked up exactly
      {u"ro", u"account", QStringLiteral("Cont")},
      {u"ro", u"noSuchKey", QStringLiteral("noSuchKey")},
      {u"ro", u"", QString()},
      {u"ro", u"exitAppSubtitle", QStringLiteral("Închide complet Tarvio Pro")},
      {u"en", u"sidebarPromoTitle", QStringLiteral("QOR news & promotions")},
      {u"ar", u"settings", QStringLiteral("الإعدادات")},
      {u"ru", u"settings", QStringLiteral("Настройки")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.code).toStdString() + "/" +
                 QString::fromUtf16(c.key).toStdString());
    // QString compares null and empty as equal, so the row with the empty key accepts either.
    EXPECT_EQ(AppUiTranslations::t(QStringView(c.code), QStringView(c.key)), c.expected);
  }
}

TEST(AppStrings, GettersAndNamedLookupAgree) {
  for (AppUiLanguage language : kAppUiLanguages) {
    const AppStrings strings(language);
    // The getter and the lookup by name must end at the same text, with the language taken from
    // the object in both.
    EXPECT_EQ(strings.settings(), strings._t(u"settings"));
    EXPECT_EQ(strings.liveResults(), strings.liveTv());
    EXPECT_EQ(strings.yes(), AppUiTranslations::t(code(language), u"yes"));
    EXPECT_EQ(strings.isRo(), language == AppUiLanguage::romanian);
  }
  // Without an argument the strings are Romanian, the same language the QML object falls back to
  // for an unknown code.
  EXPECT_EQ(AppStrings().settings(), QStringLiteral("Setări"));
}

// The counts sit where a language changes its form. Romanian goes from "1 meci" to "3 meciuri" to
// "20 de meciuri"; Arabic writes one channel and two matches as words, with no digit; Polish has
// one form for 3 and another for 5. Zero takes the plural in English. A negative count keeps its
// sign and takes the form of its magnitude, so -3 in Russian gets the noun form of 3.
TEST(AppStrings, BuiltTexts) {
  struct Case {
    QString actual;
    QString expected;
  };
  const AppStrings ro(AppUiLanguage::romanian);
  const AppStrings en(AppUiLanguage::english);
  const AppStrings de(AppUiLanguage::german);
  const AppStrings pl(AppUiLanguage::polish);
  const AppStrings ar(AppUiLanguage::arabic);
  const AppStrings ru(AppUiLanguage::russian);
  // The live card takes the second team, the channel, then the first team: "B", "Sport 1", "A"
  // reads "A vs B" with Sport 1 at the end. All three are strings, so a swapped call still
  // compiles. The minute is trimmed, " 63' " to "63'", and a blank or absent one leaves no double
  // space behind. A match reason gets LIVE after it, and an empty one gives way to the language's
  // own fallback text.
  const Case cases[] = {
      {en.sportHubLiveChannelsCount(0), QStringLiteral("📺 0 channels available")},
      {en.sportHubLiveChannelsCount(1), QStringLiteral("📺 1 channel available")},
      {ro.sportHubLiveChannelsCount(1), QStringLiteral("📺 1 canal disponibil")},
      {ro.sportHubLiveChannelsCount(2), QStringLiteral("📺 2 canale disponibile")},
      {pl.sportHubLiveChannelsCount(5), QStringLiteral("📺 5 kanałów dostępnych")},
      {ar.sportHubLiveChannelsCount(1), QStringLiteral("📺 قناة واحدة متاحة")},
      {ru.sportHubLiveChannelsCount(-3), QStringLiteral("📺 -3 канала доступно")},
      {ro.sportHubMatchReasonFallback(QString()), QStringLiteral("Meci live")},
      {de.sportHubMatchReasonFallback(QString()), QStringLiteral("Live-Spiel")},
      {en.sportHubMatchReasonFallback(QString()), QStringLiteral("Live match")},
      {de.sportHubMatchReasonFallback(QStringLiteral("Derby")), QStringLiteral("Derby LIVE")},
      {ro.sportHomeWorldCupLiveCount(3), QStringLiteral("3 meciuri World Cup LIVE")},
      {ro.sportHomeWorldCupLiveCount(1), QStringLiteral("1 meci World Cup LIVE")},
      {ro.sportHomeWorldCupLiveCount(20), QStringLiteral("20 de meciuri World Cup LIVE")},
      {en.sportHomeWorldCupLiveCount(1), QStringLiteral("1 World Cup match LIVE")},
      {en.sportHomeWorldCupLiveCount(0), QStringLiteral("0 World Cup matches LIVE")},
      {pl.sportHomeWorldCupLiveCount(3), QStringLiteral("3 mecze mundialu NA ŻYWO")},
      {ar.sportHomeWorldCupLiveCount(2), QStringLiteral("مباراتان من كأس العالم مباشرة")},
      {en.sportHomeLiveOnTv(QStringLiteral("B"), QStringLiteral("Sport 1"), QStringLiteral("A"),
                            QStringLiteral(" 63' ")),
       QStringLiteral("🔥 A vs B 63' · 📺 Sport 1")},
      {ro.sportHomeLiveOnTv(QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("A"),
                            QStringLiteral("  ")),
       QStringLiteral("🔥 A vs B · 📺 S")},
      {ro.sportHomeLiveOnTv(QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("A"),
                            std::nullopt),
       QStringLiteral("🔥 A vs B · 📺 S")},
      {ar.backendProxyNumber(2), QStringLiteral("Proxy - 2")},
      {ru.routeNumber(12), QStringLiteral("Route - 12")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString());
}

// The texts built in code speak every language, as the table's texts do; only the proxy and
// route numbers and the live card are the same everywhere.
TEST(AppStrings, EveryComposedTextHasItsOwnTextInEveryLanguage) {
  const QRegularExpression arabicLetter(QStringLiteral("[\\x{0621}-\\x{064A}]"));
  const QRegularExpression cyrillicLetter(QStringLiteral("[\\x{0410}-\\x{044F}]"));
  struct Composed {
    const char* name;
    // A plain function pointer will do, as the lambdas capture nothing; each builder can then be
    // run once per language.
    QString (*text)(const AppStrings&);
  };
  // 1, 5 and 22 take three different plural forms in Russian and Polish, where 22 goes with 2 and
  // not with 5, so a form left untranslated shows up in one of the rows.
  const Composed composed[] = {
      {"channels 1", [](const AppStrings& s) { return s.sportHubLiveChannelsCount(1); }},
      {"channels 5", [](const AppStrings& s) { return s.sportHubLiveChannelsCount(5); }},
      {"channels 22", [](const AppStrings& s) { return s.sportHubLiveChannelsCount(22); }},
      {"match fallback", [](const AppStrings& s) { return s.sportHubMatchReasonFallback({}); }},
      {"world cup 1", [](const AppStrings& s) { return s.sportHomeWorldCupLiveCount(1); }},
      {"world cup 5", [](const AppStrings& s) { return s.sportHomeWorldCupLiveCount(5); }},
      {"watched", [](const AppStrings& s) { return s.homeHeroProgress(45); }},
  };
  for (const Composed& c : composed) {
    SCOPED_TRACE(c.name);
    const QString english = c.text(AppStrings(AppUiLanguage::english));
    std::set<std::string> seen;
    for (AppUiLanguage language : kAppUiLanguages) {
      SCOPED_TRACE(code(language).toStdString());
      const QString text = c.text(AppStrings(language));
      EXPECT_FALSE(text.trimmed().isEmpty());
      // Stricter than the table's test: there is no set of allowed copies, and Romanian is
      // compared too.
      if (language != AppUiLanguage::english) {
        EXPECT_NE(text, english) << "copied English";
      }
      // Equal texts fall together in the set, so its size is the number of distinct ones. Three
      // languages with one text between them leave two entries fewer, which is the slack allowed
      // below.
      seen.insert(text.toStdString());
    }
    // Spanish, Italian and Portuguese share "visto".
    EXPECT_GE(seen.size(), std::size(kAppUiLanguages) - 2);
    EXPECT_TRUE(c.text(AppStrings(AppUiLanguage::arabic)).contains(arabicLetter));
    EXPECT_TRUE(c.text(AppStrings(AppUiLanguage::russian)).contains(cyrillicLetter));
  }
}

// French sets a space before "?", ":", "!" and ";": a narrow no-break one, so that a wrapped
// line never starts with the mark.
TEST(AppUiTranslations, FrenchMarksKeepTheirSpace) {
  const QString noBreak(QChar(0x202F));
  QStringList texts;
  for (const QString& key : AppUiTranslations::keys()) texts << AppUiTranslations::t(u"fr", key);
  const AppStrings fr(AppUiLanguage::french);
  // Built texts are not among the table's keys, so they are added by hand; a new one with a French
  // mark in it has to be added here to be checked.
  texts << fr.homeHeroProgress(45) << fr.sportHubLiveChannelsCount(3)
        << fr.sportHomeWorldCupLiveCount(3) << fr.sportHubMatchReasonFallback({});
  int spaced = 0;
  for (const QString& text : texts) {
    // Starts at 1 because each mark is judged by the character before it.
    for (qsizetype i = 1; i < text.size(); ++i) {
      // A mark with no space before it is passed over, so a time such as 20:45 is not flagged.
      // isSpace is true for the plain space and for both no-break ones, U+00A0 and U+202F, so a
      // space of the wrong kind gets through to the comparison and fails there.
      if (!QStringView(u"?:!;").contains(text[i]) || !text[i - 1].isSpace()) continue;
      ++spaced;
      EXPECT_EQ(text[i - 1], noBreak[0]) << text.toStdString();
    }
  }
  // The loop judges spaced marks only, so texts that had lost all their spaces would pass it
  // unchecked; this floor demands that at least eight were met.
  EXPECT_GE(spaced, 8);
  // The percent sign is not among the marks scanned above but takes the same space, so it is
  // checked by itself: 7 gives "7", U+202F, "% vu".
  EXPECT_EQ(fr.homeHeroProgress(7), QStringLiteral("7") + noBreak + QStringLiteral("% vu"));
}

}  // namespace
}  // namespace tarvio::ui

/*
 * Checks which plural form a count takes in each tabled language, first as bare rules and then
 * inside finished sentences. The rule tests turn the forms for a fixed row of counts into a string
 * of letters, so one short literal describes a whole language. The later tests go through
 * AppStrings, where the chosen form picks the wording and the number is placed in it. A wrong rule
 * therefore tends to show up twice, as a wrong letter and as a wrong sentence.
 */
#include "ui/strings/plural_form.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ui/strings/app_strings.h"

namespace tarvio::ui {
namespace {

using data::AppUiLanguage;

// The order matters: the strings in the table below are read by position against this list.
// Changing a count means changing that letter in each row.
constexpr std::int64_t kCounts[] = {0, 1, 2, 3, 5, 11, 21, 22, 25, 100, 101};

// One letter a form: z zero, o one, t two, f few, m many, x other.
char letter(PluralForm form) {
  switch (form) {
    case PluralForm::zero:
      return 'z';
    case PluralForm::one:
      return 'o';
    case PluralForm::two:
      return 't';
    case PluralForm::few:
      return 'f';
    case PluralForm::many:
      return 'm';
    case PluralForm::other:
      // Leaves the switch for the shared return. With no default label, a compiler can still warn
      // about a form that was added but not handled.
      break;
  }
  return 'x';
}

std::string formsOf(AppUiLanguage language) {
  std::string forms;
  for (std::int64_t count : kCounts) forms += letter(pluralForm(language, count));
  return forms;
}

TEST(PluralForm, EachLanguageOverTheCountsThatTellTheRulesApart) {
  struct Case {
    AppUiLanguage language;
    const char* forms;  // over 0, 1, 2, 3, 5, 11, 21, 22, 25, 100, 101
  };
  // Russian reads "moffmmofmmo": 21 is one like 1 and 22 is few like 2, but 11 is many. Polish
  // differs at 21 and 101, which are many. Romanian returns to few at 101, and French counts 0 as
  // one.
  const Case cases[] = {
      {AppUiLanguage::english, "xoxxxxxxxxx"},    {AppUiLanguage::german, "xoxxxxxxxxx"},
      {AppUiLanguage::spanish, "xoxxxxxxxxx"},    {AppUiLanguage::italian, "xoxxxxxxxxx"},
      {AppUiLanguage::portuguese, "xoxxxxxxxxx"}, {AppUiLanguage::norwegian, "xoxxxxxxxxx"},
      {AppUiLanguage::french, "ooxxxxxxxxx"},     {AppUiLanguage::turkish, "xxxxxxxxxxx"},
      {AppUiLanguage::romanian, "foffffxxxxf"},   {AppUiLanguage::polish, "moffmmmfmmm"},
      {AppUiLanguage::russian, "moffmmofmmo"},    {AppUiLanguage::arabic, "zotffmmmmxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(data::toStored(c.language));
    EXPECT_EQ(formsOf(c.language), c.forms);
  }
}

TEST(PluralForm, TeensAndNegativeCounts) {
  // The last two digits decide before the last one does: 112 ends in 12 and is many although it
  // ends in 2, while 104 ends in 4 outside the teens and is few.
  EXPECT_EQ(pluralForm(AppUiLanguage::polish, 12), PluralForm::many);
  EXPECT_EQ(pluralForm(AppUiLanguage::polish, 112), PluralForm::many);
  EXPECT_EQ(pluralForm(AppUiLanguage::polish, 104), PluralForm::few);
  EXPECT_EQ(pluralForm(AppUiLanguage::russian, 111), PluralForm::many);
  EXPECT_EQ(pluralForm(AppUiLanguage::russian, 1001), PluralForm::one);
  // Romanian few runs through 19 within a hundred: 119 leaves 19, but 120 leaves 20 and moves to
  // other.
  EXPECT_EQ(pluralForm(AppUiLanguage::romanian, 119), PluralForm::few);
  EXPECT_EQ(pluralForm(AppUiLanguage::romanian, 120), PluralForm::other);
  EXPECT_EQ(pluralForm(AppUiLanguage::arabic, 103), PluralForm::few);
  EXPECT_EQ(pluralForm(AppUiLanguage::arabic, 199), PluralForm::many);
  // A negative count takes the form of its magnitude, so -3 is treated as 3.
  EXPECT_EQ(pluralForm(AppUiLanguage::russian, -3), PluralForm::few);
  EXPECT_EQ(pluralForm(AppUiLanguage::english, -1), PluralForm::one);
  // The magnitude of the smallest int64 does not fit in an int64, so plain negation would
  // overflow. Its last digit is 8, which is many in Polish.
  EXPECT_EQ(pluralForm(AppUiLanguage::polish, std::numeric_limits<std::int64_t>::min()),
            PluralForm::many);  // ...808
}

// The composed channel count, where the languages with more than two forms differ.
TEST(PluralForm, TheChannelCountTakesTheFormOfItsNumber) {
  struct Case {
    AppUiLanguage language;
    int count;
    const char* text;
  };
  // Arabic 1 and 2 carry no digit, since the noun itself states the number; digits start at 3.
  // Romanian adds "de" at 20 and drops it again at 101.
  const Case cases[] = {
      {AppUiLanguage::polish, 1, "📺 1 kanał dostępny"},
      {AppUiLanguage::polish, 3, "📺 3 kanały dostępne"},
      {AppUiLanguage::polish, 5, "📺 5 kanałów dostępnych"},
      {AppUiLanguage::polish, 12, "📺 12 kanałów dostępnych"},
      {AppUiLanguage::polish, 22, "📺 22 kanały dostępne"},
      {AppUiLanguage::polish, 0, "📺 0 kanałów dostępnych"},
      {AppUiLanguage::russian, 1, "📺 1 канал доступен"},
      {AppUiLanguage::russian, 3, "📺 3 канала доступно"},
      {AppUiLanguage::russian, 5, "📺 5 каналов доступно"},
      {AppUiLanguage::russian, 11, "📺 11 каналов доступно"},
      {AppUiLanguage::russian, 21, "📺 21 канал доступен"},
      {AppUiLanguage::arabic, 1, "📺 قناة واحدة متاحة"},
      {AppUiLanguage::arabic, 2, "📺 قناتان متاحتان"},
      {AppUiLanguage::arabic, 3, "📺 3 قنوات متاحة"},
      {AppUiLanguage::arabic, 10, "📺 10 قنوات متاحة"},
      {AppUiLanguage::arabic, 11, "📺 11 قناة متاحة"},
      {AppUiLanguage::arabic, 100, "📺 100 قناة متاحة"},
      {AppUiLanguage::romanian, 1, "📺 1 canal disponibil"},
      {AppUiLanguage::romanian, 19, "📺 19 canale disponibile"},
      {AppUiLanguage::romanian, 20, "📺 20 de canale disponibile"},
      {AppUiLanguage::romanian, 101, "📺 101 canale disponibile"},
      {AppUiLanguage::french, 0, "📺 0 chaîne disponible"},
      {AppUiLanguage::french, 2, "📺 2 chaînes disponibles"},
      {AppUiLanguage::turkish, 5, "📺 5 kanal mevcut"},
      {AppUiLanguage::english, 0, "📺 0 channels available"},
      {AppUiLanguage::english, 1, "📺 1 channel available"},
  };
  for (const Case& c : cases) {
    // Several rows share a language, so the trace needs the count as well to identify the failing
    // one.
    SCOPED_TRACE(std::string(data::toStored(c.language)) + " " + std::to_string(c.count));
    EXPECT_EQ(AppStrings(c.language).sportHubLiveChannelsCount(c.count).toStdString(), c.text);
  }
}

// The number sits where the language writes it, with its own spacing.
TEST(PluralForm, TheWatchedShareIsOneTextWithTheNumberInside) {
  struct Case {
    AppUiLanguage language;
    const char* text;
  };
  // Turkish puts the sign before the number, French separates them with a narrow no-break space
  // (U+202F), and Arabic starts with the word. Gluing a number to a fixed "% watched" tail could
  // not produce these.
  const Case cases[] = {
      {AppUiLanguage::english, "45% watched"},  {AppUiLanguage::romanian, "45% vizionat"},
      {AppUiLanguage::german, "45% gesehen"},   {AppUiLanguage::turkish, "%45 izlendi"},
      {AppUiLanguage::french, "45\u202f% vu"},  {AppUiLanguage::arabic, "شوهد 45%"},
      {AppUiLanguage::polish, "45% obejrzano"}, {AppUiLanguage::russian, "45% просмотрено"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(data::toStored(c.language));
    EXPECT_EQ(AppStrings(c.language).homeHeroProgress(45).toStdString(), c.text);
  }
  EXPECT_EQ(AppStrings(AppUiLanguage::turkish).homeHeroProgress(100).toStdString(), "%100 izlendi");
  EXPECT_EQ(AppStrings(AppUiLanguage::english).homeHeroProgress(0).toStdString(), "0% watched");
}

}  // namespace
}  // namespace tarvio::ui

/*
 * Picks the plural form for a count by reducing it to its magnitude and its last one and two
 * digits, then applying the language's rule in a switch. Languages with a plain one/other split
 * leave the switch for the shared return at the end.
 */
#include "ui/strings/plural_form.h"

namespace tarvio::ui {

PluralForm pluralForm(data::AppUiLanguage language, std::int64_t count) {
  using data::AppUiLanguage;
  // The magnitude as unsigned, so the most negative count has one too.
  const std::uint64_t n =
      count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
  const std::uint64_t last = n % 10;
  const std::uint64_t lastTwo = n % 100;
  // Keeps 12 to 14 out of the "few" rule for last digits 2 to 4: 22 gives few, 12 gives many. 11
  // needs no place here, as its last digit is 1.
  const bool teen = lastTwo >= 12 && lastTwo <= 14;
  switch (language) {
    case AppUiLanguage::turkish:
      // A noun after a number stays singular: "5 kanal".
      return PluralForm::other;
    case AppUiLanguage::french:
      return n <= 1 ? PluralForm::one : PluralForm::other;
    case AppUiLanguage::romanian:
      // "2 canale", "101 canale", but "20 de canale".
      if (n == 1) return PluralForm::one;
      // 119 ends in 19 and gives few; 100 and 120 end in 00 and 20 and give other.
      if (n == 0 || (lastTwo >= 1 && lastTwo <= 19)) return PluralForm::few;
      return PluralForm::other;
    case AppUiLanguage::polish:
      if (n == 1) return PluralForm::one;
      if (last >= 2 && last <= 4 && !teen) return PluralForm::few;
      return PluralForm::many;
    case AppUiLanguage::russian:
      // 21 gives one, while 11 falls through to many.
      if (last == 1 && lastTwo != 11) return PluralForm::one;
      if (last >= 2 && last <= 4 && !teen) return PluralForm::few;
      return PluralForm::many;
    case AppUiLanguage::arabic:
      if (n == 0) return PluralForm::zero;
      if (n == 1) return PluralForm::one;
      if (n == 2) return PluralForm::two;
      if (lastTwo >= 3 && lastTwo <= 10) return PluralForm::few;
      if (lastTwo >= 11) return PluralForm::many;
      // Left for counts such as 100, 101 and 102.
      return PluralForm::other;
    case AppUiLanguage::english:
    case AppUiLanguage::german:
    case AppUiLanguage::spanish:
    case AppUiLanguage::italian:
    case AppUiLanguage::portuguese:
    case AppUiLanguage::norwegian:
      break;
  }
  return n == 1 ? PluralForm::one : PluralForm::other;
}

}  // namespace tarvio::ui

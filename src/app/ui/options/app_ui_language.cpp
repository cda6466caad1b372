/*
 * Gives each interface language its code and reads a stored code back through the same table,
 * tidying the text before the comparison.
 */
#include "ui/options/app_ui_language.h"

#include <QString>

#include "ui/options/option_texts.h"

namespace tarvio::ui {

namespace {

constexpr std::array<StoredText<AppUiLanguage>, 12> kCodes{{
    {AppUiLanguage::romanian, "ro"},
    {AppUiLanguage::english, "en"},
    {AppUiLanguage::german, "de"},
    {AppUiLanguage::spanish, "es"},
    {AppUiLanguage::italian, "it"},
    {AppUiLanguage::french, "fr"},
    {AppUiLanguage::turkish, "tr"},
    {AppUiLanguage::portuguese, "pt"},
    {AppUiLanguage::norwegian, "no"},
    {AppUiLanguage::arabic, "ar"},
    {AppUiLanguage::polish, "pl"},
    {AppUiLanguage::russian, "ru"},
}};

}  // namespace

std::string_view appUiLanguageCode(AppUiLanguage language) {
  return storedTextOf(kCodes, language);
}

AppUiLanguage appUiLanguageFromDb(std::optional<std::string_view> text) {
  const auto raw = text.value_or(std::string_view{});
  // The folded bytes need a named variable: the view passed to the lookup points into them.
  const QByteArray folded = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()))
                                .trimmed()
                                .toLower()
                                .toUtf8();
  // " RO " is folded to "ro" and found, but "en-US" becomes "en-us", which equals no code and
  // reads as romanian.
  return memberOfText(kCodes, std::string_view(folded.constData(), folded.size()))
      .value_or(AppUiLanguage::romanian);
}

}  // namespace tarvio::ui

#pragma once

#include <optional>
#include <string_view>

namespace tarvio::ui {

// The twelve interface languages, in the order the language picker lists them.
enum class AppUiLanguage {
  romanian,
  english,
  german,
  spanish,
  italian,
  french,
  turkish,
  portuguese,
  norwegian,
  arabic,
  polish,
  russian,
};

inline constexpr AppUiLanguage kAppUiLanguages[] = {
    AppUiLanguage::romanian, AppUiLanguage::english,    AppUiLanguage::german,
    AppUiLanguage::spanish,  AppUiLanguage::italian,    AppUiLanguage::french,
    AppUiLanguage::turkish,  AppUiLanguage::portuguese, AppUiLanguage::norwegian,
    AppUiLanguage::arabic,   AppUiLanguage::polish,     AppUiLanguage::russian};

// The language code, which is also the stored text: "ro", "en", "de", "es", "it", "fr", "tr",
// "pt", "no", "ar", "pl", "ru".
std::string_view appUiLanguageCode(AppUiLanguage language);
// The text trimmed and lower-cased, then compared with the codes; none counts as ""; no match
// reads as romanian.
AppUiLanguage appUiLanguageFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::ui

/*
 * Maps each interface language to its two-letter code for the shared stored-text templates, with a
 * tolerant comparison in place of the default exact one.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// The twelve interface languages, in the order the language picker lists them. The stored
// text is the language code; it is read trimmed and lower-cased.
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
  russian
};
inline constexpr AppUiLanguage kAppUiLanguages[] = {
    AppUiLanguage::romanian, AppUiLanguage::english,    AppUiLanguage::german,
    AppUiLanguage::spanish,  AppUiLanguage::italian,    AppUiLanguage::french,
    AppUiLanguage::turkish,  AppUiLanguage::portuguese, AppUiLanguage::norwegian,
    AppUiLanguage::arabic,   AppUiLanguage::polish,     AppUiLanguage::russian};

template <>
struct StoredTexts<AppUiLanguage> {
  using E = AppUiLanguage;
  // Keep the codes in lower case and without spaces: the text being read is folded before the
  // comparison, but these entries are not.
  static constexpr std::array written{
      StoredEntry<E>{E::romanian, "ro"},  StoredEntry<E>{E::english, "en"},
      StoredEntry<E>{E::german, "de"},    StoredEntry<E>{E::spanish, "es"},
      StoredEntry<E>{E::italian, "it"},   StoredEntry<E>{E::french, "fr"},
      StoredEntry<E>{E::turkish, "tr"},   StoredEntry<E>{E::portuguese, "pt"},
      StoredEntry<E>{E::norwegian, "no"}, StoredEntry<E>{E::arabic, "ar"},
      StoredEntry<E>{E::polish, "pl"},    StoredEntry<E>{E::russian, "ru"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::romanian;
  // " EN " folds to "en" and reads as english, while "en-US" folds to "en-us", equals no entry and
  // falls back to romanian.
  static constexpr StoredTextMatch match = StoredTextMatch::trimmedLowerCase;
};

}  // namespace tarvio::data

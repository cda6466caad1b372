#pragma once

#include <string_view>

#include "data/options/stored_text.h"

namespace tarvio::data {

// Language wanted for film and series details.
enum class MetadataLanguage { romanian, english, automatic };
inline constexpr MetadataLanguage kMetadataLanguages[] = {
    MetadataLanguage::romanian, MetadataLanguage::english, MetadataLanguage::automatic};

template <>
struct StoredTexts<MetadataLanguage> {
  using E = MetadataLanguage;
  static constexpr std::array written{
      StoredEntry<E>{E::romanian, "ro"},
      StoredEntry<E>{E::english, "en"},
      StoredEntry<E>{E::automatic, "auto"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::romanian;
};

// The language a lookup asks for: automatic becomes Romanian when the device language code
// begins with "ro" (any case), else English; the others stay as they are.
inline MetadataLanguage resolveForLocale(MetadataLanguage language,
                                         std::string_view deviceLanguageCode) {
  if (language != MetadataLanguage::automatic) return language;
  const bool romanian = deviceLanguageCode.size() >= 2 &&
                        (deviceLanguageCode[0] == 'r' || deviceLanguageCode[0] == 'R') &&
                        (deviceLanguageCode[1] == 'o' || deviceLanguageCode[1] == 'O');
  return romanian ? MetadataLanguage::romanian : MetadataLanguage::english;
}

}  // namespace tarvio::data

#pragma once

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

}  // namespace tarvio::data

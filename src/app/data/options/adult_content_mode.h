#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// How parental control treats adult content: not offered at all, or offered behind the PIN.
enum class AdultContentMode { hide, pin };
inline constexpr AdultContentMode kAdultContentModes[] = {AdultContentMode::hide,
                                                          AdultContentMode::pin};

template <>
struct StoredTexts<AdultContentMode> {
  using E = AdultContentMode;
  static constexpr std::array written{
      StoredEntry<E>{E::hide, "hide"},
      StoredEntry<E>{E::pin, "pin"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::hide;
};

}  // namespace tarvio::data

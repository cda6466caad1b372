#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Density of the live channel list: `compact` folds the quality variants of a channel into one
// row, `normal` shows every channel as the panel lists it.
enum class LiveListMode { compact, normal };
inline constexpr LiveListMode kLiveListModes[] = {LiveListMode::compact, LiveListMode::normal};

template <>
struct StoredTexts<LiveListMode> {
  using E = LiveListMode;
  static constexpr std::array written{
      StoredEntry<E>{E::compact, "compact"},
      StoredEntry<E>{E::normal, "normal"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::compact;
};

}  // namespace tarvio::data

#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Whether the active streaming backend is chosen by the selector or by the user.
enum class BackendSelectionMode { automatic, manual };

template <>
struct StoredTexts<BackendSelectionMode> {
  using E = BackendSelectionMode;
  static constexpr std::array written{
      StoredEntry<E>{E::automatic, "auto"},
      StoredEntry<E>{E::manual, "manual"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

}  // namespace tarvio::data

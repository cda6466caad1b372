#pragma once

#include <chrono>

#include "data/options/stored_text.h"

namespace tarvio::data {

// Time after which the player overlay hides: 3 s, 5 s, 10 s, or never. Any unknown text reads
// as sec3, not as the default sec5.
enum class OverlayTimeout { sec3, sec5, sec10, never };
inline constexpr OverlayTimeout kOverlayTimeouts[] = {OverlayTimeout::sec3, OverlayTimeout::sec5,
                                                      OverlayTimeout::sec10, OverlayTimeout::never};

template <>
struct StoredTexts<OverlayTimeout> {
  using E = OverlayTimeout;
  static constexpr std::array written{
      StoredEntry<E>{E::sec3, "3"},
      StoredEntry<E>{E::sec5, "5"},
      StoredEntry<E>{E::sec10, "10"},
      StoredEntry<E>{E::never, "never"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::sec3;
};

// The hide delay; none for never.
std::optional<std::chrono::seconds> overlayTimeoutDelay(OverlayTimeout timeout);

}  // namespace tarvio::data

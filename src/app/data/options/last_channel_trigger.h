#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Which long press in the live player jumps back to the previous channel.
enum class LastChannelTrigger { longOk, longBack };
inline constexpr LastChannelTrigger kLastChannelTriggers[] = {LastChannelTrigger::longOk,
                                                              LastChannelTrigger::longBack};

template <>
struct StoredTexts<LastChannelTrigger> {
  using E = LastChannelTrigger;
  static constexpr std::array written{
      StoredEntry<E>{E::longOk, "long_ok"},
      StoredEntry<E>{E::longBack, "long_back"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::longOk;
};

}  // namespace tarvio::data

#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Direction of the channel up and down keys in the player. Any text but "standard" reads as
// inverted.
enum class ChannelZapMapping { standard, inverted };
inline constexpr ChannelZapMapping kChannelZapMappings[] = {ChannelZapMapping::standard,
                                                            ChannelZapMapping::inverted};

template <>
struct StoredTexts<ChannelZapMapping> {
  using E = ChannelZapMapping;
  static constexpr std::array written{
      StoredEntry<E>{E::standard, "standard"},
      StoredEntry<E>{E::inverted, "inverted"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::inverted;
};

}  // namespace tarvio::data

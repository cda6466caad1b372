/*
 * Ties each UserAgentMode value to a text through a StoredTexts specialisation, all of it
 * constexpr, so conversion code can use the table without any set-up at run time.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Which User-Agent header every panel request and every player sends.
enum class UserAgentMode { automatic, tivimate, exoPlayer, vlc, custom };

template <>
struct StoredTexts<UserAgentMode> {
  using E = UserAgentMode;
  // A new enum member needs its own entry here, or it has no text.
  static constexpr std::array written{
      StoredEntry<E>{E::automatic, "auto"},      StoredEntry<E>{E::tivimate, "tivimate"},
      StoredEntry<E>{E::exoPlayer, "exoPlayer"}, StoredEntry<E>{E::vlc, "vlc"},
      StoredEntry<E>{E::custom, "custom"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

}  // namespace tarvio::data

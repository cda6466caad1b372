#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Where a resolved plot and genre came from: the panel's own texts, TMDB, TVMaze, or nothing
// better ("original"). Stored in the metadata cache by member name; an unknown text reads as
// original.
enum class MetadataSource { provider, tmdb, tvmaze, original };

template <>
struct StoredTexts<MetadataSource> {
  using E = MetadataSource;
  static constexpr std::array written{
      StoredEntry<E>{E::provider, "provider"},
      StoredEntry<E>{E::tmdb, "tmdb"},
      StoredEntry<E>{E::tvmaze, "tvmaze"},
      StoredEntry<E>{E::original, "original"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::original;
};

}  // namespace tarvio::data

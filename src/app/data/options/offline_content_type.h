#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// What an offline download job holds: a movie or a series episode. No fallback: a reader that
// needs one chooses it (the job record reads an unknown text as a movie).
enum class OfflineContentType { vod, seriesEpisode };

template <>
struct StoredTexts<OfflineContentType> {
  using E = OfflineContentType;
  static constexpr std::array written{
      StoredEntry<E>{E::vod, "vod"},
      StoredEntry<E>{E::seriesEpisode, "series_episode"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
};

}  // namespace tarvio::data

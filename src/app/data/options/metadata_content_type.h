#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// The kind of title a metadata entry describes; "vod" or "series" in the cache.
enum class MetadataContentType { vod, series };

template <>
struct StoredTexts<MetadataContentType> {
  using E = MetadataContentType;
  static constexpr std::array written{
      StoredEntry<E>{E::vod, "vod"},
      StoredEntry<E>{E::series, "series"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
};

}  // namespace tarvio::data

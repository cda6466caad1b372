#pragma once

#include <optional>
#include <string>
#include <variant>

#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"

namespace tarvio::home {

struct CosmicMovieCover {
  data::VodStream movie;
  bool operator==(const CosmicMovieCover&) const = default;
};

struct CosmicSeriesCover {
  data::SeriesListItem series;
  bool operator==(const CosmicSeriesCover&) const = default;
};

struct CosmicLiveCover {
  data::LiveStream stream;
  // The most-watched rank as the card shows it, 1 … 3; none for other channels.
  std::optional<int> trendingRank{};
  bool operator==(const CosmicLiveCover&) const = default;
};

// One tile of a cinematic home lane.
using CosmicCoverItem = std::variant<CosmicMovieCover, CosmicSeriesCover, CosmicLiveCover>;

// The picture of a cover, trimmed: a movie's or channel's icon; a series' cover, else its first
// backdrop; none when blank.
std::optional<std::string> coverImageUrl(const CosmicCoverItem& item);
std::string coverTitle(const CosmicCoverItem& item);
// What a cover stands for, whatever it shows: its kind and its panel id ("live:12").
std::string coverIdentity(const CosmicCoverItem& item);
// The most-watched providers rank 0 … 2; the card counts from 1. Anything else has no badge.
std::optional<int> cardRankFromTrending(std::optional<int> zeroBasedRank);

}  // namespace tarvio::home

/*
 * Checks what a cover gives its card: the picture address, the title and the trending rank. Blank
 * addresses count as missing, and a series has a second source for its picture.
 */
#include "home/cosmic_cover_item.h"

#include <gtest/gtest.h>

using namespace tarvio;
using namespace tarvio::home;

TEST(CosmicCoverItem, PicturesAreTrimmedAndASeriesFallsBackToItsFirstBackdrop) {
  auto series = [](std::string cover, std::vector<std::string> backdrops) {
    data::SeriesListItem item;
    item.name = "Show";
    item.cover = std::move(cover);
    item.backdropPath = std::move(backdrops);
    return CosmicCoverItem{CosmicSeriesCover{item}};
  };
  data::VodStream movie;
  movie.streamIcon = "  http://p/m.png ";
  data::LiveStream channel;
  channel.streamIcon = "   ";
  struct Case {
    const char* what;
    CosmicCoverItem item;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {"movie icon, trimmed", CosmicMovieCover{movie}, "http://p/m.png"},
      {"blank channel logo", CosmicLiveCover{channel, std::nullopt}, std::nullopt},
      {"series cover", series(" http://p/c.png", {"http://p/b.png"}), "http://p/c.png"},
      {"series without cover: first backdrop", series(" ", {" http://p/b1.png", "http://p/b2"}),
       "http://p/b1.png"},
      {"blank first backdrop: none", series("", {" ", "http://p/b2"}), std::nullopt},
      {"neither", series("", {}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(coverImageUrl(c.item), c.url) << c.what;
  EXPECT_EQ(coverTitle(series("", {})), "Show");
}

TEST(CosmicCoverItem, TrendingRanksCountFromOneOnTheCardAndNeverShowZero) {
  // Ranks come in counted from zero and only the first three are shown: 2 becomes 3, while 3, -1
  // and a missing rank give nothing.
  const std::pair<std::optional<int>, std::optional<int>> cases[] = {
      {0, 1}, {1, 2}, {2, 3}, {3, std::nullopt}, {-1, std::nullopt}, {std::nullopt, std::nullopt}};
  for (const auto& [rank, shown] : cases) {
    // The -99 merely labels a missing rank in a failure message.
    EXPECT_EQ(cardRankFromTrending(rank), shown) << rank.value_or(-99);
  }
}

/*
 * Tests the pure functions behind the hero card: what the parental gate is told before playback
 * continues, which details page opens, where a movie starts and how an episode becomes a series
 * item. They take plain data and return values, so no window or event loop is needed. The heroes
 * come from shared helpers, with movie id 4, series id 7 and episode id 75, and the expected keys
 * and routes are built from these numbers.
 */
#include "home/home_hero_actions.h"

#include <gtest/gtest.h>

#include "app/home/home_hero_card_heroes.h"

using namespace tarvio;
using namespace tarvio::home;

namespace {

// Changes just the title, so in the uncached cases below the verdict can come from nothing but the
// name in it.
frame::HomeHeroContinueModel episodeOf(const std::string& seriesName) {
  auto hero = home::test::seriesHero();
  hero.episode->title = seriesName + " S02E05";
  return hero;
}

// A series as found in the cache. The adult flag and the category vary separately because either
// one is enough to mark the series as adult.
data::SeriesListItem cached(bool adultFlag, std::optional<std::string> category) {
  data::SeriesListItem item;
  item.name = "Calm Show";
  item.seriesId = 7;
  item.isAdult = adultFlag;
  item.categoryName = std::move(category);
  return item;
}

// The access holds a key, the adult verdict and the category. The key names the episode (75) or
// the movie (4), not the series. With no cached series the category stays empty and the episode's
// title decides.
TEST(HomeHeroActions, TheParentalGateLearnsWhetherTheSeriesOrMovieIsAdult) {
  auto adultMovie = home::test::movieHero();
  adultMovie.movie->isAdult = true;
  adultMovie.movie->categoryName = "Adult";
  struct Case {
    const char* name;
    frame::HomeHeroContinueModel hero;
    std::optional<data::SeriesListItem> cachedSeries;
    HomeHeroAdultAccess access;
  };
  const Case cases[] = {
      {"cached adult-flagged series",
       episodeOf("Calm Show"),
       cached(true, "Drama"),
       {"home_hero_series_ep:75", true, "Drama"}},
      {"cached series in an adult category",
       episodeOf("Calm Show"),
       cached(false, "XXX 18+"),
       {"home_hero_series_ep:75", true, "XXX 18+"}},
      {"cached clean series",
       episodeOf("Calm Show"),
       cached(false, "Drama"),
       {"home_hero_series_ep:75", false, "Drama"}},
      {"uncached series with an adult name",
       episodeOf("Stepmom Diaries"),
       std::nullopt,
       {"home_hero_series_ep:75", true, std::nullopt}},
      {"uncached clean series",
       episodeOf("Canal Sport"),
       std::nullopt,
       {"home_hero_series_ep:75", false, std::nullopt}},
      {"adult movie", adultMovie, std::nullopt, {"home_hero_vod:4", true, "Adult"}},
      {"clean movie", home::test::movieHero(), std::nullopt, {"home_hero_vod:4", false, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HomeHeroActions::continueAccess(c.hero, c.cachedSeries), c.access);
  }
  // A hero with neither a movie nor an episode has nothing to continue, so no access comes back.
  EXPECT_FALSE(HomeHeroActions::continueAccess({}, std::nullopt));
}

TEST(HomeHeroActions, RoutesStartsAndTheEpisodesFavouriteItem) {
  EXPECT_EQ(HomeHeroActions::detailsRoute(home::test::seriesHero()), "/series/7");
  EXPECT_EQ(HomeHeroActions::detailsRoute(home::test::movieHero()), "/movies/4");

  // Without saved progress the movie starts at 0 with no length.
  EXPECT_EQ(HomeHeroActions::movieStart(std::nullopt), (HomeHeroActions::MovieStart{0, {}}));
  // 600 seconds into a film of 5400; the result puts the position first and the length second.
  const data::ContinueWatchingEntry saved{
      .contentId = 4, .durationSecs = 5400, .positionSecs = 600};
  EXPECT_EQ(HomeHeroActions::movieStart(saved), (HomeHeroActions::MovieStart{600, 5400}));

  auto entry = *home::test::seriesHero().episode;
  // Sets a position of its own, so the resume position checked below must have been read from this
  // entry.
  entry.positionSecs = 321;
  const auto item = HomeHeroActions::seriesItemFromEpisode(entry);
  // The series name and the episode label are expected as separate fields, without the label left
  // on the name.
  EXPECT_EQ(item.name, "Show");
  EXPECT_EQ(item.seriesId, 7);
  EXPECT_EQ(item.cover, entry.posterUrl);
  EXPECT_EQ(item.resumeEpisodeId, std::optional<std::int64_t>(75));
  EXPECT_EQ(item.resumePositionSecs, std::optional<std::int64_t>(321));
  EXPECT_EQ(item.resumeProgressPct, std::optional<double>(0.4));
  EXPECT_EQ(item.resumeEpisodeLabel, std::optional<std::string>("S02E05"));
  // The conversion leaves the adult flag false and the category unset.
  EXPECT_FALSE(item.isAdult);
  EXPECT_FALSE(item.categoryName);
  EXPECT_TRUE(item.categoryId.empty());
}

}  // namespace

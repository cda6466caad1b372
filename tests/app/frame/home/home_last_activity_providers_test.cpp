/*
 * Tests which half-watched movie or episode the home offers to continue. Progress is saved through
 * the repositories, adult flags come from the cached catalogue, and two providers read the
 * outcome: homeLastActivityProvider picks one hero, a series before a movie, and
 * homeLastActivityCosmicProvider holds a series and a movie hero side by side. signIn must run
 * first, because it sets the account under which the cache helpers write. The shared manual clock
 * decides which saved episode is newest.
 */
#include "frame/home/home_last_activity_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "data/local/series_cache_dao.h"
#include "data/local/vod_cache_dao.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/time/clock.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;

namespace {

constexpr const char* kOtherUser = "bea";
constexpr const char* kOtherPassword = "other-Pa55";

class HomeLastActivityTest : public ::testing::Test, public FrameFixture {
 protected:
  HomeLastActivityTest() {
    panel.addAccount({.username = kOtherUser, .password = kOtherPassword});
    // The container gets the same manual clock that the cache helpers hand to their DAOs, so both
    // sides agree on the time; the clock moves only in watchEpisode.
    c = std::make_unique<ProviderContainer>(
        overrides({catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
                   clockProvider.overrideWithValue(&clock)}));
  }

  void signIn(const std::string& user = panel::test::kUser,
              const std::string& password = panel::test::kPassword) {
    auto login = credentials(password);
    login.username = user;
    ASSERT_TRUE(blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(login)));
    // Set anew at each sign-in, so cacheSeries and cacheMovie write for the account signed in
    // last.
    account = *accountIdOf(c->read(authProvider));
    // The sign-in's backend probe settles before the test goes on (and ends).
    ASSERT_TRUE(waitFor(
        [&] {
          auto* selector = c->read(backendSelectorServiceProvider);
          // Not probing is also true before a probe has begun, so a recorded probe time is needed
          // as well.
          return !selector->isProbing() && selector->lastProbeAt().has_value();
        },
        5000));
  }

  std::shared_ptr<catalogue::SeriesRepository> series() {
    return c->read(seriesRepositoryProvider);
  }
  std::shared_ptr<catalogue::VodRepository> movies() { return c->read(vodRepositoryProvider); }

  // Cached series: the adult flag marks one restricted.
  void cacheSeries(std::vector<std::pair<std::int64_t, bool>> idsAndAdult) {
    std::vector<data::SeriesListItem> items;
    for (const auto& [id, adult] : idsAndAdult) {
      items.push_back({.name = "Series " + std::to_string(id),
                       .seriesId = id,
                       .categoryId = "1",
                       .isAdult = adult});
    }
    data::SeriesCacheDao dao(*database, clock);
    blockingWait(dao.saveSeries(account, "1", std::move(items)));
  }
  void cacheMovie(const data::VodStream& movie) {
    data::VodCacheDao dao(*database, clock);
    blockingWait(dao.saveStreams(account, "1", {movie}));
  }
  // Saves progress of an episode; later saves are newer.
  void watchEpisode(std::int64_t episodeId, std::int64_t seriesId, std::int64_t position) {
    // Without this step two saves would carry the same time and neither would be newer.
    clock.advance(1000);
    // The length is fixed at 1000, so position 200 is 20 percent.
    blockingWait(series()->saveEpisodeProgress(episode(episodeId, seriesId), position, 1000));
  }
  static data::SeriesEpisode episode(std::int64_t id, std::int64_t seriesId) {
    return data::SeriesEpisode{.id = id,
                               .episodeNumber = 3,
                               .title = "Series S02E03",
                               .seasonNumber = 2,
                               .movieImage = "http://127.0.0.1/ep" + std::to_string(id) + ".jpg",
                               .seriesId = seriesId,
                               .seriesName = "Series"};
  }
  static data::VodStream movie(std::int64_t id, const std::string& name, bool adult = false,
                               const std::string& icon = "") {
    return data::VodStream{
        .name = name, .streamId = id, .streamIcon = icon, .isAdult = adult, .categoryId = "1"};
  }

  std::optional<HomeLastActivityModel> classic() {
    return blockingWait(c->future(homeLastActivityProvider));
  }
  HomeLastActivityCosmicModel cosmic() {
    return blockingWait(c->future(homeLastActivityCosmicProvider));
  }

  support::ManualClock clock{1'700'000'000'000};
  std::unique_ptr<ProviderContainer> c;
  std::int64_t account = 0;
};

TEST_F(HomeLastActivityTest, AnAdultSeriesIsSkippedForTheNextEpisodeInBothHomes) {
  signIn();
  cacheSeries({{7, true}, {8, false}});
  // Episode 81 is saved first and so is older; it may win only because 71 belongs to the adult
  // series 7.
  watchEpisode(81, 8, 200);
  watchEpisode(71, 7, 300);  // the newest, but adult

  const auto pick = classic();
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->kind, HomeLastActivityKind::continueSeries);
  ASSERT_TRUE(pick->hero.episode);
  EXPECT_EQ(pick->hero.episode->contentId, 81);
  EXPECT_EQ(pick->hero.posterUrl, pick->hero.episode->posterUrl);
  // A series hero leaves movieProgress at zero and takes its percentage from the episode: 200 of
  // 1000 gives 20.
  EXPECT_EQ(pick->hero.movieProgress, 0.0);
  EXPECT_EQ(pick->hero.progressPercent(), 20);

  const auto both = cosmic();
  ASSERT_TRUE(both.seriesHero);
  EXPECT_EQ(both.seriesHero->episode->contentId, 81);
  EXPECT_FALSE(both.movieHero);
}

TEST_F(HomeLastActivityTest, ARecentlyWatchedSeriesGivesItsEpisodeAtZeroWhenNothingIsInProgress) {
  signIn();
  cacheSeries({{7, true}, {9, false}});
  watchEpisode(71, 7, 300);  // in progress, but adult
  // Recorded as watched without a position, so the episode is offered at 0 percent.
  blockingWait(series()->recordRecentEpisode(episode(91, 9)));
  // A movie in progress comes only after any series pick.
  blockingWait(movies()->saveWatchProgress(movie(5, "Clean film"), 60, 600));

  const auto pick = classic();
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->kind, HomeLastActivityKind::continueSeries);
  ASSERT_TRUE(pick->hero.episode);
  EXPECT_EQ(pick->hero.episode->contentId, 91);
  EXPECT_EQ(pick->hero.episode->seriesId, 9);
  EXPECT_EQ(pick->hero.episode->seasonNumber, 2);
  EXPECT_EQ(pick->hero.episode->episodeNumber, 3);
  EXPECT_EQ(pick->hero.episode->positionSecs, 0);
  EXPECT_EQ(pick->hero.progressPercent(), 0);
  // The movie that lost in the single pick still shows here, because the cosmic model has a place
  // for each kind.
  EXPECT_EQ(cosmic().movieHero->movie->streamId, 5);
}

TEST_F(HomeLastActivityTest, MoviePicksFollowTheCachedRecordAndKeepTheEntrysPoster) {
  struct Case {
    const char* name;
    std::optional<data::VodStream> cached;  // none: the movie is not in the cache
    std::string entryTitle;
    bool picked;
    std::string poster;
  };
  // The cached record decides on adult content: in the first case the watched entry is clean, but
  // the cached movie 5 is flagged and nothing is picked. A movie that is not cached counts as the
  // entry describes it. For the poster the cached one wins, and the entry's fills in where the
  // cached record has none.
  const Case cases[] = {
      {"adult cached record, clean entry", movie(5, "Quiet evening", true), "Quiet evening", false,
       ""},
      {"uncached movie", std::nullopt, "Road trip", true, "http://127.0.0.1/entry.jpg"},
      {"cached with its own poster", movie(5, "Road trip", false, "http://127.0.0.1/own.jpg"),
       "Road trip", true, "http://127.0.0.1/own.jpg"},
      {"cached without a poster", movie(5, "Road trip"), "Road trip", true,
       "http://127.0.0.1/entry.jpg"},
  };
  signIn();
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    if (tc.cached) cacheMovie(*tc.cached);
    auto watched = movie(5, tc.entryTitle, false, "http://127.0.0.1/entry.jpg");
    // 150 of 600 is the 25 percent checked below.
    blockingWait(movies()->saveWatchProgress(watched, 150, 600));
    // The container lives through all cases, so the pick of the previous case must be dropped
    // before asking again.
    c->invalidate(homeLastActivityProvider);
    const auto pick = classic();
    EXPECT_EQ(pick.has_value(), tc.picked);
    if (pick) {
      EXPECT_EQ(pick->kind, HomeLastActivityKind::continueMovie);
      EXPECT_EQ(pick->hero.posterUrl, tc.poster);
      EXPECT_EQ(pick->hero.movie->streamId, 5);
      EXPECT_EQ(pick->hero.progressPercent(), 25);
    }
    // An empty save clears the category, so the uncached case that comes after the adult one
    // really finds no record of movie 5.
    blockingWait(data::VodCacheDao(*database, clock).saveStreams(account, "1", {}));
  }
}

TEST_F(HomeLastActivityTest, AnAccountSwitchLeavesNoneOfTheOldHeroes) {
  signIn();
  // Series 8 is not in the cache here, and its episode must still count.
  watchEpisode(81, 8, 200);
  blockingWait(movies()->saveWatchProgress(movie(5, "Clean film"), 60, 600));
  const auto first = cosmic();
  ASSERT_TRUE(first.seriesHero && first.movieHero);
  ASSERT_TRUE(classic());

  signIn(kOtherUser, kOtherPassword);
  // If the provider had no value yet, value_or(first) would give the old heroes and fail the
  // check, so an unset state cannot pass as empty.
  EXPECT_FALSE(c->read(homeLastActivityCosmicProvider).value().value_or(first).hasHero());
  // The new account's warm-up finds nothing of the old one.
  spin(200);
  EXPECT_EQ(c->read(homeLastActivityCosmicProvider).value(), HomeLastActivityCosmicModel{});
  EXPECT_FALSE(classic());

  // A hero of the new account appears on the next warm.
  watchEpisode(82, 8, 500);
  blockingWait(c->notifier(homeLastActivityCosmicProvider).warmFromCache());
  const auto now = c->read(homeLastActivityCosmicProvider).value();
  ASSERT_TRUE(now && now->seriesHero);
  EXPECT_EQ(now->seriesHero->episode->contentId, 82);

  // Signing out clears it too.
  blockingWait(c->notifier(authProvider).logout());
  EXPECT_FALSE(c->read(homeLastActivityCosmicProvider).value()->hasHero());
}

TEST_F(HomeLastActivityTest, AWarmThatFindsNoHeroPublishesNothing) {
  signIn();
  EXPECT_FALSE(cosmic().hasHero());
  // Lets the warm-up that follows the sign-in finish before the listener starts counting.
  spin(100);
  int changes = 0;
  auto subscription = c->listen(homeLastActivityCosmicProvider,
                                [&changes](const auto&, const auto&) { ++changes; });
  blockingWait(c->notifier(homeLastActivityCosmicProvider).warmFromCache());
  EXPECT_EQ(changes, 0);
}

}  // namespace

/*
 * Checks which episode a series opens on, given its episode lists, an optional start season, the
 * saved places and the recently watched episodes. Each case writes its places and recent entries
 * into one test database, then asks resolveTvSeriesEpisodeFocusPlan for a plan and compares
 * season, episode and resume entry. The order of writing matters, because the clock moves on
 * before each row and the newest row decides.
 */
#include "vod/tv_series_episode_focus_plan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/catalogue/repository_fixture.h"
#include "app/vod/series_episode_fixture.h"
#include "catalogue/series_repository.h"

namespace tarvio::vod {
namespace {

// The saved place of an episode, as a synced row arrives (the repository's own save drops
// finished rows and rows without a duration, which the plan must still read right).
struct SavedPlace {
  // Cases fill these by position, so {1, 4, 1425, 1500, 0.95} is season 1, episode 4, 1425 of 1500
  // seconds. The fraction is stored as given and not derived from the two times.
  std::int64_t season, number, position, duration;
  double fraction;
};
// An episode by season and number; `number` 99 is one the series no longer has.
struct Watched {
  std::int64_t season, number;
  // Added to both the episode id and the series id when the entry is recorded, which makes it
  // belong to a different series.
  std::int64_t seriesOffset = 0;  // another series' episode
};

struct PlanCase {
  std::string name;
  std::vector<int> seasons;  // episodes per season
  std::optional<std::int64_t> startSeason;
  std::vector<SavedPlace> places;  // oldest first
  std::vector<Watched> recent;     // oldest first
  // none: no plan
  std::optional<Watched> expected;
  // Whether the plan must also carry the saved place to resume from.
  bool resumed = false;
};

class TvSeriesEpisodeFocusPlanTest : public catalogue::test::RepositoryTest {
 protected:
  void putPlace(std::int64_t seriesId, std::int64_t episodeId, const SavedPlace& place) {
    // Gives each row a later updated_at than the one before, so the last place listed in a case is
    // the latest.
    clock.advance(1000);
    db()->execute(
        "INSERT OR REPLACE INTO continue_watching (account_id, content_type, content_id, "
        "series_id, season_number, episode_number, title, poster_url, duration_secs, "
        "position_secs, progress_pct, container_extension, updated_at) "
        "VALUES (?, 'series_episode', ?, ?, ?, ?, 'Orbit', '', ?, ?, ?, 'mkv', ?)",
        account, episodeId, seriesId, place.season, place.number, place.duration, place.position,
        place.fraction, clock.nowMs());
  }
};

TEST_F(TvSeriesEpisodeFocusPlanTest, ResumesContinuesAfterTheLastWatchedOrOpensTheSeason) {
  // A latest place under way, above 0 and below 0.95, resumes. Otherwise the newest recent entry
  // found in this series leads to the episode after it, provided its own place is finished or
  // absent. Failing that, the start season or the first season with episodes opens. In "under way
  // but not the latest place" the newest recent entry is episode 3 at 0.2, so it neither resumes
  // nor leads on to episode 4, and the plan falls back to 1x1.
  const std::vector<PlanCase> cases{
      {"nothing saved: the first season's first episode", {7, 0, 4}, {}, {}, {}, Watched{1, 1}},
      {"an episode under way resumes",
       {7, 0, 4},
       {},
       {{1, 5, 600, 1500, 0.4}},
       {},
       Watched{1, 5},
       true},
      {"exactly 0.95 is finished: the one after",
       {7, 0, 4},
       {},
       {{1, 4, 1425, 1500, 0.95}},
       {{1, 4}},
       Watched{1, 5}},
      {"a place with a fraction of 0 is not under way: the season",
       {7, 0, 4},
       {},
       {{1, 3, 30, 0, 0.0}},
       {{1, 3}},
       Watched{1, 1}},
      {"the last of the series finished: the start season",
       {7, 0, 4},
       3,
       {},
       {{3, 4}},
       Watched{3, 1}},
      {"the last watched without a saved place: the one after",
       {7, 0, 4},
       {},
       {},
       {{1, 2}},
       Watched{1, 3}},
      {"under way but not the latest place: the season",
       {7, 0, 4},
       {},
       {{1, 3, 300, 1500, 0.2}, {1, 6, 1455, 1500, 0.97}},
       {{1, 6}, {1, 3}},
       Watched{1, 1}},
      {"only the first recent entry of this series that is found counts",
       {7, 0, 4},
       {},
       {},
       {{1, 5}, {1, 2}, {1, 99}, {1, 6, 50000}},
       Watched{1, 3}},
      {"an empty start season: the first with episodes", {7, 0, 4}, 2, {}, {}, Watched{1, 1}},
      {"a start season beyond the series: the first with episodes",
       {0, 3},
       9,
       {},
       {},
       Watched{2, 1}},
      {"a place whose episode has gone still resumes",
       {7, 0, 4},
       {},
       {{4, 99, 100, 1500, 0.1}},
       {},
       Watched{4, 99},
       true},
      {"no episode anywhere: none", {0, 0}, 1, {}, {}, std::nullopt},
  };
  auto repository = std::make_unique<catalogue::SeriesRepository>(account, credentials(), false,
                                                                  database, quickProfiles(), clock);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    // Each case its own series and episode ids in one database.
    const std::int64_t seriesId = 100 + static_cast<std::int64_t>(i);
    // Keeps the ids of the cases apart: the second case starts at 20000, so its S1E5 is 20105. The
    // foreign entry in the eighth case becomes 80106 + 50000 = 130106, above the range of the
    // twelfth and last case.
    const std::int64_t offset = 10000 * static_cast<std::int64_t>(i + 1);
    const auto idOf = [offset](std::int64_t season, std::int64_t number) {
      return offset + season * 100 + number;
    };
    auto info = test::seriesWith(c.seasons);
    for (auto& season : info.seasons) {
      if (const auto* list = info.episodes.find(season.seasonNumber)) {
        // The fixture's ids would repeat from case to case, so each list is copied, renumbered
        // with idOf and set back under its season.
        auto episodes = *list;
        for (auto& e : episodes) e.id = idOf(e.seasonNumber, e.episodeNumber);
        info.episodes.set(season.seasonNumber, std::move(episodes));
      }
    }
    for (const auto& place : c.places) putPlace(seriesId, idOf(place.season, place.number), place);
    for (const auto& watched : c.recent) {
      // The newest entry is the one recorded last, so the recent lists take effect from their end
      // backwards.
      clock.advance(1000);
      data::SeriesEpisode episode = test::episodeOf(watched.season, watched.number);
      episode.id = idOf(watched.season, watched.number) + watched.seriesOffset;
      episode.seriesId = seriesId + watched.seriesOffset;
      episode.seriesName = "Orbit";
      run(repository->recordRecentEpisode(episode));
    }

    const auto plan =
        run(resolveTvSeriesEpisodeFocusPlan(info, c.startSeason, *repository, seriesId));
    if (!c.expected) {
      EXPECT_FALSE(plan);
      // There is no plan to look into, and the checks below would dereference it.
      continue;
    }
    // A missing plan ends the whole test here, later cases included, because the next lines read
    // through it.
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->seasonNumber, c.expected->season);
    EXPECT_EQ(plan->episodeId, idOf(c.expected->season, c.expected->number));
    ASSERT_TRUE(plan->episode);
    // The episode in the plan must carry the series id and name as well, also when it is no longer
    // in the series' lists, as with 4x99.
    EXPECT_EQ(plan->episode->id, plan->episodeId);
    EXPECT_EQ(plan->episode->seriesId, seriesId);
    // rfind with position 0 tests for a prefix, so the name may go on after "Orbit".
    EXPECT_EQ(plan->episode->seriesName.rfind("Orbit", 0), 0U) << plan->episode->seriesName;
    EXPECT_EQ(plan->resumeEntry.has_value(), c.resumed);
    if (c.resumed) {
      EXPECT_EQ(plan->resumeEntry->contentId, plan->episodeId);
    }
  }
}

}  // namespace
}  // namespace tarvio::vod

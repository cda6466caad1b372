/*
 * Checks the state behind the episode browser: which season and episode it opens on, the focus
 * labels, where each layout scrolls, how new inputs are taken over and which watch status an
 * episode gets. The tests build an Inputs value, usually with orbitInputs, construct the state
 * from it and then query it or pass changed inputs to updateInputs. The state keeps its own copy
 * of the progress entries, so when that copy is renewed is part of what is tested. The last test
 * covers SeriesDetailOpening, which chooses the season and episode such a state starts from.
 */
#include "vod/tv_series_episodes_browse_state.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/vod/series_episode_fixture.h"
#include "vod/series_detail_opening.h"

namespace tarvio::vod {
namespace {

using test::episodeOf;
using test::progressOf;
using test::seriesWith;

using Inputs = TvSeriesEpisodesBrowseState::Inputs;

// Season 1 with 12 episodes, season 2 empty, season 3 with 3.
Inputs orbitInputs(std::int64_t startEpisode = 101, std::int64_t startSeason = 1) {
  // Episode ids are season * 100 + number, so this series holds 101 to 112 and 301 to 303. The
  // tests read season and position straight from those ids.
  auto info = std::make_shared<const data::SeriesInfoResponse>(seriesWith({12, 0, 3}));
  Inputs inputs;
  inputs.info = info;
  inputs.seriesId = 7;
  inputs.plan.seasonNumber = startSeason;
  inputs.plan.episodeId = startEpisode;
  inputs.progress = std::make_shared<const EpisodeProgressMap>();
  // The seasons are handed over separately from the info, so a test can replace one and keep the
  // other.
  inputs.seasons = std::make_shared<const std::vector<data::SeriesSeason>>(info->seasons);
  return inputs;
}

TEST(TvSeriesEpisodesBrowseState, OpensOnThePlansEpisodeWithEveryLabel) {
  TvSeriesEpisodesBrowseState state(orbitInputs(303, 3));
  EXPECT_EQ(state.selectedSeasonNumber(), 3);
  EXPECT_EQ(state.focusedEpisodeId(), 303);
  EXPECT_EQ(state.focusEpisodeIndexInSeries(), 14);  // after the twelve of season 1 and 301, 302
  ASSERT_EQ(state.seasonEpisodes().size(), 3U);
  // The series id comes from the inputs and is put on every episode, which is why 7 is expected
  // here.
  for (const auto& episode : state.seasonEpisodes()) {
    EXPECT_EQ(episode.seriesId, 7);
    EXPECT_EQ(episode.seriesName, "Orbit");
  }
  EXPECT_EQ(state.orderedSeries().size(), 15U);
  // Season 2 has no episodes but still gets a label, since its tab can take the focus.
  EXPECT_EQ(state.seasonNodes().at(2), "season_2");
  EXPECT_EQ(state.episodeNodes().size(), 15U);
  EXPECT_EQ(state.episodeNodes().at(112), "episode_112");
  // For an unknown id indexInOrdered falls back to 0, which is also the index of the first
  // episode; positionInOrdered returns -1 and so can tell the two apart.
  EXPECT_EQ(state.indexInOrdered(999), 0);
  EXPECT_EQ(state.positionInOrdered(999), -1);

  // A call before the episode is shown must not use up the single initial focus, otherwise the
  // next call would have nothing left to give.
  EXPECT_EQ(state.applyInitialEpisodeFocus(false), std::nullopt);  // not shown yet
  EXPECT_FALSE(state.initialFocusApplied());
  EXPECT_EQ(state.applyInitialEpisodeFocus(true), "episode_303");
  EXPECT_EQ(state.applyInitialEpisodeFocus(true), std::nullopt);  // once only
}

TEST(TvSeriesEpisodesBrowseState, AStartEpisodeOutsideTheSeriesFocusesAndScrollsNothing) {
  TvSeriesEpisodesBrowseState state(orbitInputs(4242));
  EXPECT_EQ(state.focusEpisodeIndexInSeries(), 0);
  EXPECT_EQ(state.episodeNodes().count(4242), 0U);
  EXPECT_EQ(state.applyInitialEpisodeFocus(true), std::nullopt);
  // The attempt counts as done even though there was nothing to focus, so a later call does not
  // try again.
  EXPECT_TRUE(state.initialFocusApplied());
  EXPECT_EQ(state.scrollEpisodeIntoView(4242, {true, 5000, 1920}), std::nullopt);
}

TEST(TvSeriesEpisodesBrowseState, EachLayoutScrollsByItsRule) {
  struct Case {
    SeriesBrowseLayout layout;
    std::int64_t episode;
    // In order: whether the area is laid out, the largest scroll offset and the screen width.
    EpisodeScrollArea area;
    std::optional<EpisodeScrollRequest> expected;
  };
  // Every offset is a row or index times a fixed step, then limited to the range from 0 to the
  // largest offset. Studio with three columns: 10 / 3 gives row 3 and 3 * 92 = 276; with two
  // columns row 5 gives 460, or 300 where the area ends there. Carousel: episode 104 has index 3
  // and 3 * 168 = 504. A largest offset of -20 gives 0, not a negative scroll.
  const std::vector<Case> cases{
      // studio: i = 10, three columns from 1080 wide (row 3), else two (row 5), rows 92 apart;
      // a jump
      {SeriesBrowseLayout::studio, 111, {true, 5000, 1920}, EpisodeScrollRequest{276, false, 0}},
      {SeriesBrowseLayout::studio, 111, {true, 5000, 1080}, EpisodeScrollRequest{276, false, 0}},
      {SeriesBrowseLayout::studio, 111, {true, 5000, 1000}, EpisodeScrollRequest{460, false, 0}},
      {SeriesBrowseLayout::studio, 111, {true, 300, 1000}, EpisodeScrollRequest{300, false, 0}},
      {SeriesBrowseLayout::studio, 101, {true, 5000, 1920}, EpisodeScrollRequest{0, false, 0}},
      {SeriesBrowseLayout::studio, 111, {false, 5000, 1920}, std::nullopt},  // not laid out
      {SeriesBrowseLayout::studio, 301, {true, 5000, 1920}, std::nullopt},   // another season
      // list i × 92 and carousel i × 168, eased over 180 ms, clamped
      {SeriesBrowseLayout::list, 111, {true, 5000, 1920}, EpisodeScrollRequest{920, true, 180}},
      {SeriesBrowseLayout::list, 111, {true, 500, 1920}, EpisodeScrollRequest{500, true, 180}},
      {SeriesBrowseLayout::carousel, 104, {true, 5000, 1920}, EpisodeScrollRequest{504, true, 180}},
      {SeriesBrowseLayout::carousel, 104, {true, -20, 1920}, EpisodeScrollRequest{0, true, 180}},
      {SeriesBrowseLayout::carousel, 104, {false, 5000, 1920}, std::nullopt},
  };
  for (const auto& c : cases) {
    // A fresh state for each case, so no scroll or layout carries over from the one before.
    auto inputs = orbitInputs();
    inputs.layout = c.layout;
    TvSeriesEpisodesBrowseState state(inputs);
    EXPECT_EQ(state.scrollEpisodeIntoView(c.episode, c.area), c.expected)
        << static_cast<int>(c.layout) << " episode " << c.episode << " width " << c.area.screenWidth
        << " max " << c.area.maxExtent;
  }
}

TEST(TvSeriesEpisodesBrowseState, NewInputsReplaceTheCopyOnlyForAnotherObject) {
  auto inputs = orbitInputs();
  // Kept as a pointer to a map that can change, so the test can add entries after the state has
  // taken its copy.
  auto progress = std::make_shared<EpisodeProgressMap>();
  progress->emplace(103, progressOf(103, 750, 0.5));
  inputs.progress = progress;
  TvSeriesEpisodesBrowseState state(inputs);
  ASSERT_NE(state.entryOf(103), nullptr);

  // The same object changed behind the browser's back: its copy stays.
  progress->emplace(104, progressOf(104, 100, 0.1));
  // The inputs hold the same map pointer as before, and it is the pointer that is compared, not
  // the contents. Whoever changes progress must therefore hand over a new map for the browser to
  // notice.
  EXPECT_FALSE(state.updateInputs(inputs));
  EXPECT_EQ(state.entryOf(104), nullptr);

  // Another object replaces it.
  auto returned = std::make_shared<EpisodeProgressMap>(*progress);
  inputs.progress = returned;
  // The result tells whether a scroll is needed, not whether anything changed: the progress is
  // replaced here and the answer is still false.
  EXPECT_FALSE(state.updateInputs(inputs));
  EXPECT_NE(state.entryOf(104), nullptr);

  // A shorter seasons list adds nothing and removes no label; a new layout asks for a scroll.
  inputs.seasons = std::make_shared<const std::vector<data::SeriesSeason>>();
  inputs.layout = SeriesBrowseLayout::carousel;
  EXPECT_TRUE(state.updateInputs(inputs));
  EXPECT_EQ(state.activeLayout(), SeriesBrowseLayout::carousel);
  // The labels of all three seasons outlive the empty list.
  EXPECT_EQ(state.seasonNodes().size(), 3U);
}

TEST(TvSeriesEpisodesBrowseState, StatusesFollowTheProgressAndTheFocusedEpisode) {
  auto inputs = orbitInputs(105);
  auto progress = std::make_shared<EpisodeProgressMap>();
  progress->emplace(102, progressOf(102, 750, 0.5));
  progress->emplace(103, progressOf(103, 1425, 0.95));  // finished
  progress->emplace(107, progressOf(107, 1500, 1.0));
  progress->emplace(108, progressOf(108, 0, 0.4));   // no position: not under way
  progress->emplace(109, progressOf(109, 30, 0.0));  // no fraction: not under way
  inputs.progress = progress;
  TvSeriesEpisodesBrowseState state(inputs);
  struct Case {
    std::int64_t episode;
    TvEpisodeWatchStatus status;
  };
  // An episode under way, with a position above 0 and a fraction between 0 and 0.95, is inCurs
  // even before the focused one, as 102 shows. Otherwise the place relative to the focus decides:
  // 101 has no progress but lies before 105 and is vazut, while 107 is fully played but lies after
  // it and is nou. An id outside the series is nou too.
  const std::vector<Case> cases{
      {101, TvEpisodeWatchStatus::vazut}, {102, TvEpisodeWatchStatus::inCurs},
      {103, TvEpisodeWatchStatus::vazut}, {105, TvEpisodeWatchStatus::nou},
      {107, TvEpisodeWatchStatus::nou},   {108, TvEpisodeWatchStatus::nou},
      {109, TvEpisodeWatchStatus::nou},   {4242, TvEpisodeWatchStatus::nou},
  };
  for (const auto& c : cases) {
    // Only the id is filled in, so the status has to be found from the id alone.
    data::SeriesEpisode episode;
    episode.id = c.episode;
    EXPECT_EQ(state.statusOf(episode), c.status) << c.episode;
  }
  // Moving the focus past 107 makes it watched.
  state.setFocusedEpisode(110);
  data::SeriesEpisode seventh;
  seventh.id = 107;
  EXPECT_EQ(state.statusOf(seventh), TvEpisodeWatchStatus::vazut);
}

TEST(TvSeriesEpisodesBrowseState, ALongSeriesOpensAtOnce) {
  auto info = std::make_shared<const data::SeriesInfoResponse>(seriesWith({1000}));
  Inputs inputs;
  inputs.info = info;
  inputs.seriesId = 1;
  // The plan is made by SeriesDetailOpening here instead of by hand, so the two are tested working
  // together.
  inputs.plan = SeriesDetailOpening::seasonPlan(*info, 1, std::nullopt);
  inputs.seasons = std::make_shared<const std::vector<data::SeriesSeason>>(info->seasons);
  TvSeriesEpisodesBrowseState state(inputs);
  EXPECT_EQ(state.episodeNodes().size(), 1000U);
  // Ids run from 101 to 1100 here, so 1000 + 100 is the last episode, at index 999. In three
  // columns that is row 999 / 3 = 333.
  EXPECT_EQ(state.indexInOrdered(1000 + 100), 999);
  EXPECT_EQ(state.scrollEpisodeIntoView(1100, {true, 1e6, 1920}),
            (EpisodeScrollRequest{333 * 92.0, false, 0}));
}

TEST(SeriesDetailOpening, PicksTheStartSeason) {
  struct Case {
    std::vector<int> counts;
    std::optional<std::int64_t> asked;
    std::int64_t season;
  };
  // The season asked for wins only if it has episodes. Next comes the first season that has some,
  // and season 1 is the answer when there are none or no seasons at all.
  const std::vector<Case> cases{
      {{3, 0, 2}, 3, 3},             // asked and has episodes
      {{3, 0, 2}, 2, 1},             // asked but empty: the first with episodes
      {{0, 0, 2}, 2, 3},             // the first with episodes is not the first season
      {{3, 0, 2}, 9, 1},             // absent
      {{3, 0, 2}, std::nullopt, 1},  // none asked
      {{0, 0}, 2, 1},                // nothing anywhere: season 1
      {{}, std::nullopt, 1},
  };
  for (const auto& c : cases) {
    const auto info = seriesWith(c.counts);
    EXPECT_EQ(SeriesDetailOpening::startSeason(info, c.asked), c.season)
        << "asked " << c.asked.value_or(-1) << " of " << c.counts.size() << " seasons";
  }
  // Season 1 is asked for but empty, so the plan moves to season 2 and its first episode, 201,
  // which gets the series id passed in.
  const auto plan = SeriesDetailOpening::seasonPlan(seriesWith({0, 4}), 9, 1);
  EXPECT_EQ(plan.seasonNumber, 2);
  EXPECT_EQ(plan.episodeId, 201);
  ASSERT_TRUE(plan.episode);
  EXPECT_EQ(plan.episode->seriesId, 9);
  // With nothing to play the plan still exists, with an episode id of 0.
  EXPECT_EQ(SeriesDetailOpening::seasonPlan(seriesWith({}), 9, 1).episodeId, 0);
}

}  // namespace
}  // namespace tarvio::vod

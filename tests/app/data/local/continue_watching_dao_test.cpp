#include "data/local/continue_watching_dao.h"

#include <gtest/gtest.h>

#include "library_test_util.h"

using namespace tarvio::data;
using tarvio::data::test::LibraryDbTest;

namespace {

VodStream movie(std::int64_t id) {
  return VodStream{.name = "Film " + std::to_string(id),
                   .streamId = id,
                   .streamIcon = "poster.jpg",
                   .containerExtension = "mp4"};
}

SeriesEpisode episode(std::int64_t id, std::string seriesName) {
  return SeriesEpisode{.id = id,
                       .episodeNumber = 2,
                       .title = "Pilot",
                       .containerExtension = "avi",
                       .seasonNumber = 1,
                       .movieImage = "still.jpg",
                       .seriesId = 40,
                       .seriesName = std::move(seriesName)};
}

}  // namespace

using ContinueWatchingTest = LibraryDbTest;

TEST_F(ContinueWatchingTest, TheWatchedRuleAt95Percent) {
  struct Case {
    const char* name;
    std::int64_t duration;
    std::int64_t position;
    bool rowAfter;  // a row remains (the earlier one or the new one)
    bool marked;
    double progress;  // of the remaining row
    std::int64_t storedPosition;
  };
  const Case cases[] = {
      {"exactly 95 % is watched", 6000, 5700, false, true, 0, 0},
      {"just under 95 % is kept", 6000, 5699, true, true, 5699.0 / 6000.0, 5699},
      {"beyond the end clamps and is watched", 6000, 7000, false, true, 0, 0},
      {"start of a known length", 6000, 0, true, true, 0.0, 0},
      {"negative position is stored as given", 6000, -5, true, true, 0.0, -5},
      {"no length stores nothing and keeps the row", 0, 100, true, false, 0.5, 3000},
      {"negative length likewise", -1, 100, true, false, 0.5, 3000},
  };
  ContinueWatchingDao dao(*helper, clock);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wait(dao.saveProgress(account, 6000, 3000, movie(1)));  // an earlier row at 50 %
    clearMarks();
    wait(dao.saveProgress(account, c.duration, c.position, movie(1)));
    const auto row = wait(dao.getProgress(account, 1));
    ASSERT_EQ(row.has_value(), c.rowAfter);
    if (row) {
      EXPECT_DOUBLE_EQ(row->progressPct, c.progress);
      EXPECT_EQ(row->positionSecs, c.storedPosition);
    }
    const std::set<std::string, std::less<>> expected =
        c.marked ? std::set<std::string, std::less<>>{"continue_watching"}
                 : std::set<std::string, std::less<>>{};
    EXPECT_EQ(marks(), expected);
  }
}

TEST_F(ContinueWatchingTest, AnEpisodeAt95PercentIsRemovedToo) {
  ContinueWatchingDao dao(*helper, clock);
  wait(dao.saveEpisodeProgress(account, 2000, 1000, episode(9, "Alpha")));
  wait(dao.saveEpisodeProgress(account, 2000, 1900, episode(9, "Alpha")));
  EXPECT_EQ(wait(dao.getEpisodeProgress(account, 9)), std::nullopt);
  EXPECT_EQ(wait(dao.countEpisodes(account)), 0);
}

TEST_F(ContinueWatchingTest, SavingAgainReplacesTheRowAndPutsItFirst) {
  ContinueWatchingDao dao(*helper, clock);
  wait(dao.saveProgress(account, 6000, 100, movie(1)));
  clock.advance(1000);
  wait(dao.saveProgress(account, 6000, 200, movie(2)));
  clock.advance(1000);
  wait(dao.saveProgress(account, 6000, 300, movie(1)));

  const auto movies = wait(dao.getMovies(account));
  ASSERT_EQ(movies.size(), 2u);
  EXPECT_EQ(movies[0], (ContinueWatchingEntry{.contentId = 1,
                                              .title = "Film 1",
                                              .posterUrl = "poster.jpg",
                                              .containerExtension = "mp4",
                                              .durationSecs = 6000,
                                              .positionSecs = 300,
                                              .progressPct = 0.05}));
  EXPECT_EQ(movies[1].contentId, 2);
  EXPECT_EQ(wait(dao.countMovies(account)), 2);
  EXPECT_EQ(wait(dao.countMovies(otherAccount)), 0);
  EXPECT_EQ(count("SELECT updated_at FROM continue_watching WHERE content_id = 1"), clock.nowMs());
}

TEST_F(ContinueWatchingTest, MovieAndEpisodeOfOneIdAreTwoRows) {
  ContinueWatchingDao dao(*helper, clock);
  wait(dao.saveEpisodeProgress(account, 3000, 60, episode(5, "Alpha")));
  EXPECT_EQ(wait(dao.getProgress(account, 5)), std::nullopt);
  wait(dao.saveProgress(account, 3000, 60, movie(5)));
  EXPECT_EQ(wait(dao.countMovies(account)), 1);
  EXPECT_EQ(wait(dao.countEpisodes(account)), 1);
  wait(dao.clearProgress(account, 5));
  EXPECT_EQ(wait(dao.countEpisodes(account)), 1);

  const auto saved = wait(dao.getEpisodeProgress(account, 5));
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (EpisodeContinueEntry{.contentId = 5,
                                          .seriesId = 40,
                                          .seasonNumber = 1,
                                          .episodeNumber = 2,
                                          .title = "Alpha S01E02",
                                          .posterUrl = "still.jpg",
                                          .containerExtension = "avi",
                                          .durationSecs = 3000,
                                          .positionSecs = 60,
                                          .progressPct = 0.02,
                                          .updatedAt = clock.nowMs()}));
  EXPECT_EQ(saved->seriesDisplayName(), "Alpha");
}

TEST_F(ContinueWatchingTest, AnEpisodeWithoutSeriesNameKeepsALeadingBlank) {
  ContinueWatchingDao dao(*helper, clock);
  wait(dao.saveEpisodeProgress(account, 3000, 60, episode(5, "")));
  const auto episodes = wait(dao.getEpisodes(account));
  ASSERT_EQ(episodes.size(), 1u);
  EXPECT_EQ(episodes[0].title, " S01E02");
  EXPECT_EQ(episodes[0].seriesDisplayName(), "");
}

TEST_F(ContinueWatchingTest, RowsWithNullsReadWithDefaults) {
  db->execute(
      "INSERT INTO continue_watching (account_id, content_type, content_id, title, "
      "duration_secs, position_secs, progress_pct, container_extension, updated_at) "
      "VALUES (?, 'vod', 3, 'T', NULL, 10, 1, NULL, 5)",
      account);
  ContinueWatchingDao dao(*helper, clock);
  const auto row = wait(dao.getProgress(account, 3));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->durationSecs, 0);
  EXPECT_EQ(row->posterUrl, "");
  EXPECT_EQ(row->containerExtension, "mkv");
  EXPECT_DOUBLE_EQ(row->progressPct, 1.0);  // stored as the integer 1
}

TEST(EpisodeContinueEntry, LabelsAndDisplayNames) {
  struct Case {
    const char* name;
    std::int64_t season;
    std::int64_t episode;
    const char* title;
    const char* label;
    const char* display;
  };
  const Case cases[] = {
      {"label stripped", 1, 2, "Alpha S01E02", "S01E02", "Alpha"},
      {"no label", 1, 2, "Alpha", "S01E02", "Alpha"},
      {"another episode's label", 1, 2, "Alpha S01E03", "S01E02", "Alpha S01E03"},
      {"label without blank", 1, 2, "AlphaS01E02", "S01E02", "AlphaS01E02"},
      {"wide numbers", 10, 120, "Beta S10E120", "S10E120", "Beta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EpisodeContinueEntry entry{
        .seasonNumber = c.season, .episodeNumber = c.episode, .title = c.title};
    EXPECT_EQ(entry.episodeLabel(), c.label);
    EXPECT_EQ(entry.seriesDisplayName(), c.display);
  }
}

TEST(ContinueWatchingEntry, ConvertsBackToPlayableRecords) {
  const ContinueWatchingEntry movieEntry{
      .contentId = 4, .title = "Film", .posterUrl = "p", .containerExtension = "mp4"};
  EXPECT_EQ(movieEntry.toVodStream(), (VodStream{.name = "Film",
                                                 .streamId = 4,
                                                 .streamIcon = "p",
                                                 .containerExtension = "mp4",
                                                 .categoryName = "Continue"}));
  const EpisodeContinueEntry episodeEntry{.contentId = 8,
                                          .seriesId = 2,
                                          .seasonNumber = 3,
                                          .episodeNumber = 4,
                                          .title = "Show S03E04",
                                          .posterUrl = "s.jpg",
                                          .containerExtension = "ts",
                                          .durationSecs = 100};
  EXPECT_EQ(episodeEntry.toEpisode("Show"), (SeriesEpisode{.id = 8,
                                                           .episodeNumber = 4,
                                                           .title = "Show S03E04",
                                                           .containerExtension = "ts",
                                                           .seasonNumber = 3,
                                                           .durationSecs = 100,
                                                           .movieImage = "s.jpg",
                                                           .seriesId = 2,
                                                           .seriesName = "Show"}));
}

/*
 * Tests the path of intro markers from the JSON manifest through the DAO's table to the window a
 * playback position is checked against. The manifest reader drops markers without a usable key or
 * end. The DAO stores a version with its enabled markers in one replacement, and a lookup prefers
 * the episode's row, then the season's.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/data/local/schema_test_util.h"
#include "app/data/local/temp_store.h"
#include "app/data/records/record_test_util.h"
#include "data/local/database_helper.h"
#include "data/local/intro_catalog_dao.h"
#include "data/records/intro_catalog_manifest.h"
#include "support/coro/blocking_wait.h"
#include "support/json/json_error.h"
#include "support/sqlite/sqlite_error.h"
#include "support/time/clock.h"

using namespace tarvio;
using namespace tarvio::data;
using data::test::readAs;
using support::blockingWait;

namespace {

// An episode of std::nullopt makes a marker for the whole season.
IntroCatalogMarker marker(std::int64_t tmdb, std::int64_t season,
                          std::optional<std::int64_t> episode, std::int64_t start, std::int64_t end,
                          bool enabled = true) {
  return {.tmdbId = tmdb,
          .season = season,
          .episodeNum = episode,
          .introStartSec = start,
          .introEndSec = end,
          .enabled = enabled};
}

class IntroCatalog : public data::test::TempDatabaseTest {
 protected:
  IntroCatalogDao dao{helper, clock};
};

}  // namespace

TEST(IntroCatalogManifest, ReadsMarkersAndDropsUnusableOnes) {
  // Numbers may come as strings, such as "7" and "1399". Of six markers three are kept; the others
  // have tmdb id 0, season 0 and an end that is not a number.
  const auto m = readAs<IntroCatalogManifest>(R"({
    "version": "7", "updated_at": "2024-03-01",
    "markers": [
      {"tmdb_id": "1399", "season": 1, "episode_num": null, "intro_start_sec": 30, "intro_end_sec": 95},
      {"tmdb_id": 1399, "season": 1, "episode_num": "2", "intro_start_sec": 10, "intro_end_sec": 50,
       "enabled": false},
      {"tmdb_id": 1399, "season": 2, "intro_start_sec": 5, "intro_end_sec": 60, "enabled": "false"},
      {"tmdb_id": 0, "season": 1, "intro_end_sec": 60},
      {"tmdb_id": 5, "season": 0, "intro_end_sec": 60},
      {"tmdb_id": 5, "season": 1, "intro_end_sec": "x"}
    ]})");
  EXPECT_EQ(m.version, 7);
  ASSERT_EQ(m.markers.size(), 3u);
  EXPECT_EQ(m.markers[0], marker(1399, 1, std::nullopt, 30, 95));
  // The reader keeps a disabled marker; it is replaceAll that leaves it out.
  EXPECT_EQ(m.markers[1], marker(1399, 1, 2, 10, 50, false));
  EXPECT_TRUE(m.markers[2].enabled);  // only the literal false disables

  EXPECT_EQ(readAs<IntroCatalogManifest>(R"({"markers": null})"), IntroCatalogManifest{});
  // Wrong types here fail the whole read, where a single marker with bad values is merely dropped.
  for (const char* bad : {R"({"markers": {}})", R"({"markers": [1]})", R"({"updated_at": 5})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(readAs<IntroCatalogManifest>(bad), support::json::JsonTypeError);
  }
}

TEST_F(IntroCatalog, WindowsComeFromTheEpisodeThenTheSeason) {
  blockingWait(dao.replaceAll(3, {marker(1399, 1, std::nullopt, 30, 95), marker(1399, 1, 2, 10, 50),
                                  marker(1399, 1, 4, 12, 40, false)}));
  // Written by SQL, since replaceAll does not store disabled markers and lookup must also pass
  // over such a row.
  db()->exec("INSERT INTO cache_intro_markers VALUES (1399, 1, 3, 0, 60, 0, 3, 1)");
  EXPECT_EQ(blockingWait(dao.localVersion()), 3);

  struct Case {
    const char* name;
    IntroLookup episode;
    std::optional<IntroWindow> window;
  };
  // A known duration holds the end 3 seconds before it: 80 turns 95 into 77, while 33 would give
  // 30, the start itself, so no window is left. Without a duration the stored end stands.
  const Case cases[] = {
      {"own row", {.tmdbId = 1399, .season = 1, .episodeNum = 2}, IntroWindow{10, 50}},
      {"season row for an episode without one",
       {.tmdbId = 1399, .season = 1, .episodeNum = 7},
       IntroWindow{30, 95}},
      {"disabled episode row falls back",
       {.tmdbId = 1399, .season = 1, .episodeNum = 3},
       IntroWindow{30, 95}},
      {"disabled marker was never stored",
       {.tmdbId = 1399, .season = 1, .episodeNum = 4},
       IntroWindow{30, 95}},
      {"end limited by the duration",
       {.tmdbId = 1399, .season = 1, .episodeNum = 9, .durationSecs = 80},
       IntroWindow{30, 77}},
      {"too short for a window",
       {.tmdbId = 1399, .season = 1, .episodeNum = 9, .durationSecs = 33},
       std::nullopt},
      {"no episode number: the season's window",
       {.tmdbId = 1399, .season = 1, .episodeNum = 0},
       IntroWindow{30, 95}},
      {"other season", {.tmdbId = 1399, .season = 2, .episodeNum = 1}, std::nullopt},
      {"no tmdb id", {.tmdbId = 0, .season = 1, .episodeNum = 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(blockingWait(dao.lookup(c.episode)), c.window);
  }
}

TEST_F(IntroCatalog, ContainsPositionIsHalfOpenOnWholeSeconds) {
  const IntroWindow w{30, 77};
  EXPECT_TRUE(w.containsPosition(30.0));
  // 76.9 is still inside; rounding it up to 77 would put it out, just as 29.99 must not round up
  // to 30.
  EXPECT_TRUE(w.containsPosition(76.9));
  EXPECT_FALSE(w.containsPosition(77.0));
  EXPECT_FALSE(w.containsPosition(29.99));
}

TEST_F(IntroCatalog, AFailedReplacementKeepsTheOldMarkersAndVersion) {
  blockingWait(dao.replaceAll(2, {marker(10, 1, std::nullopt, 5, 50)}));
  // Both markers are enabled and have the same key, so the replacement fails; the checks below
  // need it undone as a whole, the version with the rows.
  EXPECT_THROW(blockingWait(dao.replaceAll(3, {marker(20, 1, 1, 5, 50), marker(20, 1, 1, 6, 60)})),
               support::sqlite::SqliteError);
  EXPECT_EQ(blockingWait(dao.localVersion()), 2);
  // Episode 1 has no row of its own; the surviving season marker answers.
  EXPECT_EQ(blockingWait(dao.lookup({.tmdbId = 10, .season = 1, .episodeNum = 1})),
            (IntroWindow{5, 50}));
  EXPECT_EQ(tarvio::test::intValue(*db(), "SELECT COUNT(*) FROM cache_intro_markers"), 1);
  // A disabled duplicate is skipped, so it does not clash.
  blockingWait(dao.replaceAll(4, {marker(20, 1, 1, 5, 50), marker(20, 1, 1, 6, 60, false)}));
  EXPECT_EQ(blockingWait(dao.localVersion()), 4);
  EXPECT_EQ(tarvio::test::intValue(*db(), "SELECT synced_at FROM intro_catalog_meta WHERE id = 1"),
            clock.nowMs());
}

TEST_F(IntroCatalog, LocalVersionWithoutAMetaRow) {
  db()->exec("DELETE FROM intro_catalog_meta");
  // With its row gone the version must read as 0, not fail.
  EXPECT_EQ(blockingWait(dao.localVersion()), 0);
}

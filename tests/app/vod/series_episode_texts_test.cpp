/*
 * Pins the exact wording shown for a series episode: remaining time, titles, short labels,
 * durations, watch statuses, percentages, picture choice and the line on the continue banner. The
 * tests feed raw numbers or fixture episodes into the static functions of SeriesEpisodeTexts and
 * compare whole strings, Romanian except for one English check. Two free predicates,
 * episodeFractionInProgress and continueBannerShown, are covered beside them because they decide
 * from the same saved fractions and positions whether progress is shown at all.
 */
#include "vod/series_episode_texts.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/vod/series_episode_fixture.h"

namespace tarvio::vod {
namespace {

// Default construction selects Romanian, and the Romanian texts expected below rely on that
// default.
const ui::AppStrings ro;

// The time left is rounded up to whole minutes: 1500 - 1441 = 59 seconds gives 1 min, while 1500 -
// 1439 = 61 seconds already gives 2 min. A duration of zero or less, or a position at or past the
// end, gives an empty string rather than "0 min".
TEST(SeriesEpisodeTexts, RemainingMinutesRoundUpAndVanishAtTheEnd) {
  struct Case {
    std::int64_t duration;
    std::int64_t position;
    QString text;
  };
  const std::vector<Case> cases{
      {0, 0, {}},
      {0, 300, {}},
      {-5, 0, {}},
      {1500, 1500, {}},
      {1500, 1600, {}},  // past the end
      {1500, 1441, QStringLiteral("1 min rămase")},
      {1500, 0, QStringLiteral("25 min rămase")},
      {1500, -60, QStringLiteral("25 min rămase")},  // clamped to the duration
      {1500, 1439, QStringLiteral("2 min rămase")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SeriesEpisodeTexts::remainingMinutes(ro, c.duration, c.position), c.text)
        << c.duration << " " << c.position;
  }
  // The language comes from the strings object passed in, so the same 1500 seconds read
  // differently without any global setting being switched.
  EXPECT_EQ(
      SeriesEpisodeTexts::remainingMinutes(ui::AppStrings(data::AppUiLanguage::english), 1500, 0),
      QStringLiteral("25 min left"));
}

TEST(SeriesEpisodeTexts, LabelsTitlesAndDurations) {
  auto untitled = test::episodeOf(1, 7);
  // Cleared by hand so that the numbered fallback is tested whatever title the fixture fills in.
  untitled.title.clear();
  EXPECT_EQ(SeriesEpisodeTexts::title(ro, untitled), QStringLiteral("Episod 7"));
  EXPECT_EQ(SeriesEpisodeTexts::title(ro, test::episodeOf(1, 7, "Pilot")), QStringLiteral("Pilot"));
  // The number is padded to at least two digits but not cut, so 120 keeps all three.
  EXPECT_EQ(SeriesEpisodeTexts::shortLabel(test::episodeOf(1, 1)), QStringLiteral("E01"));
  EXPECT_EQ(SeriesEpisodeTexts::shortLabel(test::episodeOf(1, 120)), QStringLiteral("E120"));

  struct Case {
    std::string text;
    std::int64_t seconds;
    QString shown;
  };
  // A stored duration text is shown as it stands and wins over the seconds. Without it the seconds
  // are cut down to whole minutes, unlike the remaining time: 2530 / 60 gives 42 and 89 / 60 gives
  // 1. One second still shows "0 min", but zero seconds means unknown and shows nothing.
  const std::vector<Case> durations{
      {"00:42:10", 2530, QStringLiteral("00:42:10")},
      {"", 2530, QStringLiteral("42 min")},
      {"", 89, QStringLiteral("1 min")},
      {"", 1, QStringLiteral("0 min")},
      {"", 0, {}},
  };
  for (const auto& c : durations) {
    auto episode = test::episodeOf(1, 1);
    episode.duration = c.text;
    episode.durationSecs = c.seconds;
    EXPECT_EQ(SeriesEpisodeTexts::duration(ro, episode), c.shown) << c.seconds;
  }
  EXPECT_EQ(SeriesEpisodeTexts::status(ro, TvEpisodeWatchStatus::nou), QStringLiteral("NOU"));
  EXPECT_EQ(SeriesEpisodeTexts::status(ro, TvEpisodeWatchStatus::inCurs),
            QStringLiteral("ÎN CURS"));
  EXPECT_EQ(SeriesEpisodeTexts::status(ro, TvEpisodeWatchStatus::vazut), QStringLiteral("VĂZUT"));
}

TEST(SeriesEpisodeTexts, ProgressShowsOnlyStrictlyBetweenZeroAndFinished) {
  struct Case {
    double fraction;
    bool inProgress;
  };
  // Both ends are exclusive: 0 is not started and 0.95 already counts as finished, so 0.949 is the
  // last value here that still shows progress.
  const std::vector<Case> cases{{0, false},    {0.001, true}, {0.5, true},  {0.949, true},
                                {0.95, false}, {1.0, false},  {-0.2, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(episodeFractionInProgress(c.fraction), c.inProgress) << c.fraction;
  }
  // Rounds to the nearest whole percent, 50.5 going up to 51, and caps fractions above 1 at 100.
  EXPECT_EQ(SeriesEpisodeTexts::percent(0.505), 51);
  EXPECT_EQ(SeriesEpisodeTexts::percent(1.7), 100);
}

TEST(SeriesEpisodeTexts, TheListRowsPictureFallsBackToTheCovers) {
  struct Case {
    std::string still;
    QString seasonCover;
    QString seriesCover;
    QString picture;
  };
  // The order is the episode's still, then the season cover, then the series cover, then nothing.
  // The still is trimmed before it is tested, so a string of spaces counts as missing and falls
  // through, and the padded address comes back without its spaces.
  const std::vector<Case> cases{
      {" http://127.0.0.1/s.png ", "http://c/season.png", "http://c/series.png",
       QStringLiteral("http://127.0.0.1/s.png")},
      {"   ", "http://c/season.png", "http://c/series.png", QStringLiteral("http://c/season.png")},
      {"", "", "http://c/series.png", QStringLiteral("http://c/series.png")},
      {"", "", "", {}},
  };
  for (const auto& c : cases) {
    const auto episode = test::episodeOf(1, 2, "", c.still);
    EXPECT_EQ(SeriesEpisodeTexts::listPicture(episode, c.seasonCover, c.seriesCover), c.picture)
        << c.still;
  }
}

}  // namespace
}  // namespace tarvio::vod

namespace tarvio::vod {
namespace {

TEST(SeriesEpisodeTexts, TheContinueBannerShowsAnEpisodeUnderWay) {
  // The entry stands at 1800 of 3000 seconds, so 1200 seconds or 20 minutes remain. The season and
  // episode numbers are set on the entry because the S02E05 label is read from there.
  auto entry = test::progressOf(205, 1800, 0.6, 3000);
  entry.seasonNumber = 2;
  entry.episodeNumber = 5;
  EXPECT_TRUE(continueBannerShown(entry));
  EXPECT_EQ(SeriesEpisodeTexts::continueLine(ro, entry),
            QStringLiteral("S02E05 · 60% · 20 min rămase"));
  // Without a duration no remaining time can be worked out, so that part goes together with its
  // separator and the line ends at the percentage.
  entry.durationSecs = 0;
  EXPECT_EQ(SeriesEpisodeTexts::continueLine(ro, entry), QStringLiteral("S02E05 · 60%"));
  entry.progressPct = 0.125;  // halves away from zero
  EXPECT_EQ(SeriesEpisodeTexts::continueLine(ro, entry), QStringLiteral("S02E05 · 13%"));

  struct Case {
    std::int64_t position;
    double fraction;
    bool shown;
  };
  // The banner needs a position above zero and a fraction below 0.95. A fraction of 0 is accepted
  // here, although episodeFractionInProgress rejects it, and a NaN fraction hides the banner.
  for (const auto& c : std::vector<Case>{{1800, 0.6, true},
                                         {1800, 0.0, true},
                                         {1800, 0.95, false},
                                         {0, 0.6, false},
                                         {1800, std::nan(""), false}}) {
    EXPECT_EQ(continueBannerShown(test::progressOf(1, c.position, c.fraction)), c.shown)
        << c.position << " / " << c.fraction;
  }
}

TEST(SeriesEpisodeTexts, TheNarrowRowsTitleAndSavedPlace) {
  EXPECT_EQ(SeriesEpisodeTexts::rowTitle(test::episodeOf(1, 7, "Pilot")),
            QStringLiteral("S01E07 — Pilot"));
  auto untitled = test::episodeOf(2, 3);
  // A title made only of spaces counts as none, so the code stands alone without a dangling dash.
  untitled.title = "  ";
  EXPECT_EQ(SeriesEpisodeTexts::rowTitle(untitled), QStringLiteral("S02E03"));
  struct Case {
    std::int64_t seconds;
    QString text;
  };
  // No hours: the minutes go on past 59.
  for (const auto& c : std::vector<Case>{{3725, QStringLiteral("62:05")},
                                         {59, QStringLiteral("00:59")},
                                         {600, QStringLiteral("10:00")},
                                         {0, QStringLiteral("00:00")},
                                         {-4, QStringLiteral("00:00")}}) {
    // Both parts are padded to two digits: 3725 = 62 * 60 + 5 gives 62:05. A negative time is
    // shown as zero.
    EXPECT_EQ(SeriesEpisodeTexts::minutesSeconds(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace tarvio::vod

/*
 * Checks how events, leagues and table rows are read from JSON and what they derive from their
 * fields. Literal JSON goes through readAs, and the tests probe fallback keys, trimming, numbers
 * read as text, and which wrong kinds fail a record and which leave a field absent. The status and
 * minute tests skip the parsing and set the fields directly. Timestamps are read under several
 * pinned time zones, to separate fixed instants from local times.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/data/records/record_test_util.h"
#include "sports/sports_event.h"
#include "sports/sports_league.h"
#include "sports/sports_standing_row.h"
#include "sports_test_support.h"
#include "support/json/json_error.h"

using namespace tarvio::sports;
using tarvio::data::test::readAs;
using tarvio::sports::test::ScopedTimeZone;
using tarvio::support::json::JsonTypeError;

namespace {

// A null leaves the status absent, so the tables can cover a missing status as well as a given
// one.
SportsEvent withStatus(const char* status) {
  SportsEvent event;
  if (status) event.status = status;
  return event;
}

}  // namespace

TEST(SportsRecords, EventWithOnlyANumericIdTakesEveryDefault) {
  const auto event = readAs<SportsEvent>(R"({"idEvent": 12345})");
  // The whole record is compared, so a field that took an unexpected default would show up without
  // being named here.
  SportsEvent expected;
  expected.id = "12345";
  EXPECT_EQ(event, expected);
}

TEST(SportsRecords, EventTextRulesTrimFallBackAndReadValuesAsText) {
  // The rules differ by field. Picture addresses are trimmed and count as absent when blank, while
  // the status and the venue keep their spaces. Ids, the round number and scores may be numbers
  // and become text.
  const auto event = readAs<SportsEvent>(R"({
    "idEvent": "77", "idLeague": 4328, "strLeagueBadge": "   ",
    "strThumb": "  http://127.0.0.1/t.png \t", "dateEventLocal": null, "dateEvent": "2026-06-11",
    "strTimeLocal": "", "strTime": "19:00:00", "strStatus": " FT ", "strRound": "",
    "intRound": 7, "intHomeScore": " ", "intAwayScore": 3, "strVenue": " Arena "})");
  EXPECT_EQ(event.leagueId, "4328");
  EXPECT_EQ(event.leagueBadge, std::nullopt);
  EXPECT_EQ(event.thumb, "http://127.0.0.1/t.png");
  EXPECT_EQ(event.date, "2026-06-11");  // null under the first key reads the second
  EXPECT_EQ(event.time, "");            // an empty text under the first key wins
  EXPECT_EQ(event.status, " FT ");      // raw text, untrimmed
  EXPECT_EQ(event.venue, " Arena ");
  // An empty strRound does pass on to intRound, unlike the empty local time above, which hides the
  // second key.
  EXPECT_EQ(event.roundLabel, "7");
  // A blank score counts as missing, and hasScore() needs both sides, so the away score of 3 is
  // not enough.
  EXPECT_EQ(event.homeScore, std::nullopt);
  EXPECT_EQ(event.awayScore, "3");
  EXPECT_FALSE(event.hasScore());
}

TEST(SportsRecords, ScoresOfAnyKindCount) {
  const auto event = readAs<SportsEvent>(R"({"intHomeScore": 0, "intAwayScore": "2"})");
  // A home score of 0 is a real score and must not be taken for a missing one.
  EXPECT_TRUE(event.hasScore());
  EXPECT_EQ(event.homeScore, "0");
  EXPECT_EQ(event.awayScore, "2");
}

TEST(SportsRecords, WrongKindUnderATextKeyFailsTheRecord) {
  // These keys accept only text: a number, a boolean or a list under any of them fails the whole
  // record instead of leaving the field absent.
  const char* cases[] = {
      R"({"strEvent": 5})",     R"({"strLeague": true})", R"({"strStatus": 90})",
      R"({"strHomeTeam": []})", R"({"strThumb": 1})",     R"({"dateEventLocal": 20260611})",
      R"({"strRound": 3})",
  };
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    EXPECT_THROW(readAs<SportsEvent>(json), JsonTypeError);
  }
  EXPECT_THROW(readAs<SportsLeague>(R"({"strBadge": 1})"), JsonTypeError);
  EXPECT_THROW(readAs<SportsStandingRow>(R"({"strTeam": 1})"), JsonTypeError);
  // Keys read as values accept any kind.
  EXPECT_NO_THROW(readAs<SportsEvent>(R"({"idEvent": [1], "idLeague": true})"));
}

TEST(SportsRecords, LiveFinishedAndPostponedStatuses) {
  struct Case {
    const char* status;
    bool live;
    bool finished;
    bool postponed;
  };
  // At most one of the three flags is set in a row, and none for "NS" or an absent status. A
  // minute counts as live only with its apostrophe, so "90'" is live and "45" is not. Case is
  // ignored, as "aet" and "MATCH finished" show.
  const Case cases[] = {
      {"HT", true, false, false},
      {"2H", true, false, false},
      {"1H", true, false, false},
      {"Live", true, false, false},
      {"In Play - LIVE", true, false, false},
      {"90'", true, false, false},
      {"90' + 3 added", true, false, false},
      {"45", false, false, false},
      {"FT", false, true, false},
      {"aet", false, true, false},
      {"Pen", false, true, false},
      {"MATCH finished", false, true, false},
      {"Postponed", false, false, true},
      {"PST", false, false, true},
      {"Delayed", false, false, true},
      {"Cancelled", false, false, true},
      {"Abandoned", false, false, true},
      {"NS", false, false, false},
      {nullptr, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status ? c.status : "(absent)");
    const auto event = withStatus(c.status);
    EXPECT_EQ(event.isLive(), c.live);
    EXPECT_EQ(event.isFinished(), c.finished);
    EXPECT_EQ(event.isPostponed(), c.postponed);
  }
}

TEST(SportsRecords, MinuteLabel) {
  struct Case {
    const char* progress;
    const char* status;
    std::optional<std::string> label;
  };
  // The progress comes first unless it is absent or blank, and an apostrophe it already has is not
  // doubled. The status is used only when it holds a minute with an apostrophe: "45+2'" gives the
  // 45 before the plus, and "1234'" is cut to its first three digits.
  const Case cases[] = {
      {"67", "2H", "67'"},           {" 67' ", nullptr, "67'"},
      {"  ", "45+2'", "45'"},        {nullptr, "45+2'", "45'"},
      {nullptr, "1234'", "123'"},    {nullptr, "45", std::nullopt},
      {nullptr, "HT", std::nullopt}, {nullptr, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.progress ? c.progress : "-") + "/" + (c.status ? c.status : "-"));
    SportsEvent event = withStatus(c.status);
    if (c.progress) event.progress = c.progress;
    EXPECT_EQ(event.minuteLabel(), c.label);
  }
}

TEST(SportsRecords, TimestampsWithAZoneAreInstantsAndWithoutOneLocal) {
  for (const char* zone : tarvio::sports::test::kZones) {
    SCOPED_TRACE(zone);
    ScopedTimeZone pinned(zone);
    // All three texts name the same instant: 22:00 at +03:00 and 21:00 at +0200 are both 19:00
    // UTC. The result therefore has to be equal in every zone of the loop.
    const auto zulu = readAs<SportsEvent>(R"({"strTimestamp": "2026-06-11T19:00:00Z"})");
    const auto offset = readAs<SportsEvent>(R"({"strTimestamp": "2026-06-11T22:00:00+03:00"})");
    const auto compact = readAs<SportsEvent>(R"({"strTimestamp": "2026-06-11 21:00:00+0200"})");
    ASSERT_TRUE(zulu.timestamp && offset.timestamp && compact.timestamp);
    EXPECT_EQ(*zulu.timestamp, 1781204400000);
    EXPECT_EQ(*offset.timestamp, 1781204400000);
    EXPECT_EQ(*compact.timestamp, 1781204400000);

    // Without an offset the text is read in the pinned zone, so the expected value changes with
    // the loop; the fraction adds 250 ms.
    const auto local = readAs<SportsEvent>(R"({"strTimestamp": "2026-06-11T19:00:00.250"})");
    ASSERT_TRUE(local.timestamp);
    EXPECT_EQ(*local.timestamp, tarvio::sports::test::localMs(2026, 6, 11, 19) + 250);

    // None of these may throw. A number here only leaves the timestamp absent, while under the
    // text keys above it fails the record. A month of 13 and a zone given by name are not accepted
    // either.
    const char* none[] = {R"({"strTimestamp": "tomorrow"})",
                          R"({"strTimestamp": ""})",
                          R"({"strTimestamp": "2026-13-01T10:00:00"})",
                          R"({"strTimestamp": "2026-06-11T19:00:00 GMT"})",
                          R"({"strTimestamp": 1781204400})",
                          R"({"strTimestamp": null})"};
    for (const char* json : none) {
      SCOPED_TRACE(json);
      EXPECT_EQ(readAs<SportsEvent>(json).timestamp, std::nullopt);
    }
  }
}

TEST(SportsRecords, LeagueReadsFallbackKeysAndHeroImage) {
  const auto byShortKeys = readAs<SportsLeague>(R"({"id": 4328, "name": "Premier League"})");
  EXPECT_EQ(byShortKeys, (SportsLeague{.id = "4328", .name = "Premier League"}));

  // When both ids are present, idLeague wins over id. The null badge passes on to the second badge
  // key, whose text is trimmed.
  const auto league = readAs<SportsLeague>(R"({
    "idLeague": "4480", "id": "1", "strLeague": "UEFA", "strBadge": null,
    "strLeagueBadge": " b.png ", "strPoster": "  ", "strBanner": " banner.png",
    "strCurrentSeason": "2025-2026"})");
  EXPECT_EQ(league.id, "4480");
  EXPECT_EQ(league.name, "UEFA");
  EXPECT_EQ(league.badge, "b.png");
  EXPECT_EQ(league.poster, std::nullopt);
  // The poster was blank and so counts as absent, which leaves the banner as the hero image.
  EXPECT_EQ(league.heroImage(), "banner.png");
  EXPECT_EQ(league.currentSeason, "2025-2026");
  EXPECT_EQ(SportsLeague{}.heroImage(), std::nullopt);
}

TEST(SportsRecords, StandingRowIntegerReadingAndGoalDifference) {
  // Whole numbers may come as text, even with spaces around them, so " 41 " reads as 41. A word, a
  // boolean or a number written with a fraction leaves the field absent without failing the
  // record.
  const auto row = readAs<SportsStandingRow>(R"({
    "intRank": "3", "strTeam": "Arsenal", "idTeam": 133604, "strTeamBadge": "a.png",
    "intPlayed": "20", "intWin": 3.0, "intDraw": "two", "intLoss": true,
    "intGoalsFor": 10, "intGoalsAgainst": "10", "intPoints": " 41 "})");
  EXPECT_EQ(row.rank, 3);
  EXPECT_EQ(row.teamId, "133604");
  EXPECT_EQ(row.badge, "a.png");
  EXPECT_EQ(row.played, 20);
  EXPECT_EQ(row.win, std::nullopt);  // a fraction is no integer
  EXPECT_EQ(row.draw, std::nullopt);
  EXPECT_EQ(row.loss, std::nullopt);
  EXPECT_EQ(row.points, 41);
  // The goals are 10 as a number and 10 as text, and their difference of zero still carries a plus
  // sign.
  EXPECT_EQ(row.goalDifferenceLabel(), "+0");

  // The rank has no absent state here: text that is no number gives 0.
  EXPECT_EQ(readAs<SportsStandingRow>(R"({"intRank": "first"})").rank, 0);
  // With only one side known there is no difference to show, so the label is a dash and the
  // missing side is not taken as 0.
  EXPECT_EQ(readAs<SportsStandingRow>(R"({"intGoalsFor": 10})").goalDifferenceLabel(), "—");
  EXPECT_EQ(readAs<SportsStandingRow>(R"({"intGoalsFor": 4, "intGoalsAgainst": 9})")
                .goalDifferenceLabel(),
            "-5");
  EXPECT_EQ(readAs<SportsStandingRow>(R"({"intGoalsFor": 9, "intGoalsAgainst": 4})")
                .goalDifferenceLabel(),
            "+5");
}

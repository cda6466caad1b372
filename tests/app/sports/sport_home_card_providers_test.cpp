/*
 * Checks which live match the home card previews and how many running World Cup matches it counts,
 * from a seeded sports cache. The scoring helpers are called directly on hand-built events, with
 * no container. The provider tests write rows through a seeder, then settle a provider and look at
 * its value or error. Clock and seeding time together decide whether a row is stale, so the tests
 * age data by moving either one.
 */
#include "sports/sport_home_card_providers.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "frame/sports/sport_home_providers.h"
#include "sports_hub_container.h"

using namespace tarvio::sports;
using tarvio::frame::SportHomeLivePreview;
using tarvio::frame::sportHomeLivePreviewProvider;
using tarvio::frame::sportHomeWorldCupLiveProvider;
using tarvio::sports::test::localMs;
using tarvio::sports::test::SportsHubContainer;
using tarvio::test_panel::CatalogueSize;
using tarvio::test_panel::SportsHubSeeder;

namespace {

// The league doubles as the id. Designated initialisers run in written order, so id copies the
// string before league moves it away.
SportsEvent live(std::string league, bool score, bool minute) {
  SportsEvent e{.id = league, .league = std::move(league), .status = std::string("2H")};
  if (score) {
    e.homeScore = "1";
    e.awayScore = "0";
  }
  if (minute) e.progress = "45";
  return e;
}

// Leaves out both scores and the minute; a test that needs them adds the keys to the returned
// object, as the basketball row does.
QJsonObject eventRow(const char* id, const char* sport, const char* league, const char* leagueId,
                     const char* home, const char* away, const char* status) {
  return {{"idEvent", id},        {"strEvent", QString("%1 vs %2").arg(home, away)},
          {"strSport", sport},    {"strLeague", league},
          {"idLeague", leagueId}, {"strHomeTeam", home},
          {"strAwayTeam", away},  {"strStatus", status}};
}

class SportHomeCardProvidersTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  SportHomeCardProvidersTest()
      : SportsHubContainer(
            CatalogueSize{.liveCategories = 1, .channelsPerCategory = 2, .sportLineUp = true}) {}
  void SetUp() override { make(sportHomeCardOverrides()); }
  int openCount() { return c->read(sportsHubDatabaseHelperProvider)->openCount(); }
  std::optional<SportHomeLivePreview> preview() {
    std::optional<SportHomeLivePreview> out;
    // Has to be EXPECT: a failing ASSERT returns without a value, which does not compile in a
    // method that returns one.
    EXPECT_TRUE(settle(sportHomeLivePreviewProvider, &out));
    return out;
  }
};

}  // namespace

TEST(SportHomeFeaturedScore, ScoreMinuteAndLeagueWords) {
  struct Case {
    const char* league;
    bool score;
    bool minute;
    int expected;
  };
  // A score adds 20, a minute 10, Superliga or Liga 1 15, and a World Cup or Champions name 12: 20
  // + 10 + 15 = 45, and 20 + 12 = 32. The fifth row carries both big names yet gets 12 once, and
  // the "liga" in Bundesliga earns nothing.
  for (const Case& k :
       {Case{"SuperLiga", true, true, 45}, Case{"UEFA Champions League", true, false, 32},
        Case{"Liga 1", false, true, 25}, Case{"Bundesliga", false, false, 0},
        Case{"FIFA World Cup Champions Cup", false, false, 12},
        Case{"World Cup", true, false, 32}}) {
    SCOPED_TRACE(k.league);
    EXPECT_EQ(_featuredLiveScore(live(k.league, k.score, k.minute)), k.expected);
  }
  // 32 against 45: the second wins, so being first in the list does not decide. An empty list
  // gives no match.
  const auto featured = _pickFeaturedLive(
      {live("UEFA Champions League", true, false), live("Superliga", true, true)});
  ASSERT_TRUE(featured.has_value());
  EXPECT_EQ(featured->league, "Superliga");
  EXPECT_FALSE(_pickFeaturedLive({}).has_value());
}

TEST_F(SportHomeCardProvidersTest, TheSuperligaMatchOnDigiSportEvenFromStaleScores) {
  seeder().seedHub(atMs);
  EXPECT_FALSE(preview().has_value()) << "no account";
  ASSERT_TRUE(signInWithGuide());
  // The live scores' row is a minute old at most; ten minutes later it is stale and still read.
  clock.advance(10 * SportsHubSeeder::kMinute);
  const auto shown = preview();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->homeTeam, "FCSB");
  EXPECT_EQ(shown->awayTeam, "CFR Cluj");
  EXPECT_EQ(shown->minuteLabel, std::optional<QString>("67'"));
  EXPECT_TRUE(shown->channelName.startsWith("Digi Sport 1")) << shown->channelName.toStdString();
}

TEST_F(SportHomeCardProvidersTest, OnlyTheFeaturedMatchIsTriedForAChannel) {
  // The featured match (score and minute: 30) is a basketball game no channel or guide names;
  // the weaker Superliga match (15) is on air on Digi Sport, and is not tried.
  QJsonObject basketball =
      eventRow("7001", "Basketball", "Euroleague", "5001", "Tenerife", "Hapoel", "2H");
  basketball["intHomeScore"] = 71;
  basketball["intAwayScore"] = 64;
  basketball["strProgress"] = "31";
  seeder().put("live_scores",
               QJsonArray{basketball, eventRow("2001", "Soccer", "Superliga", "4691", "FCSB",
                                               "CFR Cluj", "2H")},
               atMs, SportsHubSeeder::kMinute);
  ASSERT_TRUE(signInWithGuide());
  const auto shown = preview();
  // The message is built only on failure, when there is a value to read, so the passing path does
  // not dereference the empty optional.
  EXPECT_FALSE(shown.has_value()) << shown->channelName.toStdString();
}

TEST_F(SportHomeCardProvidersTest, ABrokenCacheIsAnErrorOfBothProviders) {
  seeder().put("live_scores", "[{\"idEvent\": ", atMs, SportsHubSeeder::kMinute);
  ASSERT_TRUE(signInWithGuide());
  for (const bool preview : {true, false}) {
    SCOPED_TRACE(preview ? "preview" : "world cup");
    bool failed = false;
    // Generic because the two providers hold different types. An ASSERT that fails in here leaves
    // just the lambda; failed then stays false and the EXPECT after the call reports this pass
    // too.
    const auto check = [&](const auto& provider) {
      auto subscription = c->listen(provider, [](const auto&, const auto&) {});
      ASSERT_TRUE(tarvio::frame::test::FrameFixture::waitFor(
          [&] { return !c->read(provider).isLoading(); }));
      failed = c->read(provider).hasError();
    };
    if (preview) {
      check(sportHomeLivePreviewProvider);
    } else {
      check(sportHomeWorldCupLiveProvider);
    }
    EXPECT_TRUE(failed);
  }
}

TEST_F(SportHomeCardProvidersTest, TheWorldCupCountReadsTheCacheOnlyInTheWindow) {
  // Written two hours before the clock's time with a life of one minute, so the row is long stale.
  // Of its three matches one is finished and one is in another league, which leaves 8001.
  seeder().put(
      "live_scores",
      QJsonArray{eventRow("8001", "Soccer", "FIFA World Cup", "4429", "Brazil", "Japan", "1H"),
                 eventRow("8002", "Soccer", "FIFA World Cup", "4429", "Spain", "Peru", "FT"),
                 eventRow("2001", "Soccer", "Superliga", "4691", "FCSB", "CFR Cluj", "2H")},
      atMs - 2 * SportsHubSeeder::kHour, SportsHubSeeder::kMinute);
  int count = -1;
  ASSERT_TRUE(settle(sportHomeWorldCupLiveProvider, &count));
  EXPECT_EQ(count, 1) << "the running World Cup match, from a stale row";
  EXPECT_EQ(openCount(), 1);

  auto outside = std::make_unique<SportsHubContainer>();
  outside->clock.set(localMs(2026, 9, 12, 20));
  outside->make(sportHomeCardOverrides());
  SportsHubSeeder(outside->fixture.dir.path()).seedHub(outside->clock.nowMs());
  count = -1;
  ASSERT_TRUE(outside->settle(sportHomeWorldCupLiveProvider, &count));
  EXPECT_EQ(count, 0);
  // This cache is seeded as well, so 0 opens shows that the date is checked before the database is
  // touched.
  EXPECT_EQ(outside->c->read(sportsHubDatabaseHelperProvider)->openCount(), 0);
}

/*
 * Runs the sports hub's providers in a container and checks what they give as the session, the
 * selected tab and the refresh counters change. SetUp makes the container for each test; most
 * tests then seed the cache, activate a session and settle a provider to get its finished value. A
 * tab's data is read only while a session is active and that tab is selected, and a raised refresh
 * nonce turns the next run into a forced load that bypasses the cache. The open count and the
 * captured log show whether the cache was touched.
 */
#include "sports/sports_hub_providers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFileInfo>

#include "sports/sport_hub_iptv_providers.h"
#include "sports/sports_featured_competitions.h"
#include "sports_hub_container.h"
#include "support/log_capture.h"

using namespace tarvio::sports;
using tarvio::frame::SportsHubTab;
using tarvio::sports::test::SportsHubContainer;

namespace {

// The seeded live scores on the live tab in the World Cup window: the four running matches and
// the finished World Cup one.
constexpr std::size_t kLiveInWindow = 5;

class SportsHubProvidersTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  void SetUp() override { make(); }

  // Uses EXPECT because the ASSERT macros need a function returning void. When settling fails the
  // test is marked as failed, and the caller still gets whatever is in out.
  std::vector<SportsEvent> liveNow() {
    std::vector<SportsEvent> out;
    EXPECT_TRUE(settle(sportsLiveNowProvider, &out));
    return out;
  }
  // Counts through the container's own database helper, so the seeder's writes do not show up here
  // and 0 means that no provider opened the cache.
  int openCount() { return c->read(sportsHubDatabaseHelperProvider)->openCount(); }
};

// Adds each comparison as 0 or 1, so a line that holds the part twice still counts once.
int linesWith(const tarvio::test::LogCapture& log, const std::string& part) {
  int n = 0;
  for (const auto& line : log.lines()) n += line.find(part) != std::string::npos;
  return n;
}

}  // namespace

TEST_F(SportsHubProvidersTest, TheHubOpensOnLiveNowWithThePremierLeagueTable) {
  EXPECT_TRUE(c->read(sportsHubEnabledProvider));
  EXPECT_FALSE(c->read(sportsHubSessionActiveProvider));
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::liveNow);
  EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), "4328");
  EXPECT_FALSE(c->read(sportHubMatchCenterProvider).has_value());
  EXPECT_FALSE(c->read(sportHubRestoreRequestProvider).has_value());
  EXPECT_EQ(c->read(sportsHubRepositoryProvider), nullptr);
  // sports_hub.db lives beside the application database.
  EXPECT_EQ(QFileInfo(c->read(sportsHubDatabaseHelperProvider)->path()).absolutePath(),
            QFileInfo(fixture.dir.path()).absoluteFilePath());
}

TEST_F(SportsHubProvidersTest, WithTheHubClosedEveryTabIsIdleAndTheCacheStaysShut) {
  seeder().seedHub(atMs);
  for (const SportsHubTab tab : {SportsHubTab::liveNow, SportsHubTab::programToday,
                                 SportsHubTab::competitions, SportsHubTab::standings}) {
    SCOPED_TRACE(std::string(tarvio::frame::sportsHubTabName(tab)));
    c->notifier(sportsHubTabProvider).set(tab);
    // The dummy event, like the dummy row further down, makes an empty vector afterwards mean that
    // settle stored the idle value and did not just leave the target alone.
    std::vector<SportsEvent> events{SportsEvent{.id = "x"}};
    ASSERT_TRUE(settle(sportsLiveNowProvider, &events));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(settle(sportsProgramTodayProvider, &events));
    EXPECT_TRUE(events.empty());
    std::vector<SportsLeague> competitions;
    ASSERT_TRUE(settle(sportsFeaturedCompetitionsProvider, &competitions));
    // Competitions are the one tab whose idle value is not empty: the built-in list needs no
    // cache.
    EXPECT_EQ(competitions, SportsFeaturedCompetitions::featured());
    std::vector<SportsStandingRow> rows{SportsStandingRow{}};
    ASSERT_TRUE(settle(sportsStandingsProvider, &rows));
    EXPECT_TRUE(rows.empty());
  }
  EXPECT_EQ(openCount(), 0);
}

TEST_F(SportsHubProvidersTest, ARepositoryPerSessionAndNoneOutside) {
  activateSportsHubSession(*c);
  const auto first = c->read(sportsHubRepositoryProvider);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(c->read(sportsHubRepositoryProvider), first);
  deactivateSportsHubSession(*c);
  EXPECT_EQ(c->read(sportsHubRepositoryProvider), nullptr);
  activateSportsHubSession(*c);
  const auto second = c->read(sportsHubRepositoryProvider);
  ASSERT_NE(second, nullptr);
  // A repository is bound to its session: ending the session drops it and the next activation
  // builds another, so a pointer kept from an earlier session is not the current one.
  EXPECT_NE(second, first);
}

TEST_F(SportsHubProvidersTest, EntriesReadTheCacheAndARefreshForcesOneLoad) {
  seeder().seedHub(atMs);
  activateSportsHubSession(*c);
  EXPECT_EQ(liveNow().size(), kLiveInWindow) << "a plain entry answers from the cache";
  // Two refreshes before the provider runs again (nobody watches it meanwhile).
  refreshSportsHubTab(*c, SportsHubTab::liveNow);
  refreshSportsHubTab(*c, SportsHubTab::liveNow);
  EXPECT_EQ(c->read(sportsLiveRefreshNonceProvider), 2);
  // Capturing starts after the plain entry above, whose cache lines would otherwise spoil the
  // count of 0 below.
  tarvio::test::LogCapture log("SportHub");
  EXPECT_TRUE(liveNow().empty()) << "a forced load reads nothing";
  // One forced run uses up both refreshes, taking the nonce from 2 to 0. If it stayed raised, the
  // next plain entry would be forced as well.
  EXPECT_EQ(c->read(sportsLiveRefreshNonceProvider), 0);
  EXPECT_EQ(linesWith(log, "[SPORT_HUB_CACHE"), 0);
  // The next plain entry reads the cache again.
  onSportsHubTabEntered(*c, SportsHubTab::liveNow);
  EXPECT_EQ(liveNow().size(), kLiveInWindow);
  EXPECT_EQ(c->read(sportsLiveRefreshNonceProvider), 0);
}

TEST_F(SportsHubProvidersTest, ARefreshRaisesOnlyItsTabsNonce) {
  activateSportsHubSession(*c);
  refreshSportsHubTab(*c, SportsHubTab::programToday);
  refreshSportsHubTab(*c, SportsHubTab::standings);
  refreshSportsHubTab(*c, SportsHubTab::standings);
  // No tab provider is settled in this test, so nothing uses up the nonces and the raw counts can
  // be compared.
  EXPECT_EQ(c->read(sportsLiveRefreshNonceProvider), 0);
  EXPECT_EQ(c->read(sportsProgramRefreshNonceProvider), 1);
  EXPECT_EQ(c->read(sportsCompetitionsRefreshNonceProvider), 0);
  EXPECT_EQ(c->read(sportsStandingsRefreshNonceProvider), 2);
}

TEST_F(SportsHubProvidersTest, TheWorldCupTableIsReadForItsSeason) {
  seeder().seedHub(atMs);
  activateSportsHubSession(*c);
  tarvio::test::LogCapture log("SportHub");
  // One call both selects the league and switches to the standings tab; the standings provider
  // reads only when both are in place.
  openStandingsForLeague(*c, "4429");
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::standings);
  EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), "4429");
  EXPECT_EQ(linesWith(log, "competitions"), 1);
  std::vector<SportsStandingRow> rows;
  ASSERT_TRUE(settle(sportsStandingsProvider, &rows));
  EXPECT_FALSE(rows.empty()) << "the table stored under 4429:2026";
  // Another league reads its own table without a season.
  openStandingsForLeague(*c, "4331");
  ASSERT_TRUE(settle(sportsStandingsProvider, &rows));
  // The vector still held the World Cup rows, so exactly 18 also shows that settle replaces its
  // target and does not append to it.
  EXPECT_EQ(rows.size(), 18u);
}

TEST_F(SportsHubProvidersTest, ASecondDeactivationWritesNothing) {
  tarvio::test::LogCapture log("SportHub");
  deactivateSportsHubSession(*c);
  EXPECT_TRUE(log.lines().empty()) << "nothing to end";
  activateSportsHubSession(*c);
  EXPECT_TRUE(c->read(sportsHubSessionActiveProvider));
  deactivateSportsHubSession(*c);
  EXPECT_FALSE(c->read(sportsHubSessionActiveProvider));
  const auto written = log.lines().size();
  // More than one line is expected because the pair of activation and deactivation was logged; the
  // count is then the mark that the repeated call must not move.
  EXPECT_GT(written, 1u);
  deactivateSportsHubSession(*c);
  EXPECT_EQ(log.lines().size(), written);
}

TEST_F(SportsHubProvidersTest, AnInvalidationDuringAReadDropsItsResult) {
  seeder().seedHub(atMs);
  activateSportsHubSession(*c);
  int published = 0;
  // Listening starts the first read and makes the provider run again by itself after an
  // invalidation. Loading states are left out of the count, even if they carry an earlier value.
  auto subscription = c->listen(sportsLiveNowProvider, [&](const auto&, const auto& next) {
    published += !next.isLoading() && next.hasValue();
  });
  ASSERT_TRUE(c->read(sportsLiveNowProvider).isLoading()) << "the first open runs off the loop";
  onSportsHubTabEntered(*c, SportsHubTab::liveNow);
  ASSERT_TRUE(tarvio::frame::test::FrameFixture::waitFor(
      [&] { return !c->read(sportsLiveNowProvider).isLoading(); }));
  // The extra 100 ms give the outdated first read time to finish late; without them a wrongly
  // published second result could arrive after the check.
  tarvio::frame::test::FrameFixture::spin(100);
  EXPECT_EQ(published, 1) << "only the read after the invalidation is published";
  EXPECT_EQ(c->read(sportsLiveNowProvider).value()->size(), kLiveInWindow);
}

TEST_F(SportsHubProvidersTest, ATabSwitchIdlesTheOldTabAndAMatchCenterOpensAndCloses) {
  seeder().seedHub(atMs);
  activateSportsHubSession(*c);
  auto subscription = c->listen(sportsLiveNowProvider, [](const auto&, const auto&) {});
  ASSERT_EQ(liveNow().size(), kLiveInWindow);
  c->notifier(sportsHubTabProvider).set(SportsHubTab::programToday);
  // The session is still active here, so the empty list comes from the tab switch alone.
  EXPECT_TRUE(liveNow().empty());

  openSportHubMatchCenter(*c, SportsEvent{.id = "2001"}, 4, SportsHubTab::programToday, 120.5);
  const auto session = c->read(sportHubMatchCenterProvider);
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->event.id, "2001");
  EXPECT_EQ(session->index, 4);
  EXPECT_EQ(session->tab, SportsHubTab::programToday);
  EXPECT_DOUBLE_EQ(session->scrollOffset, 120.5);
  closeSportHubMatchCenter(*c);
  EXPECT_FALSE(c->read(sportHubMatchCenterProvider).has_value());
}

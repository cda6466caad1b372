/*
 * Checks which live channels the sports hub gathers from the account's categories and how it ties
 * them to the day's matches. Each fixture runs a container against a test panel whose catalogue
 * comes from lineUp, and the first fixture seeds hub data before its tests. The provider tests
 * sign in, open a hub session and pick a tab before they settle a provider, because session and
 * tab decide whether there is a result. The failure tests call the gathering function directly and
 * make the panel answer with errors.
 */
#include "sports/sport_hub_iptv_providers.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sports_hub_container.h"
#include "support/log_capture.h"

using namespace tarvio::sports;
using tarvio::data::LiveStream;
using tarvio::frame::SportsHubTab;
using tarvio::sports::test::SportsHubContainer;
using tarvio::support::blockingWait;
using tarvio::test_panel::CatalogueSize;
using tarvio::test_panel::PanelFault;

namespace {

// One plain category of two channels, then the sport line-up's sport and news categories.
CatalogueSize lineUp(const char* sportCategoryName = "RO | SPORT") {
  // The sport category's name is the one part a test can change. With a name such as "RO |
  // GENERALE" the same channels sit in a category that does not count as sport, so they can be
  // found by their own names only.
  return {.liveCategories = 1,
          .channelsPerCategory = 2,
          .sportLineUp = true,
          .sportCategoryName = sportCategoryName};
}

// Keeps order and duplicates, so comparing two results also compares their order.
std::vector<std::int64_t> idsOf(const std::vector<LiveStream>& streams) {
  std::vector<std::int64_t> out;
  for (const auto& s : streams) out.push_back(s.streamId);
  return out;
}

// A set drops repeats and order. A result is free of duplicates exactly when this set is as large
// as the list from idsOf.
std::set<std::int64_t> sorted(const std::vector<LiveStream>& streams) {
  const auto ids = idsOf(streams);
  return {ids.begin(), ids.end()};
}

class SportHubIptvProvidersTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  SportHubIptvProvidersTest() : SportsHubContainer(lineUp()) {}
  void SetUp() override {
    make();
    seeder().seedHub(atMs);
  }
  // Counts the requests the panel has recorded so far. A test compares two readings to show that a
  // step in between did not reach the network.
  int playerApiRequests() const {
    return static_cast<int>(fixture.panel.requests("/player_api.php").size());
  }
  // Goes past the session and tab checks of the providers, so the failure tests need no open hub.
  std::vector<LiveStream> gather() {
    return blockingWait(
        _sportChannelsFromCategoryCache(c->read(tarvio::frame::liveRepositoryProvider)));
  }
};

int auditLines(const tarvio::test::LogCapture& log) {
  const std::vector<std::string> lines = log.lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.find("[SPORT_HUB_IPTV_AUDIT]") != std::string::npos;
  }));
}

}  // namespace

// The name must match as whole words and down to the number: "BBC Two" counts but "BBCNews" does
// not, and "Antena 1 HD" counts but "Antena 3 CNN" does not. "Digi Sport 1" is false because this
// check is for general channels, not for sport channels.
TEST(SportBroadcasterNames, NamesOfGeneralChannelsThatShowMatches) {
  struct Case {
    const char* name;
    bool broadcaster;
  };
  for (const Case& k :
       {Case{"Antena 1 HD", true}, Case{"RO: PRO TV FHD", true}, Case{"TVR1", true},
        Case{"TVR Sport", true}, Case{"BBC Two", true}, Case{"bbc one hd", true},
        Case{"UK | ITV 1", true}, Case{"FIFA World Cup 1 HD", true}, Case{"Telemundo", true},
        Case{"BBCNews", false}, Case{"Antena 3 CNN", false}, Case{"Digi Sport 1", false},
        Case{"", false}}) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(_isBroadcastSportChannel(LiveStream{.name = k.name}), k.broadcaster);
  }
}

TEST_F(SportHubIptvProvidersTest, OutsideTheHubOrOnAnotherTabNothingIsRead) {
  ASSERT_TRUE(signInWithGuide());
  // Read after sign-in, so the requests sign-in makes itself are not counted against the
  // providers.
  const int before = playerApiRequests();
  // Starts with an entry on purpose: the map can be empty afterwards only if settle wrote an empty
  // result into it. The channel list below starts with one blank stream for the same reason.
  SportHubIptvMatcher::Matches matches{{"x", {}}};
  ASSERT_TRUE(settle(sportHubLiveIptvMatchesProvider, &matches));
  EXPECT_TRUE(matches.empty()) << "the hub is closed";
  std::vector<LiveStream> channels{LiveStream{}};
  ASSERT_TRUE(settle(sportHubIptvChannelsProvider, &channels));
  EXPECT_TRUE(channels.empty());

  activateSportsHubSession(*c);
  c->notifier(sportsHubTabProvider).set(SportsHubTab::standings);
  matches = {{"x", {}}};
  ASSERT_TRUE(settle(sportHubLiveIptvMatchesProvider, &matches));
  EXPECT_TRUE(matches.empty()) << "another tab";
  // The closed-hub half of this test did settle this provider, so its absence now also shows that
  // nothing kept it once that read was over.
  EXPECT_FALSE(c->contains(sportHubIptvChannelsProvider)) << "the channels were not gathered";
  EXPECT_FALSE(c->contains(sportsLiveNowProvider));
  EXPECT_EQ(playerApiRequests(), before);
}

TEST_F(SportHubIptvProvidersTest, TheLineUpIsGatheredOnceEachAndAgainWithoutTheNetwork) {
  ASSERT_TRUE(signInWithGuide());
  activateSportsHubSession(*c);
  std::vector<LiveStream> channels;
  ASSERT_TRUE(settle(sportHubIptvChannelsProvider, &channels));
  const auto ids = idsOf(channels);
  EXPECT_EQ(sorted(channels).size(), ids.size()) << "every stream once";
  // The sport category first, in its order; then the broadcasters of the other categories
  // (none here: Antena 1 and Pro TV are in the sport category, read there already).
  EXPECT_EQ(sorted(channels),
            (std::set<std::int64_t>{5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010}));
  // Kept while the session is active, though nobody listens; gathered again on request.
  EXPECT_TRUE(c->contains(sportHubIptvChannelsProvider));
  // Forces a second gathering. The ids are then compared as lists, so the order has to come out
  // the same as well.
  c->invalidate(sportHubIptvChannelsProvider);
  ASSERT_TRUE(settle(sportHubIptvChannelsProvider, &channels));
  EXPECT_EQ(idsOf(channels), ids);
  deactivateSportsHubSession(*c);
  ASSERT_TRUE(settle(sportHubIptvChannelsProvider, &channels));
  EXPECT_TRUE(channels.empty());
}

TEST_F(SportHubIptvProvidersTest, MatchesAreMadeOnTheLiveTabWithTheRunsAudit) {
  ASSERT_TRUE(signInWithGuide());
  activateSportsHubSession(*c);
  // Opened before the matches are asked for, so the audit line of the first run falls inside the
  // capture.
  tarvio::test::LogCapture log("SportHub");
  // The matches wait for the live tab's events (empty while those load).
  auto events = c->listen(sportsLiveNowProvider, [](const auto&, const auto&) {});
  // Nothing is done with the value; the call just waits until the events are there. The
  // subscription above keeps them in place while the matches are made.
  ASSERT_TRUE(settle(sportsLiveNowProvider, nullptr));
  SportHubIptvMatcher::Matches matches;
  ASSERT_TRUE(settle(sportHubLiveIptvMatchesProvider, &matches));
  // Stops the test here if the event is absent, since at() below would throw.
  ASSERT_TRUE(matches.count("2001")) << "the Superliga match";
  const auto& superliga = matches.at("2001");
  ASSERT_FALSE(superliga.channels.empty());
  EXPECT_TRUE(superliga.showBadge());
  EXPECT_TRUE(superliga.hasEpgConfirmed()) << "the cached guide names the match";
  EXPECT_EQ(auditLines(log), 1);
  // On another tab: no run, no audit.
  c->notifier(sportsHubTabProvider).set(SportsHubTab::programToday);
  ASSERT_TRUE(settle(sportHubLiveIptvMatchesProvider, &matches));
  EXPECT_TRUE(matches.empty());
  // The capture spans both runs, so a total that is still 1 means the second run wrote no audit
  // line.
  EXPECT_EQ(auditLines(log), 1);
}

TEST_F(SportHubIptvProvidersTest, AFailingCategoryIsSkipped) {
  ASSERT_TRUE(
      fixture.signInAndSettle(*c, fixture.credentials(), tarvio::frame::liveCategoriesProvider));
  fixture.panel.clearRequests();
  // The sport category's list is the first one asked for: it fails once, and the broadcaster
  // pass then keeps only the broadcasters of every list.
  fixture.panel.setFault("/player_api.php", PanelFault{.status = 500, .times = 1},
                         "get_live_streams");
  const auto channels = gather();
  // The fault is used up by the first list request, so the later pass can read the same category
  // with success. Of the ten ids 5001 to 5010 that a full gathering gives, the seven that do not
  // pass as broadcasters are lost and three remain.
  EXPECT_EQ(sorted(channels), (std::set<std::int64_t>{5008, 5009, 5010}));
}

TEST_F(SportHubIptvProvidersTest, AFailingCategoryListGivesNoChannels) {
  // Set before sign-in, so no good category list can be loaded and kept before gather asks for it.
  fixture.panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_live_categories");
  ASSERT_TRUE(
      fixture.signInAndSettle(*c, fixture.credentials(), tarvio::frame::liveCategoriesProvider));
  EXPECT_TRUE(gather().empty());
}

class SportHubBroadcastersOnlyTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  // There is no SetUp here: the test calls make itself and seeds no hub data, as gathering
  // channels does not need any.
  SportHubBroadcastersOnlyTest() : SportsHubContainer(lineUp("RO | GENERALE")) {}
};

TEST_F(SportHubBroadcastersOnlyTest, ACatalogueWithoutSportCategoriesStillGivesBroadcasters) {
  make();
  ASSERT_TRUE(signInWithGuide());
  activateSportsHubSession(*c);
  std::vector<LiveStream> channels;
  ASSERT_TRUE(settle(sportHubIptvChannelsProvider, &channels));
  std::set<std::string> names;
  for (const auto& s : channels) names.insert(s.name);
  // With no category to go by, a channel gets in by its name alone, which leaves the same number
  // of channels as when the sport category's list fails.
  EXPECT_EQ(names, (std::set<std::string>{"Antena 1 HD", "Pro TV HD", "FIFA World Cup 1 HD"}));
}

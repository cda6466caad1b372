/*
 * Follows live events through the channel matcher: a pool of likely channels is cut from the list,
 * scored by league, country and broadcaster, and cached guide titles add evidence; duplicates are
 * merged and at most six channels are kept for an event. The fixture joins a real database,
 * repository and manual clock, so guide() writes what match() later reads. One audit object is
 * shared by the calls of a test, so tests that read its counts after a further call clear it
 * first.
 */
#include "sports/sport_hub_iptv_matcher.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogue/catalogue_epg_channel_lookup.h"
#include "catalogue/live_channel_group_service.h"
#include "data/local/database_helper.h"
#include "data/local/epg_cache_dao.h"
#include "panel/guide/epg_repository.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

using namespace tarvio;
using data::EpgEntry;
using data::LiveStream;
using sports::SportChannelPriorityTier;
using sports::SportHubChannelMatch;
using sports::SportHubEventMatch;
using sports::SportHubIptvMatchAudit;
using sports::SportHubIptvMatcher;
using sports::SportsEvent;
using support::blockingWait;

namespace {

constexpr std::int64_t kNow = 1'750'000'000;  // 2025-06-15, a match on air

LiveStream channel(std::int64_t id, std::string name, std::optional<std::string> category = {}) {
  LiveStream s;
  s.streamId = id;
  s.num = id;
  s.name = std::move(name);
  s.categoryName = std::move(category);
  return s;
}

SportsEvent liveMatch(std::string id, std::string league, std::optional<std::string> leagueId,
                      std::string home, std::string away, std::optional<std::string> country = {}) {
  SportsEvent e;
  e.id = std::move(id);
  e.sport = "Soccer";
  e.league = std::move(league);
  e.leagueId = std::move(leagueId);
  e.homeTeam = std::move(home);
  e.awayTeam = std::move(away);
  e.country = std::move(country);
  e.status = "2H";
  return e;
}

SportsEvent worldCupMatch() {
  return liveMatch("wc", "FIFA World Cup", "4429", "Brazil", "Morocco");
}

std::vector<std::string> names(const SportHubEventMatch& match) {
  std::vector<std::string> out;
  for (const auto& c : match.channels) out.push_back(c.displayName);
  return out;
}

class SportHubIptvMatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = blockingWait(database.database());
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                "http://127.0.0.1:9", "ana");
    // This id ties both sides together: the repository reads the guide of the same account that
    // shortCache saves under.
    account = db->lastInsertRowId();
    repo = panel::EpgRepository::create(
        account, nullptr, {"http://127.0.0.1:9", "ana", "pass"},
        {.database = &database,
         .clock = &clock,
         .lookup = std::make_shared<catalogue::CatalogueEpgChannelLookup>(
             std::make_shared<catalogue::LiveChannelGroupService>())});
  }

  // Cached reads start no background work: nothing else holds the repository.
  void TearDown() override { EXPECT_EQ(repo.use_count(), 1); }

  // The channel's cached guide: `now` on air, `next` after it. Before the first match: the
  // repository indexes the cache on its first read.
  void guide(std::int64_t streamId, const std::string& now, const std::string& next = "Studio") {
    // The first is on air from 10 minutes before kNow to 20 after; the next starts in the second
    // the first stops and runs 30 minutes, so at kNow exactly one is current.
    const std::vector<EpgEntry> entries = {
        {.id = "1", .title = now, .startTimestamp = kNow - 600, .stopTimestamp = kNow + 1200},
        {.id = "2", .title = next, .startTimestamp = kNow + 1200, .stopTimestamp = kNow + 3000},
    };
    blockingWait(shortCache.saveListings(account, streamId, entries));
  }

  SportHubIptvMatcher::Matches match(std::vector<LiveStream> streams,
                                     std::vector<SportsEvent> events, bool withGuide = true) {
    // Without a guide a null repository goes in, and scoring rests on names and categories alone.
    // blockingWait runs the task to its end here, so the pointers to audit and clock stay valid
    // throughout.
    return blockingWait(SportHubIptvMatcher::matchLiveEvents(
        std::move(streams), withGuide ? repo : nullptr, std::move(events), &audit, &clock));
  }

  // The real repository's cached guide, with its reads counted and one channel's read failing.
  SportHubIptvMatcher::GuideRead countedReads(std::int64_t failing = -1) {
    // A coroutine lambda keeps its captures in the closure, not in the coroutine frame, so the
    // returned GuideRead has to outlive the tasks it starts.
    return [this, failing](const LiveStream& stream) -> QCoro::Task<std::vector<EpgEntry>> {
      // Counted before the throw, so a failing read is in the tally too. The exception is held by
      // the task and comes out where it is awaited.
      reads.push_back(stream.streamId);
      if (stream.streamId == failing) throw std::runtime_error("guide cache unreadable");
      co_return co_await repo->getCachedGridForStream(stream.streamId, stream);
    };
  }

  // Declaration order matters: database works in dir, and shortCache is built from database and
  // clock, so those must be built first and destroyed last. repo comes after them for the same
  // reason, as it is given pointers to both.
  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  support::ManualClock clock{kNow * 1000};
  data::EpgCacheDao shortCache{database, clock};
  std::int64_t account = 0;
  std::shared_ptr<panel::EpgRepository> repo;
  SportHubIptvMatchAudit audit;
  std::vector<std::int64_t> reads;
};

TEST_F(SportHubIptvMatcherTest, ScoresByLeagueCountryAndBroadcaster) {
  const LiveStream digi = channel(1, "Digi Sport 1 HD");
  const auto liga1 = liveMatch("l1", "Liga 1", "4691", "Farul", "Petrolul", "Romania");
  const auto serieA = liveMatch("sa", "Serie A", "4332", "Inter", "Milan", "Italy");
  const auto matches = match({digi}, {liga1, serieA});
  // Serie A from Italy gets nothing from this Romanian channel, so it has no entry in the map and
  // counts as unmatched: 2 analysed = 1 + 1. HD leaves the display name and becomes the quality
  // label.
  ASSERT_EQ(matches.size(), 1u);
  const auto& found = matches.at("l1").channels;
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].displayName, "Digi Sport 1");
  EXPECT_EQ(found[0].confidence, 100);
  EXPECT_EQ(found[0].tier, SportChannelPriorityTier::romanianMax);
  EXPECT_EQ(found[0].qualityLabel, "HD");
  EXPECT_FALSE(found[0].epgConfirmed);
  EXPECT_EQ(audit.eventsAnalyzed, 2);
  EXPECT_EQ(audit.eventsMatched, 1);
  EXPECT_EQ(audit.eventsUnmatched, 1);
  EXPECT_EQ(audit.defaultChannel, "Digi Sport 1");
  EXPECT_EQ(audit.defaultEvent, "Farul — Petrolul");

  // 38 + 38 + 28 + 28 + 25 + 78 = 235; "sky sport" is no token of "sky sports ...".
  const auto premier = liveMatch("pl", "Premier League", "4328", "Arsenal", "Chelsea", "England");
  const auto sky = channel(2, "Sky Sports Premier League HD");
  const auto skyMatches = match({sky}, {premier});
  // The sum of 235 is capped at 100; the 78 checked below is its last addend.
  EXPECT_EQ(skyMatches.at("pl").channels.at(0).confidence, 100);
  EXPECT_EQ(skyMatches.at("pl").channels.at(0).tier, SportChannelPriorityTier::international);
  EXPECT_EQ(SportHubIptvMatcher::_regionalBoost(premier, "4328", "premier league", "england",
                                                "sky sports premier league"),
            78);
  // "sky sport" has to match as whole words, so "sky sports premier league" stays at 40 while "sky
  // sport 2" is lifted to 65. For the Liga 1 event, "digi sport" in the third argument lifts 40 to
  // 75 even though the name is just "x".
  EXPECT_EQ(
      SportHubIptvMatcher::_applySportChannelFloor(premier, "sky sports premier league", "", 40),
      40);
  EXPECT_EQ(SportHubIptvMatcher::_applySportChannelFloor(premier, "sky sport 2", "", 40), 65);
  EXPECT_EQ(SportHubIptvMatcher::_applySportChannelFloor(liga1, "x", "digi sport", 40), 75);
}

TEST_F(SportHubIptvMatcherTest, GeneralChannelsNeedSeventyOrTheGuide) {
  // A general channel's key is its canonical name ("pro tv"), so only its category scores:
  // 38 for "premier league" + 25 for the league's name = 63; 38 + 38 ("tnt sport") = 76.
  const auto premier = liveMatch("pl", "Premier League", "4328", "Alpha", "Bravo");
  const auto english = liveMatch("en", "English Premier League", "4328", "Alpha", "Bravo");
  struct Case {
    const char* name;
    LiveStream stream;
    SportsEvent event;
    int confidence;  // 0: dropped
  };
  // Pro TV is dropped at 63, being under 70, while Kanal D passes with the same 63. The third
  // category holds "premier league" and "tnt sport" but not the full "English Premier League", so
  // the 25 for the league's name is missing: 38 + 38 = 76.
  const Case cases[] = {
      {"Pro TV at 63", channel(3, "Pro TV HD", "Premier League"), premier, 0},
      {"another channel at 63", channel(4, "Kanal D", "Premier League"), premier, 63},
      {"Pro TV at 76", channel(5, "Pro TV HD", "Premier League TNT Sport"), english, 76},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    audit = {};
    const auto matches = match({c.stream}, {c.event});
    EXPECT_EQ(matches.contains(c.event.id), c.confidence > 0);
    EXPECT_EQ(audit.channelsLowScore, c.confidence > 0 ? 0 : 1);
    if (c.confidence > 0) {
      EXPECT_EQ(matches.at(c.event.id).channels.at(0).confidence, c.confidence);
    }
  }
}

TEST_F(SportHubIptvMatcherTest, TheGuideConfirmsAWorldCupMatch) {
  const LiveStream eurosport = channel(5, "Eurosport 1 RO HD");
  const LiveStream tennis = channel(6, "Eurosport 1 RO HD");
  guide(5, "Brazilia - Maroc | World Cup", "Studio Mondial");
  // Both guides go in before the first match, though this one is needed only by the last. The two
  // channels share a name, so the guide is the one thing that can tell their results apart.
  guide(6, "Wimbledon: Final");
  const auto confirmed = match({eurosport}, {worldCupMatch()}).at("wc").channels.at(0);
  EXPECT_EQ(confirmed.confidence, 100);
  EXPECT_TRUE(confirmed.epgConfirmed);
  EXPECT_EQ(confirmed.epgNow, "Brazilia - Maroc | World Cup");
  EXPECT_EQ(confirmed.epgNext, "Studio Mondial");
  EXPECT_TRUE(confirmed.hasNextEpg());

  // Without a guide: 25 for the World Cup, raised to the international floor of 65.
  const auto unconfirmed = match({eurosport}, {worldCupMatch()}, false).at("wc").channels.at(0);
  EXPECT_EQ(unconfirmed.confidence, 65);
  EXPECT_FALSE(unconfirmed.epgConfirmed);
  EXPECT_EQ(unconfirmed.epgNow, "");

  // Another sport on air is no evidence, and counts as unconfirmed.
  audit = {};
  const auto rejected = match({tennis}, {worldCupMatch()}).at("wc").channels.at(0);
  EXPECT_EQ(rejected.confidence, 65);
  EXPECT_FALSE(rejected.epgConfirmed);
  EXPECT_EQ(audit.channelsEpgUnconfirmed, 1);
}

TEST_F(SportHubIptvMatcherTest, DuplicatesKeepTheStrictlyHigher) {
  const auto ligue1 = liveMatch("fr", "Ligue 1", "4334", "PSG", "Lyon", "France");
  guide(11, "PSG - Lyon");         // both teams: +40, confirmed
  guide(12, "Ligue 1: PSG live");  // the competition and one team: +22, confirmed
  guide(13, "PSG - Lyon");
  const LiveStream hd = channel(11, "Digi Sport 1 HD");
  const LiveStream fhd = channel(12, "Digi Sport 1 FHD");
  const LiveStream twin = channel(13, "DIGI SPORT 1");
  struct Case {
    const char* name;
    std::vector<LiveStream> streams;
    std::int64_t keptStream;
    int duplicates;
  };
  // Streams 11 and 13 tie at 40, so only their order keeps 11 in the last row. Each row merges to
  // one channel, so the removed count is the number of streams less one.
  const Case cases[] = {
      {"the first is higher", {hd, fhd}, 11, 1},
      {"a later one is higher", {fhd, hd}, 11, 1},
      {"equal: the first stays", {hd, twin, fhd}, 11, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    audit = {};
    const auto found = match(c.streams, {ligue1}).at("fr").channels;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].displayName, "Digi Sport 1");
    EXPECT_EQ(found[0].stream.streamId, c.keptStream);
    EXPECT_EQ(found[0].confidence, 40);
    EXPECT_EQ(audit.channelsDuplicateRemoved, c.duplicates);
  }
}

TEST_F(SportHubIptvMatcherTest, SixChannelsInTierOrder) {
  const std::vector<LiveStream> streams = {
      channel(21, "ESPN"),
      channel(22, "BBC One"),
      channel(23, "Sky Sports Main Event"),
      channel(24, "TVR Sport"),
      channel(25, "Eurosport 2"),
      channel(26, "Telemundo"),
      channel(27, "Prima Sport 2"),
      channel(28, "Digi Sport 1 HD"),
  };
  // Differs from the live event just in id and status, so its absence from the result is down to
  // the status. It is not counted as analysed either.
  SportsEvent finished = worldCupMatch();
  finished.id = "done";
  finished.status = "FT";
  const auto matches = match(streams, {worldCupMatch(), finished});
  EXPECT_FALSE(matches.contains("done"));
  const auto& found = matches.at("wc");
  // Tier goes before confidence: TVR Sport at 63 stands ahead of Eurosport 2 at 65 and Telemundo
  // at 100. Eight channels go in and six come out; ESPN and Sky Sports Main Event are left off.
  EXPECT_EQ(names(found), (std::vector<std::string>{"Prima Sport 2", "Digi Sport 1", "TVR Sport",
                                                    "Eurosport 2", "Telemundo", "BBC One"}));
  std::vector<int> confidences;
  for (const auto& c : found.channels) confidences.push_back(c.confidence);
  EXPECT_EQ(confidences, (std::vector<int>{100, 100, 63, 65, 100, 63}));
  EXPECT_EQ(audit.eventsAnalyzed, 1);
}

TEST_F(SportHubIptvMatcherTest, LargePoolsGiveTheSameAnswerOffTheLoop) {
  std::vector<LiveStream> streams = {channel(28, "Digi Sport 1 HD"), channel(26, "Telemundo")};
  for (int i = 0; i < 1'100; ++i) {
    // The word Sport puts these fillers in the pool and makes it large; the Film ones stay outside
    // it. The two id ranges, 1000 to 2099 and 3000 to 4099, do not overlap.
    streams.push_back(channel(1'000 + i, "Sport Filler " + std::to_string(i)));
    streams.push_back(channel(3'000 + i, "Film " + std::to_string(i)));
  }
  // Without this check, a raised limit would leave both runs small and the comparison would prove
  // nothing about large pools.
  ASSERT_GE(SportHubIptvMatcher::_sportChannelPool(streams).size(),
            SportHubIptvMatcher::kOffLoopChannels);
  const auto liga1 = liveMatch("l1", "Liga 1", "4691", "Farul", "Petrolul", "Romania");
  const auto large = match(streams, {worldCupMatch(), liga1});
  const SportHubIptvMatchAudit largeAudit = audit;
  audit = {};
  const auto small = match({streams[0], streams[1]}, {worldCupMatch(), liga1});
  EXPECT_EQ(large, small);
  EXPECT_EQ(names(large.at("wc")), (std::vector<std::string>{"Digi Sport 1", "Telemundo"}));
  EXPECT_EQ(names(large.at("l1")), (std::vector<std::string>{"Digi Sport 1"}));
  // Each of the 1,100 Sport fillers scores too low for both events, 2,200 in all. The Film
  // channels add nothing to the count, as they were not scored.
  EXPECT_EQ(largeAudit.channelsLowScore, audit.channelsLowScore + 2 * 1'100);
  EXPECT_EQ(largeAudit.eventsMatched, 2);
  EXPECT_EQ(largeAudit.defaultChannel, "Digi Sport 1");
  EXPECT_EQ(largeAudit.defaultEvent, "Brazil — Morocco");
}

TEST_F(SportHubIptvMatcherTest, PoolLeavesNewsAndNonSportOut) {
  const auto liga1 = liveMatch("l1", "Liga 1", "4691", "Farul", "Petrolul", "Romania");
  // No channel has a sport word, a broadcaster or a news name: all are scored.
  const std::vector<LiveStream> plain = {channel(31, "Canal 5"), channel(32, "Film Now")};
  EXPECT_EQ(SportHubIptvMatcher::_sportChannelPool(plain).size(), 2u);
  // Digi 24 is news and goes, and Sport Extra goes for its news category; Digi Sport 2 stays in
  // spite of Stiri. Antena 1 has no sport word but stays as a broadcaster, and Kanal D stays
  // through its category.
  const std::vector<LiveStream> mixed = {channel(33, "Digi 24 HD"),
                                         channel(34, "Digi Sport 2", "Stiri"),
                                         channel(35, "Sport Extra", "Digi24 | News"),
                                         channel(36, "Film Now"),
                                         channel(37, "Antena 1 HD"),
                                         channel(38, "Kanal D", "RO | SPORT")};
  std::vector<std::int64_t> pooled;
  for (const auto& c : SportHubIptvMatcher::_sportChannelPool(mixed))
    pooled.push_back(c.stream.streamId);
  EXPECT_EQ(pooled, (std::vector<std::int64_t>{34, 37, 38}));
  EXPECT_TRUE(match({}, {liga1}).empty());
  EXPECT_TRUE(match(mixed, {}).empty());
}

TEST_F(SportHubIptvMatcherTest, OnlyTwelveGuidesAreReadAndAFailingOneIsSkipped) {
  std::vector<LiveStream> streams;
  for (int i = 1; i <= 13; ++i) {
    streams.push_back(channel(100 + i, "Sport Channel " + std::to_string(i)));
    guide(100 + i, "Brazil - Morocco");
  }
  auto matches = blockingWait(SportHubIptvMatcher::matchLiveEvents(
      streams, countedReads(101), {worldCupMatch()}, &audit, &clock));
  // The twelve reads are 101 to 112, the failed one included. Were failures left out of the limit,
  // 113 would be read as well.
  EXPECT_EQ(reads.size(), 12u);
  EXPECT_EQ(std::count(reads.begin(), reads.end(), 113), 0);
  std::map<std::int64_t, bool> confirmed;
  for (const auto& c : matches.at("wc").channels) confirmed[c.stream.streamId] = c.epgConfirmed;
  // 101's read threw; 102 onwards were read; 113 was never read.
  EXPECT_EQ(confirmed.size(), 6u);
  // Six of the thirteen are offered and confirmed channels fill the places, which pushes out 101
  // with its failed read.
  EXPECT_TRUE(confirmed.at(102));
  EXPECT_FALSE(confirmed.contains(101));
  EXPECT_EQ(audit.channelsDuplicateRemoved, 0);
}

TEST_F(SportHubIptvMatcherTest, OddNamesAndTitlesFallBack) {
  guide(41, "#### !!! ****", "");
  guide(42, std::string(10'000, '?'), std::string(10'000, 'x'));
  const std::vector<LiveStream> streams = {
      channel(41, "Digi Sport 1 HD"),
      channel(42, "Sport " + std::string(10'000, 'z')),
      channel(43, std::string(5'000, '\x01') + " Sport"),
      channel(44, "!!! ??? sport"),
      channel(45, "HD RAW", "Sport"),
  };
  const auto liga1 = liveMatch("l1", "Liga 1", "4691", "Farul", "Petrolul", "Romania");
  const auto found = match(streams, {liga1}).at("l1").channels;
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].displayName, "Digi Sport 1");
  EXPECT_FALSE(found[0].epgConfirmed);  // a title of symbols is no evidence
  EXPECT_EQ(found[0].epgNow, "#### !!! ****");
  EXPECT_EQ(audit.channelsEpgUnconfirmed, 1);
  const auto pool = SportHubIptvMatcher::_sportChannelPool(streams);
  // ASSERT, so that a smaller pool stops the test before pool[4] is read out of range.
  ASSERT_EQ(pool.size(), 5u);
  EXPECT_EQ(pool[4].displayName, "HD RAW");  // only noise: the name as it came
}

TEST(SportHubEventMatch, BadgeAndChannelGetters) {
  const auto at = [](int confidence, bool confirmed = false) {
    return SportHubChannelMatch{.confidence = confidence, .epgConfirmed = confirmed};
  };
  // A badge needs a confidence of 60 or more, or a channel confirmed by the guide: 59 fails alone
  // but passes beside a confirmed 20. The outer parentheses keep the macro from splitting its
  // argument at commas inside the braces.
  EXPECT_TRUE((SportHubEventMatch{{at(60)}}).showBadge());
  EXPECT_FALSE((SportHubEventMatch{{at(59)}}).showBadge());
  EXPECT_TRUE((SportHubEventMatch{{at(59), at(20, true)}}).showBadge());
  EXPECT_EQ(SportHubEventMatch{}.topConfidence(), 0);
  EXPECT_FALSE(SportHubEventMatch{}.showBadge());
  // Blanks alone count as no next title, and a lone dash as no quality label.
  EXPECT_FALSE((SportHubChannelMatch{.epgNext = "  "}).hasNextEpg());
  EXPECT_FALSE((SportHubChannelMatch{.qualityLabel = "—"}).hasQualityLabel());
  EXPECT_TRUE((SportHubChannelMatch{.qualityLabel = "FHD"}).hasQualityLabel());
}

}  // namespace

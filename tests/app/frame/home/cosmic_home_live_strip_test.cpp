/*
 * Tests how the cosmic home's live strip is built: sources are gathered, separators, adult
 * channels and repeats dropped, qualities folded into cards, and the rest ordered and cut to 25.
 * buildCosmicHomeLiveStrip does this in one call, while foldCosmicHomeLiveStrip folds behind the
 * event loop and cosmicHomeLiveStripOf turns its result into a strip; both ways must agree. Each
 * call is given the fixture's LiveChannelGroupService, whose list mode and known families decide
 * how channels fold, so the mode must be set before building.
 */
#include "frame/home/cosmic_home_live_strip.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include <QTimer>

#include "catalogue/live_channel_group_service.h"
#include "support/coro/blocking_wait.h"

using namespace tarvio;
using namespace tarvio::frame;
using data::LiveStream;

namespace {

LiveStream channel(std::int64_t id, std::string name, std::string epg = "",
                   std::optional<std::string> category = std::nullopt, bool adult = false) {
  LiveStream s;
  s.streamId = id;
  s.name = std::move(name);
  s.epgChannelId = std::move(epg);
  s.categoryName = std::move(category);
  s.isAdult = adult;
  return s;
}

// Unlisted channels named "Ch <id>" (ordered by name among themselves).
std::vector<LiveStream> plain(std::int64_t from, int count) {
  std::vector<LiveStream> list;
  for (int i = 0; i < count; ++i) {
    // Padding to three digits makes text order equal id order for ids below 1000, so plain(100,
    // 40) starts with 100 and 101.
    char name[16];
    std::snprintf(name, sizeof name, "Ch %03d", static_cast<int>(from + i));
    list.push_back(channel(from + i, name));
  }
  return list;
}

std::vector<std::int64_t> idsOf(const std::vector<LiveStream>& list) {
  std::vector<std::int64_t> ids;
  for (const auto& s : list) ids.push_back(s.streamId);
  return ids;
}

// Order is what counts here: the first two entries are the pinned channels, and the later ones
// only give a sort rank.
const std::vector<std::string> kPriority{"pin1.ro", "pin2.ro", "news.ro", "sport.ro", "last.ro"};

class CosmicHomeLiveStripTest : public ::testing::Test {
 protected:
  // Normal mode shows each quality as a card of its own, which keeps folding out of the ordering
  // tests; tests of folding switch to compact themselves.
  void SetUp() override { groups->setListMode(data::LiveListMode::normal); }
  // Held as a shared_ptr because foldCosmicHomeLiveStrip takes the pointer itself, while the other
  // strip calls take a plain reference.
  std::shared_ptr<catalogue::LiveChannelGroupService> groups =
      std::make_shared<catalogue::LiveChannelGroupService>();
};

TEST_F(CosmicHomeLiveStripTest, TheStripOrdersPinnedThenMostWatchedThenPriorityAndName) {
  // The capitals and the trailing space must not stop a match with pin1.ro in the priority list or
  // the ranks.
  const auto pin1 = channel(1, "Flagship One", "PIN1.ro ");
  const auto pin2 = channel(2, "Flagship Two", "pin2.ro");
  const auto news = channel(3, "News", "news.ro");
  const auto sport = channel(4, "Sport", "sport.ro");
  const auto last = channel(5, "Last", "last.ro");
  const auto cup = channel(6, "FIFA World Cup 1 HD");
  // Two spaces, lower case and the joined worldcup must still count as the second World Cup
  // channel.
  const auto cup2 = channel(7, "fifa  worldcup 2");
  const auto noEpg = channel(50, "Zeta Without Guide");
  struct Case {
    const char* name;
    std::vector<LiveStream> live, recent, supplement, top;
    // Keyed by EPG id, or by id: and the stream id for a channel without one, as id:50 is for
    // noEpg.
    std::map<std::string, int> ranks;
    std::vector<LiveStream> trending;
    std::vector<std::int64_t> expectedFirst;  // the strip's first ids
    std::size_t expectedSize;
    std::map<std::int64_t, int> expectedRanks;
  };
  // In the second case pin1 and pin2 lead, then 50, 4 and 5 follow their most-watched ranks 1, 2
  // and 3. The rest go by sort rank: the World Cup channels have 4 and 5 and news has 6, which
  // gives 6, 7, 3. Where two channels share news.ro, channel 3 takes the leading place; channel 8
  // falls back to sort rank 6, so it stands after sport and before last, whose rank is 8. Among
  // the hidden channels, the rank for id:21 brings in neither a card nor a badge.
  const std::vector<Case> cases{
      {"no sources", {}, {}, {}, {}, {}, {}, {}, 0, {}},
      {"pinned, then three most watched in rank order, then by rank and name",
       {news, sport, last, pin2, noEpg, cup, cup2},
       {pin1},
       {},
       {},
       {{"sport.ro", 2}, {"id:50", 1}, {"last.ro", 3}},
       {},
       {1, 2, 50, 4, 5, 6, 7, 3},
       8,
       {{50, 1}, {4, 2}, {5, 3}}},
      {"without pinned channels the most watched lead",
       {news, sport, last, noEpg},
       {},
       {},
       {},
       {{"last.ro", 1}, {"news.ro", 2}},
       {},
       {5, 3, 4, 50},
       4,
       {{5, 1}, {3, 2}}},
      {"a most-watched pinned channel keeps its place, once",
       {pin2, news},
       {},
       {},
       {pin1},
       {{"pin1.ro", 1}, {"news.ro", 2}},
       {},
       {1, 2, 3},
       3,
       {{1, 1}, {3, 2}}},
      {"two channels of one most-watched key: one leading place, both badged with its rank",
       {news, channel(8, "News Backup", "news.ro"), sport, last},
       {},
       {},
       {},
       {{"news.ro", 1}, {"sport.ro", 3}},
       {},
       {3, 4, 8, 5},
       4,
       {{3, 1}, {8, 1}, {4, 3}}},
      {"a malformed id key picks nothing",
       {news, sport},
       {},
       {},
       {},
       {{"id:abc", 1}, {"id:", 2}, {"sport.ro", 3}},
       {},
       {4, 3},
       2,
       {{4, 3}}},
      {"the most watched are joined from their own source",
       {news},
       {},
       {},
       {},
       {{"id:50", 1}},
       {noEpg},
       {50, 3},
       2,
       {{50, 1}}},
      {"more than 25 channels: exactly 25", plain(100, 40), {}, {}, {}, {}, {}, {100, 101}, 25, {}},
      {"a channel in several sources shows its earliest copy",
       {channel(9, "Live Copy")},
       {channel(9, "Recent Copy")},
       {},
       {channel(9, "Top Copy")},
       {},
       {},
       {9},
       1,
       {}},
      {"separators and adult channels never show",
       {channel(20, "==== NEWS ===="), channel(21, "Night", "", "XXX Adults"),
        channel(22, "Flagged", "", std::nullopt, true), news},
       {channel(23, "----")},
       {channel(24, "Hot XXX")},
       {},
       {{"id:21", 1}},
       {},
       {3},
       1,
       {}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const auto strip = buildCosmicHomeLiveStrip(*groups, tc.live, tc.recent, tc.supplement, tc.top,
                                                tc.ranks, tc.trending, kPriority);
    ASSERT_EQ(strip.channels.size(), tc.expectedSize);
    const auto ids = idsOf(strip.channels);
    ASSERT_GE(ids.size(), tc.expectedFirst.size());
    EXPECT_EQ(std::vector<std::int64_t>(ids.begin(), ids.begin() + tc.expectedFirst.size()),
              tc.expectedFirst);
    EXPECT_EQ(strip.trendingRanks, tc.expectedRanks);
    EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()).size(), ids.size());
    // A single top pick must lend its own copy to the front card: channel 9 comes in three copies
    // and must show as Top Copy, not Live Copy or Recent Copy.
    if (tc.top.size() == 1 && !ids.empty()) {
      EXPECT_EQ(strip.channels.front().name, tc.top.front().name);
    }
  }
}

TEST_F(CosmicHomeLiveStripTest, SortRanksFollowThePriorityListAndTheWorldCupNames) {
  struct Case {
    LiveStream stream;
    int rank;
  };
  // The first two listed channels keep ranks 0 and 1, World Cup 1 and 2 get 4 and 5 by name, and a
  // later listed channel gets its index plus 4: news.ro at index 2 gives 6, last.ro at index 4
  // gives 8. The others, World Cup 3 included, get 27.
  const Case cases[] = {
      {channel(1, "A", "pin1.ro"), 0},          {channel(2, "B", "PIN2.RO"), 1},
      {channel(3, "FIFA World Cup 1 HD"), 4},   {channel(4, "x fifa world cup 2 y"), 5},
      {channel(5, "C", "news.ro"), 6},          {channel(6, "D", "last.ro"), 8},
      {channel(7, "Unlisted", "other.ro"), 27}, {channel(8, "FIFA World Cup 3"), 27},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.stream.name);
    EXPECT_EQ(homeLiveStripSortRank(*groups, tc.stream, kPriority), tc.rank);
  }
  // Without a priority list from the operator nothing is pinned or listed.
  EXPECT_EQ(homeLiveStripSortRank(*groups, channel(1, "A", "pin1.ro"), {}), 27);
}

// Channels of one rank follow their names, and names that differ by a number by that number,
// as a viewer counts them; case plays no part.
TEST_F(CosmicHomeLiveStripTest, NamesThatDifferByANumberFollowTheNumber) {
  const std::vector<LiveStream> live{channel(1, "LIVE EVENT 10"), channel(2, "Live Event 2"),
                                     channel(3, "LIVE EVENT 1"),  channel(4, "Digi Sport 10"),
                                     channel(5, "Digi Sport 4"),  channel(6, "live event 21"),
                                     channel(7, "LIVE EVENT 3"),  channel(8, "News", "news.ro")};
  const auto strip = buildCosmicHomeLiveStrip(*groups, live, {}, {}, {}, {}, {}, kPriority);
  // News leads by its sort rank of 6; the others all have 27 and go by name. As plain text LIVE
  // EVENT 10 would come before Live Event 2, but counted as numbers the events run 1, 2, 3, 10,
  // 21.
  EXPECT_EQ(idsOf(strip.channels), (std::vector<std::int64_t>{8, 5, 4, 3, 2, 7, 1, 6}));
}

// The strip remembers its folded channels between reruns: every change of a source, of the
// family index or of the list mode must fold again, and a rerun must equal a fresh fold.
TEST_F(CosmicHomeLiveStripTest, ARerunFoldsAgainWhenTheChannelsOrTheFamiliesChange) {
  auto& service = *groups;
  service.setListMode(data::LiveListMode::compact);
  auto a = plain(100, 10);
  a.push_back(channel(1, "Pro TV HD"));
  a.push_back(channel(2, "Pro TV SD"));
  auto b = a;
  b.push_back(channel(3, "Antena 1 HD"));
  auto c = b;
  // c[5] is channel 105. Its id and the size of the list stay the same, so only a comparison that
  // includes the name notices this change.
  c[5].name = "Ch 999";
  struct Step {
    const char* what;
    std::function<void()> before;
    std::vector<LiveStream> live, recent;
    std::size_t size;
    std::vector<std::int64_t> shown, hidden;
    const char* name;  // a card name the strip must hold
  };
  // The steps run in order on one service: the family made in the fifth still hides channel 3 in
  // the sixth. Sizes count cards: ten plain channels and one Pro TV card make 11, Antena 1 makes
  // 12, the recent channel 13. Unfolded at the end, ten plain, two Pro TV and one Antena 1 make 13
  // again.
  const Step steps[] = {
      {"two qualities of one station: one card", {}, a, {}, 11, {100, 109}, {}, "Ch 100"},
      {"the same channels again", {}, a, {}, 11, {100, 109}, {}, "Ch 100"},
      {"a new channel", {}, b, {}, 12, {3}, {}, "Ch 105"},
      {"only the recent channels change",
       {},
       b,
       {channel(50, "Zeta Recent")},
       13,
       {3, 50},
       {},
       "Zeta Recent"},
      {"another list makes a family of a shown channel",
       [&] {
         // The live list holds only channel 3, yet its card must now show channel 4, which the
         // service knows from this call alone.
         service.consolidateForDisplay({channel(4, "Antena 1 FHD"), channel(3, "Antena 1 HD")});
       },
       b,
       {},
       12,
       {4},
       {3},
       "Ch 105"},
      {"a renamed channel", {}, c, {}, 12, {4, 105}, {3}, "Ch 999"},
      {"the full list mode shows every quality",
       [&] { service.setListMode(data::LiveListMode::normal); },
       c,
       {},
       13,
       {1, 2, 3},
       {4},
       "Ch 999"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.before) step.before();
    const auto strip =
        buildCosmicHomeLiveStrip(*groups, step.live, step.recent, {}, {}, {}, {}, kPriority);
    const auto ids = idsOf(strip.channels);
    EXPECT_EQ(ids.size(), step.size);
    const std::set<std::int64_t> idSet(ids.begin(), ids.end());
    for (const auto id : step.shown) EXPECT_TRUE(idSet.contains(id)) << id;
    for (const auto id : step.hidden) EXPECT_FALSE(idSet.contains(id)) << id;
    // Pro TV HD and SD make one card while the list is folded.
    const bool folding = service.listMode() == data::LiveListMode::compact;
    EXPECT_EQ(idSet.contains(1) + idSet.contains(2), folding ? 1 : 2);
    EXPECT_TRUE(std::any_of(strip.channels.begin(), strip.channels.end(),
                            [&](const LiveStream& s) { return s.name == step.name; }));
    // Setting the list mode again moves the index on, so this one folds afresh.
    service.setListMode(service.listMode());
    const auto fresh =
        buildCosmicHomeLiveStrip(*groups, step.live, step.recent, {}, {}, {}, {}, kPriority);
    EXPECT_EQ(strip.channels, fresh.channels);
    EXPECT_EQ(strip.trendingRanks, fresh.trendingRanks);
  }
}

// A catalogue-sized list is folded with its gathering, card checks and ranking on workers, the
// loop turning meanwhile; the strip equals the one folded at once on the UI thread.
TEST_F(CosmicHomeLiveStripTest, ALargeListFoldedBehindTheLoopGivesTheSameStrip) {
  auto& service = *groups;
  service.setListMode(data::LiveListMode::compact);
  CosmicHomeLiveStripSources sources;
  std::vector<LiveStream> live;
  for (int i = 0; i < 3000; ++i) {
    const std::int64_t id = 10'000 + i;
    // i / 2 gives both qualities of a station one number: i = 10 and 11 make Station 5 HD and
    // Station 5 SD.
    const std::string number = std::to_string(i / 2);
    switch (i % 10) {
      case 0:
      case 1:  // two qualities of one station
        live.push_back(channel(id, "Station " + number + (i % 2 ? " SD" : " HD")));
        break;
      case 2:
        live.push_back(channel(id, "=== Group " + number + " ==="));
        break;
      case 3:
        live.push_back(channel(id, "Night " + number, "", "Adult XXX", true));
        break;
      case 4:
        live.push_back(channel(id, "Live Event " + number));
        break;
      default:
        live.push_back(channel(id, "Ch " + std::to_string(i), "ch" + std::to_string(i) + ".ro"));
    }
  }
  live[2500] = channel(1, "Flagship One", "pin1.ro");
  live[2600] = channel(3, "News", "news.ro");
  live[2700] = channel(6, "FIFA World Cup 2 HD");
  sources.liveStreams = live;
  sources.recentChannels = {channel(2, "Flagship Two", "pin2.ro"), live[10]};
  sources.supplement = plain(500, 30);
  sources.topChannels = {live[2222], channel(7, "Top Pick")};
  sources.trendingStreams = {live[1234]};
  const std::map<std::string, int> ranks{{"id:11234", 1}, {"ch2222.ro", 2}};
  ASSERT_TRUE(isLargeCosmicHomeLiveStrip(sources));

  const auto atOnce = buildCosmicHomeLiveStrip(*groups, sources.liveStreams, sources.recentChannels,
                                               sources.supplement, sources.topChannels, ranks,
                                               sources.trendingStreams, kPriority);
  ASSERT_EQ(atOnce.channels.size(), 25u);
  service.setListMode(service.listMode());  // the remembered fold no longer holds
  int turns = 0;
  // A timer with interval 0 fires whenever the event loop gets to run, so turns rises only if the
  // loop keeps going while the fold is awaited.
  QTimer ticker;
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
  ticker.start();
  const auto folded = support::blockingWait(foldCosmicHomeLiveStrip(groups, sources, kPriority));
  ticker.stop();
  EXPECT_GT(turns, 0);
  ASSERT_TRUE(folded);
  // The fold itself is given no most-watched ranks; they come in only at this step.
  const auto behind = cosmicHomeLiveStripOf(*groups, *folded, ranks, kPriority);
  EXPECT_EQ(behind, atOnce);
  EXPECT_EQ(idsOf(behind.channels).front(), 1);
  // Remembered: the same sources fold no more, at once or behind the loop.
  EXPECT_EQ(support::blockingWait(foldCosmicHomeLiveStrip(groups, sources, kPriority)), folded);
}

}  // namespace

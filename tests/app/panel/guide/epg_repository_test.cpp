#include "panel/guide/epg_repository.h"

#include <chrono>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/panel/guide/half_hour_guide.h"
#include "catalogue/catalogue_epg_channel_lookup.h"
#include "catalogue/live_channel_group_service.h"
#include "data/local/app_settings_dao.h"
#include "data/local/epg_cache_dao.h"
#include "data/local/epg_settings_dao.h"
#include "data/local/epg_xmltv_cache_dao.h"
#include "guide_panel.h"
#include "panel/user_agent_service.h"
#include "support/coro/blocking_wait.h"
#include "test_panel.h"
#include "xmltv_fixture.h"

using namespace tarvio;
using namespace std::chrono_literals;
using data::EpgEntry;
using data::LiveStream;
using panel::EpgRepository;
using support::blockingWait;
using test_panel::CatalogueProgramme;

namespace {

constexpr std::int64_t kNow = 1'709'323'200;  // 2024-03-01 20:00 UTC
constexpr const char* kUser = "ana";
constexpr const char* kPassword = "s3cret&pass";

// The one covering kNow is on air.
std::vector<CatalogueProgramme> programmes(int streamId, int count, std::int64_t firstStart) {
  return panel::test::halfHourProgrammes(streamId, count, firstStart);
}

std::vector<EpgEntry> entries(int count, std::int64_t firstStart, std::string title = "Cached") {
  return panel::test::halfHourEntries(count, firstStart, title);
}

LiveStream channel(std::int64_t id, std::string epgChannelId = "", std::string name = "") {
  return LiveStream{.name = name.empty() ? "Channel " + std::to_string(id) : std::move(name),
                    .streamId = id,
                    .epgChannelId = std::move(epgChannelId)};
}

class EpgRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.addAccount({.username = kUser, .password = kPassword});
    guide.serveDocument(
        "/guide/tv.xml",
        test_panel::gzipBytes(test_panel::makeXmltvGuide(
            {.channels = 3, .programmesPerChannel = 4, .startSec = kNow - 3600})));  // third on air
    guide.serveDocument("/guide/broken.xml", "<tv><programme channel=\"ch0001.test\"");
    panel.start();
    auto db = blockingWait(database.database());
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                panel.baseUrl(), kUser);
    account = db->lastInsertRowId();
    repo = EpgRepository::create(
        account, api, {panel.baseUrl(), kUser, kPassword},
        {.database = &database,
         .clock = &clock,
         .lookup = std::make_shared<catalogue::CatalogueEpgChannelLookup>(families)});
  }

  void TearDown() override {
    // Background refreshes hold the repository; let them end before the database goes.
    QElapsedTimer waited;
    waited.start();
    while (repo.use_count() > 1 && waited.elapsed() < 10'000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(repo.use_count(), 1);
  }

  // Requests of one player API action (or of a path), in order.
  std::vector<test_panel::RecordedRequest> asked(const std::string& action) const {
    std::vector<test_panel::RecordedRequest> out;
    for (const auto& r : panel.requests("/player_api.php")) {
      if (r.queryValue("action") == action) out.push_back(r);
    }
    return out;
  }

  void useXmltv(const std::string& path) {
    blockingWait(settingsDao.saveSettings({.xmltvUrl = panel.baseUrl() + path}));
  }

  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  support::ManualClock clock{kNow * 1000};
  // Before the client: the client goes first and closes its connections, so the panel stops at
  // once.
  test_panel::TestPanel panel;
  test_panel::GuidePanel guide{panel};
  data::AppSettingsDao appSettings{database};
  panel::UserAgentService userAgent{&appSettings};
  std::shared_ptr<panel::XtreamApiClient> api =
      std::make_shared<panel::XtreamApiClient>(&userAgent);
  data::EpgCacheDao shortCache{database, clock};
  data::EpgXmltvCacheDao xmltvCache{database, clock};
  data::EpgSettingsDao settingsDao{database, clock};
  std::int64_t account = 0;
  std::shared_ptr<catalogue::LiveChannelGroupService> families =
      std::make_shared<catalogue::LiveChannelGroupService>();
  std::shared_ptr<EpgRepository> repo;
};

TEST_F(EpgRepositoryTest, AGridOf80CachedEntriesAsksNothing) {
  struct Case {
    const char* name;
    int cached;
    std::int64_t ageMs;
    std::optional<int> panelStatus;
    std::size_t expected;
    bool panelAsked;
    bool answerTooLarge = false;
  };
  const Case cases[] = {
      {"80 fresh entries", 80, 0, std::nullopt, 80, false},
      {"80 entries exactly 24 h old", 80, 86'400'000, std::nullopt, 80, false},
      {"80 entries 24 h and 1 ms old", 80, 86'400'001, std::nullopt, 48, true},
      {"79 entries", 79, 0, std::nullopt, 48, true},
      {"79 entries, the panel fails", 79, 0, 500, 79, true},
      {"79 entries, the panel's answers are too large", 79, 0, std::nullopt, 79, true, true},
  };
  int streamId = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++streamId;
    guide.setProgrammes(streamId, programmes(streamId, 48, kNow - 3600));
    if (c.panelStatus) guide.setStatus(streamId, *c.panelStatus);
    if (c.answerTooLarge) {
      for (const char* action : {"get_simple_data_table", "get_short_epg"}) {
        panel.setFault("/player_api.php", test_panel::PanelFault::huge(300LL << 20, true), action);
      }
    }
    clock.set(kNow * 1000 - c.ageMs);
    blockingWait(shortCache.saveListings(account, streamId, entries(c.cached, kNow - 7200)));
    clock.set(kNow * 1000);
    panel.clearRequests();

    const auto grid = blockingWait(repo->getGridForStream(streamId, channel(streamId)));
    EXPECT_EQ(grid.size(), c.expected);
    EXPECT_EQ(!panel.requests().empty(), c.panelAsked);
    for (const auto& e : grid) EXPECT_EQ(e.source, "Xtream");
  }
  // The panel's answer replaced the cached row.
  EXPECT_EQ(blockingWait(shortCache.getListings(account, 14))->size(), 48u);
}

TEST_F(EpgRepositoryTest, TheGridFallsBackFromTheTableToTheShortGuideToXmltv) {
  // The simple data table is empty for stream 20: the short EPG is asked for 200.
  guide.setProgrammes(20, {});
  blockingWait(repo->getGridForStream(20, channel(20)));
  EXPECT_EQ(asked("get_simple_data_table").size(), 1u);
  EXPECT_EQ(guide.shortEpgLimits(20), std::vector<int>{200});

  // Nothing on the panel: the XMLTV source, under the first key it holds.
  useXmltv("/guide/tv.xml");
  const auto grid = blockingWait(repo->getGridForStream(20, channel(20, " CH0002.test ")));
  ASSERT_EQ(grid.size(), 4u);
  EXPECT_EQ(grid[0].source, "XMLTV");
  EXPECT_EQ(grid[0].channelId, "ch0002.test");
  EXPECT_TRUE(blockingWait(xmltvCache.getListings(account, "ch0002.test")).has_value());

  // Nothing anywhere, nothing cached: an empty guide; a failure with nothing cached is thrown.
  guide.setProgrammes(21, {});
  EXPECT_TRUE(blockingWait(repo->getGridForStream(21, channel(21))).empty());
  guide.setStatus(22, 500);
  EXPECT_THROW(blockingWait(repo->getGridForStream(22, channel(22))), std::exception);
}

TEST_F(EpgRepositoryTest, XmltvServesNowPlayingOnlyAfterTheShortGuide) {
  useXmltv("/guide/tv.xml");
  // The short EPG answers, but both of its programmes have ended.
  guide.setProgrammes(30, programmes(30, 2, kNow - 7200));
  const auto fromXmltv = blockingWait(repo->getNowPlaying(30, channel(30, "ch0001.test")));
  ASSERT_TRUE(fromXmltv.has_value());
  EXPECT_EQ(fromXmltv->source, "XMLTV");
  EXPECT_EQ(fromXmltv->startTimestamp, kNow);
  EXPECT_EQ(guide.shortEpgLimits(30), std::vector<int>{8});
  const auto order = panel.requests();
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.front().path, "/player_api.php");
  EXPECT_EQ(order.back().path, "/guide/tv.xml");

  // With a programme on air in the short EPG, the XMLTV source is never loaded.
  panel.clearRequests();
  guide.setProgrammes(31, programmes(31, 3, kNow - 1800));
  const auto fromPanel = blockingWait(repo->getNowPlaying(31, channel(31, "ch0001.test")));
  ASSERT_TRUE(fromPanel.has_value());
  EXPECT_EQ(fromPanel->source, "Xtream");
  EXPECT_EQ(fromPanel->title, "Show 2");
  EXPECT_TRUE(panel.requests("/guide/tv.xml").empty());

  // A forced refresh skips both caches and loads the source again.
  panel.clearRequests();
  const auto forced = blockingWait(repo->getNowPlaying(30, channel(30, "ch0001.test"), true));
  EXPECT_EQ(forced->source, "XMLTV");
  EXPECT_EQ(panel.requests("/guide/tv.xml").size(), 1u);
  EXPECT_EQ(guide.shortEpgLimits(30), std::vector<int>{8});
}

TEST_F(EpgRepositoryTest, ACoverageRunAsksAtMostFiveChannelsAtOnce) {
  std::vector<LiveStream> streams;
  for (int id = 41; id <= 52; ++id) {
    guide.setProgrammes(id, programmes(id, 3, kNow - 1800));
    streams.push_back(channel(id));
  }
  guide.setStatus(47, 500);
  panel.setFault("/player_api.php", test_panel::PanelFault::delayed(150ms), "get_short_epg");

  const auto stats = blockingWait(repo->computeCoverage(streams));
  EXPECT_EQ(stats.totalStreams, 12);
  EXPECT_EQ(stats.streamsWithTitle, 11);
  EXPECT_EQ(stats.countBySource, (std::map<std::string, int>{{"Xtream", 11}, {"Fallback", 1}}));
  EXPECT_EQ(asked("get_short_epg").size(), 12u);
  EXPECT_EQ(panel.maxConcurrent("/player_api.php"), 5);
}

TEST_F(EpgRepositoryTest, PreloadingNowPlayingAsksOnlyForWhatTheIndexesLack) {
  EXPECT_TRUE(blockingWait(repo->preloadNowPlaying({})).empty());
  blockingWait(shortCache.saveListings(account, 61, entries(3, kNow - 1800)));
  repo->invalidateLocalIndexes();
  // Everything answered from the indexes: no request, no background refresh.
  auto fromCache = blockingWait(repo->preloadNowPlaying({channel(61)}));
  EXPECT_EQ(fromCache.at(61)->title, "Cached 2");
  EXPECT_EQ(fromCache.at(61)->source, "Cache");
  EXPECT_TRUE(panel.requests().empty());

  // Channel 62 is missing and asked. Channel 63 shows its variant's programme from the
  // indexes, and having no row of its own it is renewed behind the answer; 62, just fetched, is
  // not.
  families->consolidateForDisplay({channel(63, "", "Pro TV FHD"), channel(64, "", "Pro TV HD")});
  blockingWait(shortCache.saveListings(account, 64, entries(3, kNow - 1800, "Variant")));
  repo->invalidateLocalIndexes();
  guide.setProgrammes(62, programmes(62, 3, kNow - 1800));
  guide.setProgrammes(63, programmes(63, 3, kNow - 1800));
  const auto result = blockingWait(repo->preloadNowPlaying({channel(63), channel(62)}));
  EXPECT_EQ(result.at(63)->title, "Variant 2");
  EXPECT_EQ(result.at(62)->title, "Show 2");
  EXPECT_EQ(result.at(62)->source, "Xtream");
  QElapsedTimer waited;
  waited.start();
  while (guide.shortEpgLimits(63).empty() && waited.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(guide.shortEpgLimits(63), std::vector<int>{8});
  EXPECT_EQ(guide.shortEpgLimits(62), std::vector<int>{8});
}

// The panel's answers are stored a batch of five channels at a time, in one transaction, each
// in its channel's row.
TEST_F(EpgRepositoryTest, PreloadedAnswersAreStoredOneTransactionABatch) {
  std::vector<LiveStream> streams;
  for (int id = 71; id <= 77; ++id) {
    guide.setProgrammes(id, programmes(id, 3, kNow - 1800));
    streams.push_back(channel(id));
  }
  const auto db = blockingWait(database.database());
  int commits = 0;
  sqlite3_commit_hook(
      db->handle(),
      [](void* count) {
        ++*static_cast<int*>(count);
        return 0;
      },
      &commits);
  const auto result = blockingWait(repo->preloadNowPlaying(streams));
  sqlite3_commit_hook(db->handle(), nullptr, nullptr);
  EXPECT_EQ(commits, 2);
  data::EpgCacheDao reader{database, clock};
  for (const auto& stream : streams) {
    SCOPED_TRACE(stream.streamId);
    EXPECT_EQ(result.at(stream.streamId)->title, "Show 2");
    const auto stored = blockingWait(reader.getListings(account, stream.streamId));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 3u);
    EXPECT_EQ((*stored)[1].title, "Show 2");
  }
}

TEST_F(EpgRepositoryTest, AChannelBorrowsTheGuideOfItsFamily) {
  families->consolidateForDisplay({channel(71, "", "Pro TV FHD"), channel(72, "", "Pro TV HD"),
                                   channel(73, "", "Pro TV HD backup")});
  blockingWait(shortCache.saveListings(account, 73, entries(3, kNow - 1800, "Backup")));

  const auto maps = blockingWait(repo->hydrateMapsFromLocalCache({channel(71)}));
  EXPECT_EQ(maps.now.at(71).title, "Backup 2");
  EXPECT_EQ(maps.next.at(71)->title, "Backup 3");
  const auto grid = blockingWait(repo->getCachedGridForStream(71, channel(71)));
  ASSERT_EQ(grid.size(), 3u);
  EXPECT_EQ(grid[0].source, "Xtream");
  // The whole-account hydration reads the short-EPG index alone: no families.
  const auto all = blockingWait(repo->hydrateAllCachedFromLocalIndexes());
  EXPECT_EQ(all.now.size(), 1u);
  EXPECT_EQ(all.now.at(73).title, "Backup 2");

  // On the panel the representative has nothing; its primary variant is asked next.
  guide.setProgrammes(71, {});
  guide.setProgrammes(72, programmes(72, 3, kNow - 1800));
  const auto now = blockingWait(repo->getNowPlaying(71, channel(71)));
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(now->title, "Show 2");
  EXPECT_EQ(guide.shortEpgLimits(72), std::vector<int>{8});
  EXPECT_TRUE(guide.shortEpgLimits(73).empty());
}

TEST_F(EpgRepositoryTest, APrefetchReturnsBeforeTheGridArrives) {
  guide.setProgrammes(75, programmes(75, 6, kNow - 1800));
  panel.setFault("/player_api.php", test_panel::PanelFault::delayed(300ms),
                 "get_simple_data_table");
  blockingWait(repo->prefetchGridForStream(75, channel(75)));
  EXPECT_EQ(blockingWait(shortCache.getListings(account, 75)), std::nullopt);
  QElapsedTimer waited;
  waited.start();
  while (repo.use_count() > 1 && waited.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(blockingWait(shortCache.getListings(account, 75))->size(), 6u);
}

TEST(EpgChannelLookup, KeysAndFamiliesComeInTheirOrder) {
  auto families = std::make_shared<catalogue::LiveChannelGroupService>();
  const catalogue::CatalogueEpgChannelLookup lookup(families);
  // Without operator ids an id is its own canonical form.
  EXPECT_EQ(lookup.keysForChannel("  Pro TV HD ", " ProTV.ro ", 7),
            (std::vector<std::string>{"7", "ProTV.ro", "protv.ro", "protv.ro", "pro tv hd"}));
  EXPECT_EQ(lookup.keysForChannel("", "", 8), (std::vector<std::string>{"8"}));

  families->consolidateForDisplay({channel(1, "", "Pro TV HD"), channel(2, "", "Pro TV FHD"),
                                   channel(3, "", "Pro TV SD"),
                                   channel(4, "", "Pro TV HD backup")});
  EXPECT_EQ(lookup.epgLookupStreamIds(channel(3)), (std::vector<std::int64_t>{3, 2, 1, 4}));
  EXPECT_EQ(lookup.epgLookupStreamIds(channel(9)), (std::vector<std::int64_t>{9}));
}

TEST_F(EpgRepositoryTest, ConcurrentXmltvFallbacksShareOneLoad) {
  useXmltv("/guide/tv.xml");
  // A slow source, so that all five channels reach it while it loads.
  panel.setFault("/guide/tv.xml", test_panel::PanelFault::delayed(300ms));
  std::vector<LiveStream> streams;
  for (int id = 81; id <= 85; ++id) {
    guide.setProgrammes(id, {});
    streams.push_back(channel(id, "ch000" + std::to_string(id - 80 > 3 ? 3 : id - 80) + ".test"));
  }
  const auto result = blockingWait(repo->preloadNowPlaying(streams));
  for (const auto& s : streams) EXPECT_EQ(result.at(s.streamId)->source, "XMLTV");
  EXPECT_EQ(panel.requests("/guide/tv.xml").size(), 1u);
}

TEST_F(EpgRepositoryTest, WarmingTheXmltvCache) {
  // No source: nothing stored, the indexes left as they were.
  blockingWait(shortCache.saveListings(account, 91, entries(3, kNow - 1800)));
  blockingWait(repo->warmLocalCacheIndexes());
  blockingWait(shortCache.clearAccount(account));
  EXPECT_EQ(blockingWait(repo->warmXmltvCacheFromSettings()), 0);
  EXPECT_EQ(blockingWait(repo->preloadNowPlayingFromCache({channel(91)})).size(), 1u);

  useXmltv("/guide/tv.xml");
  EXPECT_EQ(blockingWait(repo->warmXmltvCacheFromSettings()), 3);
  EXPECT_EQ(blockingWait(xmltvCache.getAllListingsForAccount(account)).size(), 3u);
  // The indexes were dropped and reload with the new rows.
  const auto now =
      blockingWait(repo->preloadNowPlayingFromCache({channel(91), channel(92, "ch0003.test")}));
  EXPECT_EQ(now.count(91), 0u);
  EXPECT_EQ(now.at(92).source, "XMLTV");

  // A broken document fails the warm and leaves the cache as it was.
  useXmltv("/guide/broken.xml");
  EXPECT_THROW(blockingWait(repo->warmXmltvCacheFromSettings()), panel::XmltvLoadError);
  EXPECT_EQ(blockingWait(xmltvCache.getAllListingsForAccount(account)).size(), 3u);

  blockingWait(repo->clearCache());
  EXPECT_TRUE(blockingWait(xmltvCache.getAllListingsForAccount(account)).empty());
  EXPECT_TRUE(blockingWait(repo->preloadNowPlayingFromCache({channel(92, "ch0003.test")})).empty());
}

TEST_F(EpgRepositoryTest, NextProgrammesComeFromTheIndexesThenFromTheGrid) {
  blockingWait(shortCache.saveListings(account, 95, entries(3, kNow - 1800)));
  guide.setProgrammes(96, programmes(96, 4, kNow - 1800));
  repo->invalidateLocalIndexes();
  const auto next = blockingWait(repo->preloadNextProgram({channel(95), channel(96)}));
  EXPECT_EQ(next.at(95)->title, "Cached 3");
  EXPECT_EQ(next.at(96)->title, "Show 3");
  EXPECT_TRUE(asked("get_simple_data_table").size() == 1u);  // only for 96
}

}  // namespace

// The short-EPG index holds three channels and four entries each here: what it drops comes back
// from the cache (now, next and the whole grid) without a request to the panel, also once the
// entries it kept have ended.
TEST_F(EpgRepositoryTest, TheBoundedShortGuideIndexGivesBackWhatItDroppedFromTheCache) {
  auto bounded = EpgRepository::create(
      account, api, {panel.baseUrl(), kUser, kPassword},
      {.database = &database,
       .clock = &clock,
       .lookup = std::make_shared<catalogue::CatalogueEpgChannelLookup>(families),
       .shortIndex = {.entriesPerChannel = 4, .channels = 3}});
  std::vector<LiveStream> shown;
  for (int id = 71; id <= 76; ++id) {
    blockingWait(
        shortCache.saveListings(account, id, entries(100, kNow - 3600, "Ch" + std::to_string(id))));
    shown.push_back(channel(id));
  }
  const auto expectNowNext = [&](int onAir) {
    const auto maps = blockingWait(bounded->hydrateMapsFromLocalCache(shown));
    for (const auto& s : shown) {
      SCOPED_TRACE(s.streamId);
      const std::string title = "Ch" + std::to_string(s.streamId) + " ";
      ASSERT_EQ(maps.now.count(s.streamId), 1u);
      EXPECT_EQ(maps.now.at(s.streamId).title, title + std::to_string(onAir));
      ASSERT_TRUE(maps.next.at(s.streamId));
      EXPECT_EQ(maps.next.at(s.streamId)->title, title + std::to_string(onAir + 1));
    }
  };
  expectNowNext(3);  // 20:00 is the third half hour
  // The whole cached grid, not the index's head of it.
  EXPECT_EQ(blockingWait(bounded->getCachedGridForStream(71, channel(71))).size(), 100u);
  EXPECT_EQ(blockingWait(bounded->getCachedGridForStream(76, channel(76))).size(), 100u);
  // Past the four entries kept: the index has nothing on air left.
  clock.advance(3 * 3600 * 1000);
  expectNowNext(9);
  const auto all = blockingWait(bounded->hydrateAllCachedFromLocalIndexes());
  EXPECT_LE(all.now.size(), 3u);
  EXPECT_TRUE(panel.requests().empty());
}

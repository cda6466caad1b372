#include "frame/guide/epg_providers.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "app/panel/guide/half_hour_guide.h"
#include "catalogue/live_channel_group_service.h"
#include "data/local/epg_cache_dao.h"
#include "data/local/epg_settings_dao.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/startup/startup_providers.h"
#include "guide_panel.h"
#include "xmltv_fixture.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using data::EpgEntry;
using data::LiveStream;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;
using test_panel::PanelFault;

namespace {

constexpr std::int64_t kNow = 1'709'323'200;  // the test panel's "now": programme 2 on air

std::vector<EpgEntry> cachedEntries(int count, std::int64_t firstStart, const std::string& title) {
  return panel::test::halfHourEntries(count, firstStart, title);
}

// A container over its own loopback panel of the given size, signed in, the clock at the
// panel's "now".
class EpgSetup : public FrameFixture {
 public:
  explicit EpgSetup(test_panel::CatalogueSize size = {}) : FrameFixture(size) {
    c = std::make_unique<ProviderContainer>(
        overrides({catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
                   clockProvider.overrideWithValue(&clock),
                   channelEpgSlowPauseProvider.overrideWithValue(40ms)}));
    c->read(liveChannelGroupServiceProvider)->clear();
    c->read(liveCategoriesProvider);
    c->read(liveStreamsProvider);
    c->read(channelEpgProvider);
  }
  ~EpgSetup() {
    c.reset();
    spin(100);  // background guide work lets go of its repository
  }
  void signIn() {
    ASSERT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
    spin(50);
  }
  std::int64_t account() const { return c->read(authProvider).session->account.id; }
  ChannelEpgNotifier& epg() { return c->notifier(channelEpgProvider); }
  // The guide requests in arrival order, as stream ids.
  std::vector<int> guideAsks() const {
    std::vector<int> out;
    for (const auto& r : panel.requests("/player_api.php")) {
      const auto action = r.queryValue("action");
      if (action != "get_short_epg" && action != "get_simple_data_table") continue;
      out.push_back(std::stoi(r.queryValue("stream_id").value_or("0")));
    }
    return out;
  }
  std::vector<LiveStream> channels() {
    return blockingWait(c->read(liveRepositoryProvider)->getAllLiveStreams());
  }

  support::ManualClock clock{kNow * 1000};
  data::EpgCacheDao shortCache{*database, clock};
  std::unique_ptr<ProviderContainer> c;
};

TEST(EpgProviders, TheFirstNetworkPassCoversFortyChannelsAndTheRestFollowInSmallBatches) {
  struct Case {
    int channels;
    bool slowPass;
  };
  for (const Case tc : {Case{40, false}, Case{41, true}}) {
    SCOPED_TRACE(tc.channels);
    EpgSetup s({.liveCategories = 1, .channelsPerCategory = tc.channels});
    s.signIn();
    // Showing the category applies its list to the guide: cache, then the network.
    blockingWait(s.c->notifier(liveStreamsProvider)
                     .selectCategory({.categoryId = "1", .categoryName = "Live 1"}));
    ASSERT_TRUE(FrameFixture::waitFor(
        [&] { return s.epg().state().nowByStream.size() == std::size_t(tc.channels); }, 8000));
    FrameFixture::spin(500);
    const auto asks = s.guideAsks();
    const std::set<int> distinct(asks.begin(), asks.end());
    EXPECT_EQ(distinct.size(), std::size_t(tc.channels));
    if (tc.slowPass) {
      const int last = 1000 + tc.channels;  // the 41st channel's stream id
      const auto firstOfLast = std::find(asks.begin(), asks.end(), last);
      ASSERT_NE(firstOfLast, asks.end());
      // Every ask of the first forty came before it.
      for (auto it = firstOfLast; it != asks.end(); ++it) EXPECT_EQ(*it, last);
    }
    EXPECT_EQ(s.epg().state().nowByStream.at(1001).title.empty(), false);
    EXPECT_TRUE(s.epg().state().hasLoaded);
  }
}

TEST(EpgProviders, ABlankNetworkAnswerKeepsTheCachedProgramme) {
  EpgSetup s;
  s.signIn();
  blockingWait(
      s.shortCache.saveListings(s.account(), 1001, cachedEntries(3, kNow - 1800, "Cached")));
  s.epg().clear();  // the indexes were built at sign-in, before this row
  const auto channel = s.channels().at(0);
  ASSERT_EQ(channel.streamId, 1001);
  blockingWait(s.epg().hydrateForStreams({channel}));
  ASSERT_EQ(s.epg().state().nowByStream.count(1001), 1u);
  ASSERT_EQ(s.epg().state().nowByStream.at(1001).title, "Cached 2");

  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"no listings", R"({"epg_listings":[]})"},
      {"a listing without title or times", R"({"epg_listings":[{"id":"1","title":""}]})"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    s.panel.clearFaults();
    for (const char* action : {"get_short_epg", "get_simple_data_table"}) {
      s.panel.setFault("/player_api.php", PanelFault::answer("application/json", tc.body), action);
    }
    blockingWait(s.epg().forceNetworkRefresh({channel}));
    EXPECT_FALSE(s.epg().state().isLoading);
    EXPECT_EQ(s.epg().state().nowByStream.at(1001).title, "Cached 2");
    blockingWait(s.epg().prioritizeStream(channel));
    EXPECT_EQ(s.epg().state().nowByStream.at(1001).title, "Cached 2");
  }
}

TEST(EpgProviders, ALongListIsReadFromTheGuideCacheSliceBySliceWithNoChannelLeftOut) {
  EpgSetup s;
  s.signIn();
  constexpr int kSlice = static_cast<int>(ChannelEpgNotifier::kHydrateSlice);
  constexpr int kChannels = 2 * kSlice + 500;
  std::vector<LiveStream> list;
  for (int k = 0; k < kChannels; ++k) {
    LiveStream stream;
    stream.streamId = 50'000 + k;
    stream.name = "Long " + std::to_string(k);
    list.push_back(stream);
  }
  // The first and last channel of each slice and the list's last one.
  const std::vector<int> cached{0, kSlice - 1, kSlice, 2 * kSlice - 1, 2 * kSlice, kChannels - 1};
  for (const int k : cached) {
    blockingWait(
        s.shortCache.saveListings(s.account(), 50'000 + k, cachedEntries(3, kNow - 1800, "Slice")));
  }
  s.epg().clear();  // the indexes were built at sign-in, before these rows
  blockingWait(s.epg().hydrateForStreams(list));
  const auto& now = s.epg().state().nowByStream;
  EXPECT_EQ(now.size(), cached.size());
  for (const int k : cached) {
    ASSERT_EQ(now.count(50'000 + k), 1u) << k;
    EXPECT_EQ(now.at(50'000 + k).title, "Slice 2");
  }
  EXPECT_TRUE(s.epg().state().hasLoaded);
}

TEST(EpgProviders, APrioritisedChannelIsAskedAtOnceAndAClearDropsPassesUnderWay) {
  EpgSetup s;
  s.signIn();
  const auto all = s.channels();
  blockingWait(s.epg().prioritizeStream(all.at(2)));
  EXPECT_EQ(s.epg().state().nowByStream.size(), 1u);
  EXPECT_FALSE(s.epg().state().nowByStream.at(all.at(2).streamId).title.empty());
  EXPECT_EQ(s.epg().state().nextByStream.count(all.at(2).streamId), 1u);

  s.panel.setFault("/player_api.php", PanelFault::delayed(300ms), "get_short_epg");
  s.epg().refreshInBackground(all);
  FrameFixture::spin(50);
  s.epg().clear();  // the answers on their way belong to a guide that is gone
  FrameFixture::spin(900);
  EXPECT_EQ(s.epg().state(), ChannelEpgState{});
}

TEST(EpgProviders, ATileHearsOnlyItsOwnChannelsEntry) {
  EpgSetup s;
  int heardA = 0;
  int heardB = 0;
  auto subA = s.c->listen(channelNowEpgProvider(1), [&](const auto&, const auto&) { ++heardA; });
  auto subB = s.c->listen(channelNextEpgProvider(2), [&](const auto&, const auto&) { ++heardB; });
  const EpgEntry on{.title = "On", .startTimestamp = kNow, .stopTimestamp = kNow + 60};
  s.epg().mergeMaps({{2, on}}, {});
  EXPECT_EQ(heardA, 0);
  EXPECT_EQ(heardB, 0);
  s.epg().mergeMaps({{1, on}}, {{2, on}});
  EXPECT_EQ(heardA, 1);
  EXPECT_EQ(heardB, 1);
  EXPECT_EQ(s.c->read(channelNowEpgProvider(1))->title, "On");
  s.epg().mergeMaps({{1, on}}, {});  // the same entry again
  EXPECT_EQ(heardA, 1);
  EXPECT_FALSE(s.c->read(channelNowEpgProvider(3)).has_value());
}

// The guide's maps are held once: the container's value and its previous one share the
// notifier's entries, and a merge copies only the entries it changes.
TEST(EpgProviders, TheStateCopiesShareOneEntryPerChannel) {
  EpgSetup s;
  const EpgEntry on{.title = "On", .startTimestamp = kNow, .stopTimestamp = kNow + 60};
  const EpgEntry later{.title = "Later", .startTimestamp = kNow + 60, .stopTimestamp = kNow + 120};
  s.epg().mergeMaps({{1, on}, {2, on}}, {{1, later}});
  const ChannelEpgState before = s.c->read(channelEpgProvider);
  const EpgEntry* one = s.epg().state().nowByStream.find(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(before.nowByStream.find(1), one);
  s.epg().mergeMaps({{1, on}, {2, later}}, {});
  const auto& after = s.epg().state();
  EXPECT_EQ(s.c->read(channelEpgProvider).nowByStream.find(2), after.nowByStream.find(2));
  EXPECT_EQ(after.nowByStream.find(1), one) << "an entry that did not change";
  EXPECT_EQ(after.nextByStream.find(1), before.nextByStream.find(1));
  EXPECT_EQ(after.nowByStream.at(2).title, "Later");
  EXPECT_EQ(before.nowByStream.at(2).title, "On") << "the state before stays as it was";
}

TEST(EpgProviders, DownloadingTheWholeGuideReportsItsOutcome) {
  struct Case {
    const char* name;
    test_panel::CatalogueSize size;
    bool signIn;
    bool xmltv;
    bool panelFails;
    std::string text;
  };
  const Case cases[] = {
      {"signed out", {}, false, false, false, "Conectează-te la cont pentru EPG."},
      {"no channels",
       {.liveCategories = 0},
       true,
       false,
       false,
       "Niciun canal în listă — reîncarcă listele."},
      {"done", {}, true, false, false, "EPG salvat: 12/12 canale"},
      {"done with XMLTV", {}, true, true, false, "EPG salvat: 12/12 canale, XMLTV 3 chei"},
      {"the panel fails", {}, true, false, true, "EPG download eșuat: "},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    EpgSetup s(tc.size);
    if (tc.signIn) s.signIn();
    std::optional<test_panel::GuidePanel> guide;  // after the sign-in: it answers the login too
    if (tc.xmltv) {
      guide.emplace(s.panel);
      guide->serveDocument(
          "/guide/tv.xml",
          test_panel::gzipBytes(test_panel::makeXmltvGuide(
              {.channels = 3, .programmesPerChannel = 4, .startSec = kNow - 3600})));
      data::EpgSettingsDao settings(*s.database, s.clock);
      blockingWait(settings.saveSettings({.xmltvUrl = s.panel.baseUrl() + "/guide/tv.xml"}));
    }
    if (tc.panelFails) {
      s.panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_live_streams");
    }
    bool sawLoading = false;
    auto sub = s.c->listen(channelEpgProvider, [&](const auto&, const ChannelEpgState& st) {
      sawLoading = sawLoading || st.isLoading;
    });
    const auto text = blockingWait(s.epg().forceDownloadAllDeviceEpg());
    if (tc.panelFails) {
      EXPECT_TRUE(text.starts_with(tc.text)) << text;
      EXPECT_GT(text.size(), tc.text.size());
      EXPECT_EQ(text.find(panel::test::kPassword), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, tc.text);
    }
    EXPECT_FALSE(s.epg().state().isLoading);
    EXPECT_EQ(sawLoading, tc.signIn);
  }
}

TEST(EpgProviders, ThePlayersGuideNeverShrinks) {
  struct Case {
    const char* name;
    int cached;
    std::size_t shownAfter;
  };
  const Case cases[] = {
      {"120 cached, the panel has 80", 120, 120},
      {"3 cached, the panel has 80", 3, 80},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    EpgSetup s;
    s.signIn();
    test_panel::GuidePanel guide(s.panel);  // after the sign-in: it answers the login too
    guide.setProgrammes(1001, panel::test::halfHourProgrammes(1001, 80, kNow - 3600));
    blockingWait(s.shortCache.saveListings(s.account(), 1001,
                                           cachedEntries(tc.cached, kNow - 3600, "Cached")));
    s.c->read(epgRepositoryProvider)->invalidateLocalIndexes();
    const auto& grid = playerStreamEpgGridProvider(1001);
    EXPECT_EQ(blockingWait(s.c->future(grid)).size(), std::size_t(tc.cached));
    FrameFixture::spin(600);
    const auto shown = s.c->read(grid);
    ASSERT_TRUE(shown.hasValue());
    EXPECT_EQ(shown.value()->size(), tc.shownAfter);
  }
}

TEST(EpgProviders, TheGuideFollowsTheLiveListButNotItsLoadingFlag) {
  EpgSetup s;
  s.signIn();
  auto& live = s.c->notifier(liveStreamsProvider);
  blockingWait(live.selectCategory({.categoryId = "1", .categoryName = "Live 1"}));
  ASSERT_TRUE(FrameFixture::waitFor([&] { return s.epg().state().nowByStream.size() == 4; }));
  FrameFixture::spin(300);
  int merges = 0;
  auto sub = s.c->listen(channelEpgProvider, [&](const auto&, const auto&) { ++merges; });
  s.panel.setFault("/player_api.php", PanelFault::delayed(400ms), "get_live_streams");
  live.refreshCategory();  // loading now, the same list again later
  ASSERT_TRUE(s.c->read(liveStreamsProvider).isLoading);
  FrameFixture::spin(250);
  EXPECT_EQ(merges, 0);  // the loading flag alone changes nothing
  ASSERT_TRUE(FrameFixture::waitFor([&] { return merges > 0; }));  // its end applies the list
}

TEST(EpgProviders, ASignInMergesTheAccountsWholeCacheAndClearingEmptiesEverything) {
  EpgSetup s;
  s.signIn();
  const auto account = s.account();
  // Nothing cached: hydrating the whole account publishes nothing.
  int publications = 0;
  {
    auto sub = s.c->listen(channelEpgProvider, [&](const auto&, const auto&) { ++publications; });
    blockingWait(s.epg().hydrateEntireAccountCache());
  }
  EXPECT_EQ(publications, 0);
  EXPECT_FALSE(s.epg().state().hasLoaded);

  blockingWait(s.shortCache.saveListings(account, 1005, cachedEntries(3, kNow - 1800, "Kept")));
  blockingWait(s.c->notifier(authProvider).logout());
  s.signIn();  // the same account again: a new session, whose cache is merged at once
  ASSERT_TRUE(FrameFixture::waitFor([&] { return s.epg().state().nowByStream.count(1005) == 1; }));
  EXPECT_EQ(s.epg().state().nowByStream.at(1005).title, "Kept 2");

  const auto& grid = streamEpgGridProvider(1005);
  EXPECT_FALSE(blockingWait(s.c->future(grid)).empty());
  blockingWait(s.c->read(clearEpgCacheProvider)());
  EXPECT_EQ(s.epg().state(), ChannelEpgState{});
  EXPECT_TRUE(blockingWait(s.shortCache.getAllListingsForAccount(account)).empty());
  EXPECT_TRUE(s.c->read(grid).isLoading());  // asked again
}

}  // namespace

// A warm start: the session restored from the device, its refresh from the panel landing while
// the guide's first pass for the restored list is still on its way. The refresh makes new
// repositories and drops that pass; the list must be applied again on the new one.
TEST(EpgProviders, APassDroppedByARefreshedSessionIsAskedAgainOnItsNewRepository) {
  EpgSetup s;
  s.signIn();
  // The restore's refresh from the panel waits until released; the guide's first asks hang.
  s.panel.setFault("/player_api.php", PanelFault::heldUntilReleased(), "");
  for (const char* action : {"get_short_epg", "get_simple_data_table"}) {
    s.panel.setFault("/player_api.php", PanelFault::hanging(), action);
  }
  blockingWait(s.c->notifier(authProvider).bootstrap());
  ASSERT_EQ(s.c->read(authProvider).status, AuthStatus::authenticated);
  const auto restored = s.c->read(epgRepositoryProvider);
  blockingWait(s.c->notifier(liveStreamsProvider)
                   .selectCategory({.categoryId = "1", .categoryName = "Live 1"}));
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !s.guideAsks().empty(); }));

  // The refresh lands (the first pass's asks fail with it): a new repository, the guide asked
  // again through it.
  s.panel.clearFaults();
  s.panel.releaseHangs();
  ASSERT_TRUE(FrameFixture::waitFor([&] { return s.c->read(epgRepositoryProvider) != restored; }));
  EXPECT_TRUE(FrameFixture::waitFor([&] { return s.epg().state().nowByStream.size() == 4; }, 5000))
      << s.epg().state().nowByStream.size();
  // The restore's probes of the backend end with the container.
  EXPECT_TRUE(FrameFixture::endAndSettle(s.c));
}

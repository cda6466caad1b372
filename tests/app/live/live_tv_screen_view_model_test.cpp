/*
 * Tests the live screen's view model without a window, against a loopback panel and with fake
 * players. Two clocks run side by side: FrameFixture::spin and waitFor let real requests finish,
 * while the FakeTimeline moves preview delays and polls forward by hand. Steps the view model puts
 * off to the next frame collect in `frames` until drawFrames() runs them. A test calls boot() to
 * sign in, then make() or enter() to create the screen, and shutDown() takes it all apart in the
 * reverse order.
 */
#include "live/live_tv_screen_view_model.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"
#include "app/frame/frame_test_fixture.h"
#include "app/playback/controllers/fake_player.h"
#include "app/playback/controllers/fake_timeline.h"
#include "app/playback/controllers/launched.h"
#include "data/local/parental_settings_dao.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/playback_connection_registry.h"
#include "support/router/router.h"
#include "ui/focus/tv_browse_focus_registry.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;
using data::LiveStream;
using frame::test::FrameFixture;
using playback::testing::FakePlayers;
using playback::testing::FakeTimeline;
using playback::testing::launch;
using support::blockingWait;
using support::state::ProviderContainer;

// How a test's panel and account are set up.
struct Options {
  // With these sizes the plain channels have ids that run on from 1001, 30 to a category, so
  // category "2" starts at 1031. Tests that expect 30 rows rely on this default.
  test_panel::CatalogueSize size{
      .liveCategories = 3, .channelsPerCategory = 30, .adultChannels = 3};
  bool tv = true;
  bool parentalControl = false;
  // Left empty, boot() stores no last visit, and the screen has to fall back to its default
  // category.
  std::optional<std::string> rememberedCategory{};
  std::optional<std::int64_t> rememberedChannel{};
};

// The screen on the loopback panel: a signed-in container, scripted preview players on a manual
// timeline, and frames the test draws by hand.
class LiveTvScreenViewModelTest : public catalogue::test::LiveRulesTest {
 protected:
  void TearDown() override {
    shutDown();
    LiveRulesTest::TearDown();
  }

  // Ends the screen, its players and its container's work, then the container and the panel:
  // also between the cases of one test, so no case's steps are left waiting at exit.
  void shutDown() {
    // The screen goes first, so that it starts nothing new. Two fake minutes then let its leftover
    // timers and coroutines run out before the remaining connections are released, and five more
    // seconds finish that release.
    state.reset();
    timeline.settle(2min);
    launch(playback::PlaybackConnectionRegistry::releaseAll());
    timeline.settle(5s);
    // Guide requests still on their way end before their client goes.
    if (container) {
      FrameFixture::waitFor(
          [&] { return !container->notifier(frame::channelEpgProvider).state().isLoading; }, 8000);
      // Its background pass goes on asking after the first answers: wait until it stops.
      for (std::size_t seen = SIZE_MAX, rounds = 0; seen != guideAsked().size() && rounds < 30;
           ++rounds) {
        // Stops once a 400 ms round adds no request, or after 30 rounds, about 12 seconds. The
        // count starts at SIZE_MAX so that the first comparison can't match and at least one round
        // runs.
        seen = guideAsked().size();
        FrameFixture::spin(400);
      }
    }
    // The container was built from the fixture's overrides and talks to its panel, so it goes
    // before the fixture.
    container.reset();
    fixture.reset();
  }

  // Signs in to a fresh panel and stores what an earlier visit would have left, without creating
  // the screen. The order counts: the parental settings need the account id of the signed-in
  // session, and the remembered place has to be stored before make() reads it.
  void boot(Options options = {}) {
    fixture = std::make_unique<FrameFixture>(options.size);
    const bool tv = options.tv;
    auto flag = [tv](support::state::Ref&) -> QCoro::Task<bool> { co_return tv; };
    auto no = [](support::state::Ref&) -> QCoro::Task<bool> { co_return false; };
    container = std::make_unique<ProviderContainer>(fixture->overrides({
        frame::catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
        frame::isAndroidTvDeviceProvider.overrideWith(flag),
        frame::isFireTvDeviceProvider.overrideWith(no),
        frame::channelEpgSlowPauseProvider.overrideWithValue(std::chrono::milliseconds(0)),
    }));
    auto& c = *container;
    // Reading the providers creates them ahead of the login below, so they are in place when the
    // session appears.
    c.read(frame::liveCategoriesProvider);
    c.read(frame::liveStreamsProvider);
    c.read(frame::channelEpgProvider);  // its sign-in pass runs before the screen's
    c.notifier(frame::contentCacheReadyProvider).set(true);
    ASSERT_TRUE(blockingWait(
        c.notifier(frame::authProvider).loginFromResolvedCredentials(fixture->credentials())));
    // Login returning doesn't mean the categories have arrived, and the tests look them up by id
    // straight away.
    ASSERT_TRUE(FrameFixture::waitFor([&] {
      const auto& s = c.notifier(frame::liveCategoriesProvider).state();
      return !s.isLoading && !s.categories.empty();
    }));
    FrameFixture::waitFor([&] { return c.read(frame::isAndroidTvDeviceProvider).hasValue(); });
    if (options.rememberedCategory) {
      blockingWait(c.notifier(frame::appPreferencesProvider)
                       .setLastLiveBrowse(options.rememberedCategory, options.rememberedChannel));
    }
    if (options.parentalControl) {
      // Written straight to the database for this account, with adult content set to ask for a
      // PIN. No test here enters one, so the gate refuses.
      data::ParentalSettingsDao dao(*c.read(frame::databaseHelperProvider));
      data::ParentalConfig config;
      config.enabled = true;
      config.adultMode = data::AdultContentMode::pin;
      blockingWait(dao.saveConfig(c.read(frame::authProvider).session->account.id, config));
    }
    // The first location of a session is home; the screen's pushes come after it.
    auto router = c.read(frame::appRouterProvider);
    router->go("/live");
    router->go("/live");
    FrameFixture::spin(50);
    // Forgets the requests made while signing in, so that guideAsked() counts from the screen's
    // creation on.
    fixture->panel.clearRequests();
  }

  // Creates and starts the screen but waits for nothing. Calling it again after state.reset()
  // plays a second visit, since the container keeps the selection, the query and the stored
  // position.
  void make(bool wide = true) {
    LiveTvScreenViewModel::Environment environment;
    environment.container = container.get();
    // Steps for the next frame are queued in the test instead of running, which lets a test look
    // at the state between two frames.
    environment.afterFrame = [this](std::function<void()> step) {
      frames.push_back(std::move(step));
    };
    environment.runtime = timeline.runtime(players.factory());
    environment.runtime.gate = &gate;
    state = std::make_unique<LiveTvScreenViewModel>(std::move(environment));
    // The layout is set before start(), so entry already runs in the layout under test.
    state->setWide(wide);
    state->start();
  }

  // Draws frames until nothing waits for one (at most `limit`), letting answers in between.
  void drawFrames(int limit = 8) {
    for (int i = 0; i < limit && !frames.empty(); ++i) {
      // The queue is emptied before its steps run, because a step may ask for another frame. That
      // one lands in the new queue and waits for the next round, just as a real second frame
      // would.
      auto due = std::move(frames);
      frames.clear();
      for (auto& step : due) step();
      QCoreApplication::processEvents();
    }
  }
  // Lets the panel answer, the fake waits run and the frames draw.
  void settle(std::chrono::milliseconds fake = 0ms) {
    FrameFixture::spin(120);
    timeline.advance(fake);
    drawFrames();
    FrameFixture::spin(60);
    drawFrames();
  }
  // Makes the screen and waits until a category is selected and its channels are loaded. Frames
  // are drawn inside the wait, because entry itself may hang on a queued step.
  void enter(bool wide = true) {
    make(wide);
    settle();
    ASSERT_TRUE(FrameFixture::waitFor([&] {
      drawFrames();
      const auto& s = streams();
      return s.selectedCategoryId && !s.isLoading && !s.filtered.empty();
    }));
    settle();
  }

  const frame::LiveStreamsState& streams() const {
    return container->notifier(frame::liveStreamsProvider).state();
  }
  // Returns a reference into the provider's state, not a copy. An unknown id throws, which fails
  // the test at once instead of selecting something else.
  const data::LiveCategory& category(const std::string& id) const {
    for (const auto& c : container->notifier(frame::liveCategoriesProvider).state().categories) {
      if (c.categoryId == id) return c;
    }
    throw std::runtime_error("no category " + id);
  }
  // Returns the view model's own answer: false when the category was refused, and also when the
  // selection did not finish in time.
  bool select(const std::string& id, bool focusChannels = false) {
    auto run = launch(state->selectCategory(category(id), focusChannels));
    FrameFixture::waitFor([&] { return run->done; });
    settle();
    return run->done && run->value && *run->value;
  }
  // Stream ids the guide asked the panel for, in order.
  std::vector<std::int64_t> guideAsked() const {
    std::vector<std::int64_t> ids;
    for (const auto& r : fixture->panel.requests("/player_api.php")) {
      // The same endpoint serves other actions as well, so only the guide requests are kept. An id
      // asked for twice appears twice, which is why the callers compare sets.
      if (r.queryValue("action") != "get_short_epg") continue;
      if (auto id = r.queryValue("stream_id")) ids.push_back(std::stoll(*id));
    }
    return ids;
  }
  // A list shorter than n gives all its ids.
  static std::set<std::int64_t> firstIds(const std::vector<LiveStream>& list, std::size_t n) {
    std::set<std::int64_t> ids;
    for (std::size_t i = 0; i < n && i < list.size(); ++i) ids.insert(list[i].streamId);
    return ids;
  }
  // Players opened for the channel.
  int openedFor(std::int64_t streamId) const {
    int n = 0;
    for (const auto& p : players.opened) {
      // The id is matched between its slash and the dot of the extension, so 1003 is not found in
      // "/11003.ts". Players already disposed still count, which makes this the number of times a
      // channel was ever opened.
      n += p->uri.contains(QStringLiteral("/%1.").arg(streamId));
    }
    return n;
  }
  // Unlike openedFor(), this skips disposed players, so null means that nothing is playing the
  // channel now.
  std::shared_ptr<playback::testing::FakePlayer> playerFor(std::int64_t streamId) const {
    for (const auto& p : players.opened) {
      if (p->uri.contains(QStringLiteral("/%1.").arg(streamId)) && !p->isDisposed()) return p;
    }
    return nullptr;
  }
  // Presses OK and then lets two fake seconds pass, enough for the preview to open and for the
  // steps after the pin to run.
  void activate(int position) {
    state->channelActivated(position);
    settle();
    timeline.advance(2s);
    settle();
  }

  // Members are destroyed in reverse order, so the screen goes before the gate, the players and
  // the timeline it was given, and the container before the fixture. `players` is built on
  // `timeline` and must stay below it.
  std::unique_ptr<FrameFixture> fixture;
  std::unique_ptr<ProviderContainer> container;
  FakeTimeline timeline;
  FakePlayers players{timeline};
  playback::GlobalPlaybackGate gate;
  std::vector<std::function<void()>> frames;
  std::unique_ptr<LiveTvScreenViewModel> state;
};

TEST_F(LiveTvScreenViewModelTest, EntryRestoresTheRememberedCategoryAndChannel) {
  // 1000 + 30 + 5 is the fifth channel of the second category, so it is expected at index 4.
  boot({.rememberedCategory = "2", .rememberedChannel = 1000 + 30 + 5});
  enter();
  EXPECT_EQ(streams().selectedCategoryId, "2");
  EXPECT_EQ(state->focusedChannelIndex(), 4);
  EXPECT_EQ(state->panel()->currentIndex(), 4);
  EXPECT_EQ(state->channels()->current(), 4);
  // No item takes the focus without a window, so a focus request shows as pending on its node.
  EXPECT_TRUE(state->channelsScope()->focusPending());
  EXPECT_TRUE(state->panel()->listFocusNode()->focusPending());
  // Entry focus reports the remembered position: no preview starts by itself.
  EXPECT_FALSE(state->previewStreamId());
  // The list rows are the state's own storage.
  EXPECT_EQ(state->channels()->at(3), &streams().filtered[3]);

  // The next visit finds the category still selected: the rail shows it, focus stays on the
  // list.
  state.reset();
  make();
  ASSERT_TRUE(FrameFixture::waitFor([&] {
    settle();
    return state->panel()->listFocusNode()->focusPending();
  }));
  EXPECT_EQ(streams().selectedCategoryId, "2");
  EXPECT_EQ(state->focusedChannelIndex(), 4);
  EXPECT_EQ(state->rail()->currentIndex(), state->categories()->indexForId("2"));
  EXPECT_FALSE(state->rail()->nodeFor(state->rail()->currentIndex())->focusPending());
}

TEST_F(LiveTvScreenViewModelTest, TheDefaultCategoryWhenTheRememberedOneIsUnusable) {
  // `name` shows up in the failure trace, and `expected` is the category id the screen must choose
  // by itself.
  struct Case {
    const char* name;
    std::optional<std::string> remembered;
    int liveCategories;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing remembered", std::nullopt, 3, "1"},
      {"a virtual category is not restored", "__favorites__", 3, "1"},
      {"absent from the list", "77", 3, "1"},
      {"only the virtual categories", std::nullopt, 0, "__all_channels__"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shutDown();
    Options options;
    options.size.liveCategories = c.liveCategories;
    // Without adult channels, the last case has nothing in its list but the virtual categories.
    options.size.adultChannels = 0;
    options.size.channelsPerCategory = 4;
    options.rememberedCategory = c.remembered;
    boot(options);
    make();
    ASSERT_TRUE(FrameFixture::waitFor([&] {
      settle();
      return streams().selectedCategoryId.has_value();
    }));
    EXPECT_EQ(streams().selectedCategoryId, c.expected);
  }
}

TEST_F(LiveTvScreenViewModelTest, TheFocusedChannelPreviewsSilently550MsAfterTheLastMove) {
  boot();
  enter();
  const auto list = streams().filtered;
  // The moves are 300 ms apart, so each one restarts the 550 ms wait. By the end of the loop 1200
  // ms have gone by, but only 300 since the last move, and nothing may have opened.
  for (int i = 1; i <= 4; ++i) {
    state->channelIndexFocused(i);
    EXPECT_EQ(state->previewStreamId(), list[static_cast<std::size_t>(i)].streamId);  // at once
    timeline.advance(300ms);
  }
  EXPECT_TRUE(players.opened.empty());
  // This makes 600 ms since the last move, just past the 550 ms limit.
  timeline.advance(300ms);
  settle(2s);
  // One player in all: the channels passed on the way were never opened.
  ASSERT_EQ(players.opened.size(), 1u);
  EXPECT_EQ(openedFor(list[4].streamId), 1);
  EXPECT_TRUE(players.opened[0]->uri.endsWith(".ts"));
  // Started muted: a focus preview's sound comes only with the deferred audio.
  ASSERT_FALSE(players.opened[0]->calls.isEmpty());
  EXPECT_TRUE(players.opened[0]->calls.contains("volume 0"));
  // Sound may come later, but a "volume 1" ahead of the first "volume 0" would be heard.
  EXPECT_FALSE(players.opened[0]->calls.contains("volume 1") &&
               players.opened[0]->calls.indexOf("volume 1") <
                   players.opened[0]->calls.indexOf("volume 0"));
  // The focused channel is remembered 350 ms after the move.
  EXPECT_EQ(container->read(frame::navigationMemoryProvider).lastLiveStreamId, list[4].streamId);
}

TEST_F(LiveTvScreenViewModelTest, OkPinsWithSoundAndOkAgainHandsThePlayerOver) {
  boot();
  enter();
  const auto list = streams().filtered;
  state->channelIndexFocused(2);
  settle(2s);
  // The preview is already running when OK comes, so the press pins a channel that plays.
  ASSERT_EQ(openedFor(list[2].streamId), 1);
  activate(2);
  EXPECT_EQ(state->pinnedStreamId(), list[2].streamId);
  EXPECT_TRUE(state->previewController()->pinned());
  // Moving with a pin changes nothing.
  state->channelIndexFocused(5);
  settle(2s);
  EXPECT_EQ(state->previewStreamId(), list[2].streamId);
  EXPECT_EQ(openedFor(list[5].streamId), 0);
  // The second OK on the pinned channel: the session, the hand-over, then the push.
  auto router = container->read(frame::appRouterProvider);
  // Taken just before the second OK, to show at the end that the player screen gets the running
  // player and not a new one.
  const std::size_t before = players.opened.size();
  state->channelActivated(2);
  FrameFixture::waitFor(
      [&] { return container->read(frame::livePreviewHandoffProvider).has_value(); });
  FrameFixture::spin(50);
  EXPECT_NE(router->location(), "/player");  // two frames first
  // Runs both queued frames, since the step put off by the first one is drawn in the next round.
  drawFrames();
  EXPECT_EQ(router->location(), "/player");
  const auto session = container->read(frame::playbackSessionProvider);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->streams, list);
  EXPECT_EQ(&session->streams.items(), &streams().filtered.items())
      << "the session shares the shown list";
  EXPECT_EQ(session->index, 2);
  EXPECT_EQ(session->listTitle, streams().selectedCategoryName);
  const auto handoff = container->read(frame::livePreviewHandoffProvider);
  ASSERT_TRUE(handoff);
  EXPECT_EQ(handoff->stream.streamId, list[2].streamId);
  // The controller has changed owner: the screen must not dispose it when it gives it away.
  EXPECT_FALSE(handoff->controller->isDisposed());
  EXPECT_EQ(players.opened.size(), before);  // nothing opened anew
}

TEST_F(LiveTvScreenViewModelTest, BackFromThePlayerPreviewsTheFocusedChannelAgain) {
  boot();
  enter();
  const auto list = streams().filtered;
  state->channelIndexFocused(2);
  settle(2s);
  // The first OK pins, and the second, on the next line, hands the preview over.
  activate(2);
  state->channelActivated(2);
  FrameFixture::waitFor(
      [&] { return container->read(frame::livePreviewHandoffProvider).has_value(); });
  drawFrames();
  ASSERT_EQ(container->read(frame::appRouterProvider)->location(), "/player");
  // The player adopts the hand-over and plays on; Back closes it.
  const auto session = container->read(frame::playbackSessionProvider);
  ASSERT_TRUE(session);
  // Taking the hand-over makes this test its owner, in place of the player screen, so it also has
  // to dispose the controller further down.
  const auto handoff = frame::takeLivePreviewHandoff(*container, *session);
  ASSERT_TRUE(handoff);
  const std::size_t before = players.opened.size();
  // The route is popped and the player disposed before the return is requested, so the preview
  // that starts again finds the old one gone.
  container->read(frame::appRouterProvider)->pop();
  frame::disposeHandoffPlayer(handoff->controller);
  frame::requestLiveReturnToChannels(*container);
  settle();
  EXPECT_FALSE(state->pinnedStreamId());
  EXPECT_EQ(state->previewStreamId(), list[2].streamId);
  EXPECT_EQ(state->focusedChannelIndex(), 2);
  // As after any focus rest: silent, 550 ms later.
  EXPECT_EQ(players.opened.size(), before);
  settle(2s);
  ASSERT_EQ(players.opened.size(), before + 1);
  EXPECT_TRUE(players.opened.back()->uri.contains(QStringLiteral("/%1.").arg(list[2].streamId)));
  EXPECT_TRUE(players.opened.back()->calls.contains("volume 0"));
  // No pin is left behind: the next channel previews too.
  state->channelIndexFocused(3);
  settle(2s);
  EXPECT_EQ(openedFor(list[3].streamId), 1);
}

TEST_F(LiveTvScreenViewModelTest, AHandOffLeftByAScreenThatWentIsTakenBackAndDisposed) {
  boot();
  enter();
  activate(1);
  state->channelActivated(1);
  FrameFixture::waitFor(
      [&] { return container->read(frame::livePreviewHandoffProvider).has_value(); });
  const auto player = container->read(frame::livePreviewHandoffProvider)->controller;
  // The queued step is in the test's own list and outlives the screen, so drawFrames() below runs
  // it with its owner gone. It must then take the hand-over back instead of opening the player.
  state.reset();  // gone within the two frames
  drawFrames();
  FrameFixture::spin(50);
  EXPECT_FALSE(container->read(frame::livePreviewHandoffProvider).has_value());
  EXPECT_TRUE(player->isDisposed());
  EXPECT_NE(container->read(frame::appRouterProvider)->location(), "/player");
}

TEST_F(LiveTvScreenViewModelTest, ALockedChannelNeverPreviewsNorPlays) {
  boot({.parentalControl = true});
  enter();
  // The adult category itself: the gate refuses, nothing changes.
  const auto selectedBefore = streams().selectedCategoryId;
  // False is the refusal itself, and the next line checks that the earlier selection was left
  // alone.
  EXPECT_FALSE(select("90"));
  EXPECT_EQ(streams().selectedCategoryId, selectedBefore);
  // Its channels show in "All Channels", which passes no gate.
  ASSERT_TRUE(select("__all_channels__"));
  const auto list = streams().filtered;
  // The adult channels come last in this list, so its last row is a locked one.
  const int adult = static_cast<int>(list.size()) - 1;
  ASSERT_TRUE(list.back().isAdult);
  ASSERT_TRUE(state->isLocked(list.back()));
  // Walks back from the end to the nearest channel that isn't adult. In a list of 93 with the last
  // 3 adult, it goes from 92 down to 89.
  int open = adult;
  while (open > 0 && list[static_cast<std::size_t>(open)].isAdult) --open;
  ASSERT_FALSE(state->isLocked(list[static_cast<std::size_t>(open)]));
  state->channelIndexFocused(open);
  settle(2s);
  auto previous = playerFor(list[static_cast<std::size_t>(open)].streamId);
  ASSERT_TRUE(previous);
  // Focusing the locked one names it in the pane and stops the previous channel.
  state->channelIndexFocused(adult);
  settle(2s);
  EXPECT_EQ(state->previewStreamId(), list.back().streamId);
  EXPECT_EQ(state->previewName().toStdString(), list.back().name);
  // The earlier channel must stop even though nothing replaces it, or it would play on under the
  // locked channel's name.
  EXPECT_TRUE(previous->isDisposed());
  EXPECT_EQ(openedFor(list.back().streamId), 0);
  // OK asks the gate, which refuses: no pin, no player, no route.
  activate(adult);
  EXPECT_FALSE(state->pinnedStreamId());
  EXPECT_EQ(openedFor(list.back().streamId), 0);
  // Asks for the player directly, without a pin, to show that this way in is also behind the gate.
  auto opening = launch(state->openPlayer(list.back(), list));
  FrameFixture::waitFor([&] { return opening->done; });
  drawFrames();
  EXPECT_NE(container->read(frame::appRouterProvider)->location(), "/player");
  EXPECT_FALSE(container->read(frame::playbackSessionProvider));
}

TEST_F(LiveTvScreenViewModelTest, LeftFromTheListKeepsThePinAndFocusesTheCategory) {
  struct Case {
    const char* name;
    bool wide;
  };
  // The pin must last in both layouts, while the place that receives the focus differs.
  for (const Case c : {Case{"wide", true}, Case{"narrow", false}}) {
    SCOPED_TRACE(c.name);
    shutDown();
    boot();
    enter(c.wide);
    activate(3);
    // The generation has to rise when Left is pressed, which marks earlier requests to focus the
    // channels as out of date.
    const auto generation = state->channelFocusGeneration();
    EXPECT_TRUE(state->channelLeftKey());
    EXPECT_GT(state->channelFocusGeneration(), generation);
    settle(1s);
    EXPECT_TRUE(state->previewController()->pinned());
    EXPECT_TRUE(playerFor(streams().filtered[3].streamId));
    const int row = state->categories()->indexForId(streams().selectedCategoryId);
    // The wide layout focuses the category's own row in the rail. The narrow one has a single node
    // for the categories.
    if (c.wide) {
      EXPECT_EQ(state->rail()->currentIndex(), row);
      EXPECT_TRUE(state->rail()->nodeFor(row)->focusPending());
    } else {
      EXPECT_TRUE(state->categoryFocusNode()->focusPending());
    }
  }
}

TEST_F(LiveTvScreenViewModelTest, TheGuideOfTheFirst12AtEntryThenAllFromThePoll) {
  boot();
  // The category is still selected from an earlier visit.
  blockingWait(container->notifier(frame::liveStreamsProvider).selectCategory(category("1")));
  // That visit's own guide preload ends first (it runs late on a loaded machine).
  for (std::size_t seen = SIZE_MAX; seen != guideAsked().size();) {
    seen = guideAsked().size();
    FrameFixture::spin(300);
  }
  fixture->panel.clearRequests();
  enter();
  const auto list = streams().filtered;
  ASSERT_EQ(list.size(), 30u);
  ASSERT_TRUE(FrameFixture::waitFor([&] { return guideAsked().size() >= 12; }));
  FrameFixture::spin(200);
  const auto entry = guideAsked();
  // Compared as sets, because the order of the requests and repeats among them don't matter here.
  EXPECT_EQ(std::set<std::int64_t>(entry.begin(), entry.end()), firstIds(list, 12));
  EXPECT_TRUE(state->bootEpgDone());
  // The boot checks end once the forced refresh ran: no second one.
  fixture->panel.clearRequests();
  // These 6 seconds and the 54 below add up to the 60 of the first poll, so the quiet stretch is
  // checked without setting it off.
  timeline.advance(6s);
  FrameFixture::spin(200);
  EXPECT_TRUE(guideAsked().empty());
  // The 60 s poll: the whole list, through the cache.
  timeline.advance(54s);
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] {
        // Counts distinct channels, since repeated requests could reach 30 before the whole list
        // was covered.
        const auto asked = guideAsked();
        return std::set<std::int64_t>(asked.begin(), asked.end()).size() >= 30;
      },
      8000));
  const auto polled = guideAsked();
  EXPECT_EQ(std::set<std::int64_t>(polled.begin(), polled.end()), firstIds(list, 30));
}

TEST_F(LiveTvScreenViewModelTest, TheSearchFieldFollowsTheQuery) {
  boot({.rememberedCategory = "1"});
  enter();
  state->searchController()->setText("Channel 1");
  settle();
  EXPECT_EQ(streams().searchQuery, "Channel 1");
  // The size is kept to compare with the second visit, where the same query must give the same
  // rows.
  const auto filtered = streams().filtered.size();
  EXPECT_LT(filtered, 30u);
  // A screen made again starts with the query the list is filtered by.
  state.reset();
  make();
  settle();
  EXPECT_EQ(state->searchController()->text(), "Channel 1");
  EXPECT_EQ(streams().filtered.size(), filtered);
  // Another category clears the query, and the field with it.
  ASSERT_TRUE(select("2"));
  EXPECT_EQ(streams().searchQuery, "");
  EXPECT_EQ(state->searchController()->text(), "");
  EXPECT_EQ(state->channelPanelView(), LiveTvScreenViewModel::ChannelPanel::List);
  // A query that matches nothing has a panel state of its own, apart from the ordinary list.
  state->searchController()->setText("zzz-nothing");
  settle();
  EXPECT_EQ(state->channelPanelView(), LiveTvScreenViewModel::ChannelPanel::NoResults);
}

TEST_F(LiveTvScreenViewModelTest, ReturningFromThePlayerReselectsAndFocusesTheList) {
  // A virtual category is not restored, so entry falls back to the default, and the test then
  // selects "3" by hand.
  boot({.rememberedCategory = "__favorites__"});
  enter();
  ASSERT_TRUE(select("3"));
  activate(0);
  // The player stored where it was; then the screen finds no selection.
  blockingWait(container->notifier(frame::appPreferencesProvider)
                   .setLastLiveBrowse(std::string("2"), streams().filtered[0].streamId));
  // Cleared after the position is stored, so the screen can only find category "2" again through
  // the stored preference.
  container->notifier(frame::liveStreamsProvider).clearSelection();
  settle();
  frame::requestLiveReturnToChannels(*container);
  settle();
  ASSERT_TRUE(FrameFixture::waitFor([&] {
    drawFrames();
    return streams().selectedCategoryId == "2" && !streams().filtered.empty();
  }));
  settle();
  // The request is used up once it is served. Left set, it would pull the focus to the channels
  // again later.
  EXPECT_FALSE(container->read(frame::liveReturnFocusChannelsProvider));
  EXPECT_TRUE(state->panel()->listFocusNode()->focusPending());
}

TEST_F(LiveTvScreenViewModelTest, LeavingPreviewThenFullscreenClearsThePin) {
  boot();
  auto& prefs = container->notifier(frame::appPreferencesProvider);
  // Set before the screen exists, so that the first OK pins instead of opening the player.
  blockingWait(prefs.setPlayerQuickListOkMode(data::PlayerQuickListOkMode::previewThenFullscreen));
  enter();
  activate(1);
  ASSERT_TRUE(state->pinnedStreamId());
  blockingWait(prefs.setPlayerQuickListOkMode(data::PlayerQuickListOkMode::directFullscreen));
  settle(1s);
  // In the direct mode a pin has no meaning, so the pin, the previewed id and the controller's
  // stream must all be cleared.
  EXPECT_FALSE(state->pinnedStreamId());
  EXPECT_FALSE(state->previewStreamId());
  EXPECT_FALSE(state->previewController()->previewStream());
}

TEST_F(LiveTvScreenViewModelTest, DisposalRemembersAtOnceAndLetsGo) {
  boot({.rememberedCategory = "1"});
  enter();
  // No fake time passes between this move and dispose(), so the 350 ms delay can't have saved the
  // channel. Finding it stored shows that disposal writes it at once.
  state->channelIndexFocused(7);
  const auto expected = streams().filtered[7].streamId;
  auto handle = ui::TvBrowseFocusRegistry::active();
  ASSERT_TRUE(handle);
  auto preview = state->previewController();
  state->dispose();
  FrameFixture::spin(100);
  EXPECT_EQ(container->read(frame::navigationMemoryProvider).lastLiveStreamId, expected);
  // The registry is shared beyond this screen, so an entry left in it would point to a screen that
  // has gone.
  EXPECT_FALSE(ui::TvBrowseFocusRegistry::active());
  // The gate's stop callback is harmless once the screen is gone.
  state.reset();
  // Stops the live players through the gate that the screen was connected to. The stop must finish
  // by itself, with no screen left to answer it.
  auto stop = launch(gate.stopAll(playback::ActivePlayerKind::live));
  timeline.settle(5s);
  EXPECT_TRUE(stop->done);
}

TEST_F(LiveTvScreenViewModelTest, TheWideLayoutStartsAt720) {
  // 719 and 720 lie on either side of the limit, so a change from "at least" to "more than" would
  // show here.
  for (const auto& [width, wide] : {std::pair{719.0, false}, {720.0, true}, {1280.0, true}}) {
    EXPECT_EQ(LiveTvScreenViewModel::isWideWidth(width), wide) << width;
  }
}

}  // namespace
}  // namespace tarvio::live

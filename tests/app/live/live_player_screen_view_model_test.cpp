/*
 * Checks the live TV player's screen view model with Google Test: zapping, typed numbers, Back
 * handling, overlays, guide sheets, catch-up, parental locks and window sizes. A base fixture
 * signs in an account, builds a provider container with a scripted router, gate and overlay
 * timeout, and hands the screen fake players that run on a fake timeline. Two clocks are in play:
 * timers and players follow the fake time, while the database and the loopback panel answer in
 * real time, so the helpers move one and spin the other. A test sets its switches first, then
 * calls open(), acts through keys or methods, and reads the screen, router and opened players.
 * Loops over cases reuse one container, so a case has to drop its screen and let the stop finish
 * before the next one opens.
 */
#include "live/live_player_screen_view_model.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/catalogue/live_rules_fixture.h"
#include "app/frame/frame_test_fixture.h"
#include "catalogue/live_repository.h"
#include "catchup_fixtures.h"
#include "data/local/live_cache_dao.h"
#include "data/local/parental_settings_dao.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "frame/catalogue/live_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/screen_brightness_control.h"
#include "frame/guide/epg_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/sports/sport_hub_return_providers.h"
#include "frame/window/tarvio_app.h"
#include "guide_panel.h"
#include "launched.h"
#include "live/app_video_size_binder.h"
#include "live/archive_epg_sheet.h"
#include "live/epg_grid_sheet.h"
#include "live/epg_grid_sheet_growing_host.h"
#include "live/player_options_sheet.h"
#include "live/player_quick_list_overlay.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/time/clock.h"
#include "ui/controls/mobile_player_immersive.h"
#include "ui/controls/snack_messages.h"
#include "ui/keys/player_back_guard.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;
using catalogue::test::channel;
using data::LiveStream;
using playback::runDetached;
using playback::testing::FakePlayers;
using playback::testing::FakeTimeline;
using playback::testing::launch;
using support::blockingWait;
using support::state::ProviderContainer;

std::int64_t streamIdOf(const QString& uri) {
  return uri.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toLongLong();
}

// Sets the channel number apart from the stream id, so a test can tell a match by number from a
// match by id.
LiveStream numbered(std::int64_t id, std::int64_t num, std::string name) {
  LiveStream s = channel(id, std::move(name));
  s.num = num;
  return s;
}

// Marks the channel adult by flag and by category name. The number stays as channel() made it; in
// the lists below such a channel stands second, between the numbers 1 and 3.
LiveStream adult(std::int64_t id, std::string name) {
  LiveStream s = channel(id, std::move(name));
  s.isAdult = true;
  s.categoryName = "Adult";
  return s;
}

// Plain channels 101.. with the numbers 1.. .
std::vector<LiveStream> channels(int n) {
  // The names count from 0 while the numbers count from 1: channels(3) gives 101 "Canal 0" with
  // number 1, 102 "Canal 1" with number 2 and 103 "Canal 2" with number 3.
  std::vector<LiveStream> list;
  for (int i = 0; i < n; ++i)
    list.push_back(numbered(101 + i, 1 + i, "Canal " + std::to_string(i)));
  return list;
}

// Base of the fixtures here. SetUp() builds everything except the screen, which open() makes, so a
// test can still change settings, parental mode, player scripts and the overlay timeout in
// between. Derived fixtures add providers through addOverrides() or extend SetUp() after calling
// this one.
class LivePlayerScreenViewModelTest : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    // The guard's clock is set through a static call and points at a member of this fixture. It
    // therefore has to be taken back in TearDown(), before the timeline is destroyed.
    ui::PlayerBackGuard::setClockForTesting(&timeline);
    router = std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/");
    // Notes the label before deciding, so gateRequests also holds the requests that were refused.
    // The lambda captures this and reads leastGate and grantLocked on each call, which lets a test
    // switch the answer while a player is open.
    frame::AdultAccessGate gate = [this](ProviderContainer& c, std::string label, bool isAdult,
                                         std::optional<std::string> category,
                                         frame::GateCaller caller) -> QCoro::Task<bool> {
      gateRequests.push_back(label);
      if (!leastGate) co_return grantLocked;
      const bool granted = co_await frame::askAdultAccess(c, std::move(label), isAdult,
                                                          std::move(category), std::move(caller));
      co_return granted;
    };
    // The timeout override reads the overlayTimeout member from inside its lambda instead of
    // copying it here. That is why tests assign overlayTimeout after SetUp() but ahead of open().
    std::vector<support::state::ProviderOverride> overrides{
        frame::appRouterProvider.overrideWithValue(router),
        frame::adultAccessGateProvider.overrideWithValue(gate),
        frame::overlayTimeoutProvider.overrideWith([this](auto&) { return overlayTimeout; }),
    };
    // Called from SetUp() and not from a constructor, so the derived class's version is the one
    // that runs. It has to come before the container is made, since the overrides are moved into
    // it on the next line.
    addOverrides(overrides);
    container = std::make_unique<ProviderContainer>(fixture.overrides(std::move(overrides)));
    // Signing in comes before the account id is read: the session pointer is dereferenced right
    // after, and the parental helpers write their rows under that id.
    ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                                 .loginFromResolvedCredentials(fixture.credentials())));
    accountId = container->read(frame::authProvider).session->account.id;
  }

  // A fixture's own stand-ins, before the container is made.
  virtual void addOverrides(std::vector<support::state::ProviderOverride>&) {}

  // The screen goes first because it was built with a reference to the container and uses the
  // router, the players and the fake clock. The timeline then settles so that stops begun by its
  // destruction can finish while those objects still exist.
  void TearDown() override {
    screen.reset();
    timeline.settle();
    // The guide prefetches and the backend probe talk to the loopback panel: let them end.
    spinReal(500);
    // The registry is reached through a static call and is not owned by the fixture, so
    // connections are given up here explicitly. The second settle() runs whatever the release has
    // put on the fake timeline, before the container goes.
    blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
    timeline.settle();
    container.reset();
    ui::PlayerBackGuard::setClockForTesting(nullptr);
    LiveRulesTest::TearDown();
  }

  // Reads the current settings and changes one field, so the other TV settings keep their values.
  // Tests call it ahead of open().
  void setTrigger(data::LastChannelTrigger trigger) {
    auto settings = container->read(frame::tvSettingsProvider).settings;
    settings.lastChannelTrigger = trigger;
    blockingWait(container->notifier(frame::tvSettingsProvider).update(settings));
  }

  // Writes the config to the database and then makes the provider load it again; without load()
  // the container would go on using the config it had read before. The row is stored under
  // accountId, so this works only after the sign-in in SetUp().
  void enableParental(data::AdultContentMode mode) {
    data::ParentalSettingsDao dao(*fixture.database);
    data::ParentalConfig config;
    config.enabled = true;
    config.adultMode = mode;
    config.pinTimeout = data::PinTimeout::minutes60;
    blockingWait(dao.saveConfig(accountId, config));
    blockingWait(container->notifier(frame::parentalConfigProvider).load());
  }
  // Saves a default-constructed config over the one a case stored, then reloads the provider.
  // Loops over cases call it at the end of a turn so that the next case starts without parental
  // control.
  void disableParental() {
    blockingWait(data::ParentalSettingsDao(*fixture.database).saveConfig(accountId, {}));
    blockingWait(container->notifier(frame::parentalConfigProvider).load());
  }
  void enableParentalHide() { enableParental(data::AdultContentMode::hide); }

  // Lets the database and the event loop answer, without moving the fake time.
  static void spinReal(int ms = 30) { frame::test::FrameFixture::spin(ms); }

  // Moves the fake time in steps, letting real work (the database) answer between them.
  void advance(std::chrono::milliseconds by) {
    // Small steps let an answer from the database reach the event loop before later fake timers
    // fire. The last step is cut to what is left: advance(25ms) moves 10, 10 and 5 ms. One large
    // jump would run those timers ahead of work they may depend on.
    const auto step = 10ms;
    for (auto done = 0ms; done < by; done += step) {
      timeline.advance(std::min(step, by - done));
      QCoreApplication::processEvents();
    }
    spinReal(5);
  }

  // Opens the player on the list at `index` and waits until its first channel has started.
  void open(std::vector<LiveStream> list, int index = 0, bool waitStarted = true) {
    // The route is pushed on top of "/" so that leaving the player has a page to return to. The
    // playback session has to be in place before start() runs, since it names the list and the
    // index to play. In a loop over cases, a turn that stays on the player pops this route itself.
    router->push("/player");
    frame::setPlaybackSession(*container, std::move(list), index);
    LivePlayerScreenViewModel::Options options;
    options.runtime = timeline.runtime(players.factory());
    options.runtime.gate = &playbackGate;
    // Work meant for after the next frame runs at once by default, because nothing draws here.
    // With holdFrames set it is queued until drawFrame(), which lets a test look at the state
    // between the action and the next frame.
    options.afterFrame = [this](std::function<void()> action) {
      if (holdFrames) {
        heldFrames.push_back(std::move(action));
      } else {
        action();
      }
    };
    options.steadyClock = &timeline;
    screen = std::make_unique<LivePlayerScreenViewModel>(*container, std::move(options));
    // Connected before start(), so a focus request sent during the start is counted too.
    // focusRequests is not reset by open(); tests that need a difference remember the value first.
    QObject::connect(screen.get(), &LivePlayerScreenViewModel::focusKeysRequested,
                     [this] { ++focusRequests; });
    screen->start();
    // Tests that look at a start in progress, or expect none to succeed, pass false and do their
    // own waiting.
    if (!waitStarted) return;
    QElapsedTimer real;
    real.start();
    // Moves the fake time 50 ms a turn but limits the wait by real time. A start that never gets
    // ready thus ends at the assertion below after about 5 s instead of hanging the run.
    while (!(screen->controller() && screen->controller()->isReady()) && real.elapsed() < 5000) {
      advance(50ms);
    }
    ASSERT_TRUE(screen->controller() && screen->controller()->isReady());
  }

  // Gives 0 when the controller has no current stream. The controller itself must exist, so this
  // is called after a start and before screen.reset().
  std::int64_t playingId() const {
    const auto& current = screen->controller()->currentStream();
    return current ? current->streamId : 0;
  }

  // Lists the streams in the order their players were opened, including players closed since.
  // Comparing the whole list therefore also shows an extra or repeated start, which playingId()
  // would miss.
  std::vector<std::int64_t> openedIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& p : players.opened) ids.push_back(streamIdOf(p->uri));
    return ids;
  }

  // A key through the key layer: press, then the release after `heldMs`.
  void tap(int key, std::chrono::milliseconds held = 80ms) {
    // The default tap holds 80 ms and waits 40 ms after the release, so the presses of two taps in
    // a row lie 120 ms apart. The last argument of keyEvent() is false, so neither event is marked
    // as an auto-repeat.
    screen->keyEvent(true, key, 0, false);
    advance(held);
    screen->keyEvent(false, key, 0, false);
    advance(40ms);
  }

  // The order of these members matters. players is built from timeline, and members are destroyed
  // in reverse order, so the screen goes before the container, router, gate, players and timeline
  // it was given.
  frame::test::FrameFixture fixture;
  FakeTimeline timeline;
  FakePlayers players{timeline};
  playback::GlobalPlaybackGate playbackGate;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<ProviderContainer> container;
  std::unique_ptr<LivePlayerScreenViewModel> screen;
  std::int64_t accountId = 0;
  std::vector<std::string> gateRequests;
  // The scripted gate's answer while leastGate is false. It starts as a refusal, so a test that
  // expects a locked channel to play has to set it.
  bool grantLocked = false;
  bool leastGate = false;  // the gate as shipped instead of the scripted answer
  data::OverlayTimeout overlayTimeout = data::OverlayTimeout::sec5;
  int focusRequests = 0;
  // Frames drawn by hand: while held, work for after the next frame waits for drawFrame().
  bool holdFrames = false;
  std::vector<std::function<void()>> heldFrames;
  void drawFrame() {
    // The queue is moved out before anything runs. A step that asks for another frame while
    // holdFrames is still set then lands in heldFrames and waits for the next drawFrame(), instead
    // of growing the vector being walked. clear() brings the moved-from vector back to a known
    // empty state.
    std::vector<std::function<void()>> due = std::move(heldFrames);
    heldFrames.clear();
    for (auto& step : due) step();
  }
};

TEST_F(LivePlayerScreenViewModelTest, StartsTheSessionChannelOnceRevealsTheOverlayThenHidesIt) {
  open(channels(3), 1);
  // Index 1 of the list is stream 102. One entry here means that the start opened a single player
  // and did not pass through 101 first.
  EXPECT_EQ(openedIds(), (std::vector<std::int64_t>{102}));
  EXPECT_EQ(screen->overlayTitle(), "Canal 1");
  EXPECT_TRUE(screen->overlayVisible());
  EXPECT_EQ(screen->overlayLevel(), 1);
  advance(500ms);
  EXPECT_EQ(focusRequests, 1) << "the player's keys take the focus after the start";
  EXPECT_EQ(screen->routeBadgeRequests(), 1) << "one route badge per channel start";
  EXPECT_EQ(screen->videoState(), LivePlayerScreenViewModel::VideoLayer::Video);
  EXPECT_EQ(router->location(), "/player");
  // With the 500 ms above, this goes past the fixture's default timeout of 5 s.
  advance(5s);
  EXPECT_FALSE(screen->overlayVisible()) << "auto-hide after 5 s";
  EXPECT_EQ(screen->overlayLevel(), 0);
}

TEST_F(LivePlayerScreenViewModelTest, AnEmptySessionClosesTheRouteAndPlaysNothing) {
  // With nothing to play no controller would ever be ready, so the wait inside open() has to be
  // skipped.
  open({}, 0, false);
  advance(1s);
  EXPECT_EQ(router->location(), "/");
  EXPECT_TRUE(players.opened.empty());
  EXPECT_FALSE(screen->hasController());
}

// Two zaps 50 ms apart move one channel, from 101 to 102, because the second falls inside the 80
// ms window. At 100 ms apart both count and 103 plays.
TEST_F(LivePlayerScreenViewModelTest, ZapsWithinEightyMillisecondsCountOnce) {
  struct Case {
    std::chrono::milliseconds gap;
    std::int64_t expected;
  };
  for (const Case& c : {Case{50ms, 102}, Case{100ms, 103}}) {
    SCOPED_TRACE(c.gap.count());
    open(channels(5), 0);
    advance(200ms);
    launch(screen->zapByDelta(1));
    // Moves the timeline directly so that nothing but the gap passes between the two zaps. The
    // fixture's advance() would also run the event loop and spin real time.
    timeline.advance(c.gap);
    launch(screen->zapByDelta(1));
    advance(2s);
    EXPECT_EQ(playingId(), c.expected);
    // Destroying the screen begins the stop of its player, and the fake 3 s let it finish before
    // the next case opens another one. The other loops over cases follow the same pattern.
    screen.reset();
    advance(3s);
  }
}

TEST_F(LivePlayerScreenViewModelTest, NumbersResolveByChannelNumberThenIdThenPosition) {
  struct Case {
    const char* name;
    std::vector<LiveStream> list;
    std::vector<int> digits;
    std::int64_t expected;  // the channel playing afterwards
  };
  std::vector<LiveStream> twelve;
  // Builds three rivals for the number 12: stream 205 carries it as its channel number, another
  // stream has it as its id, and the twelfth place holds 211. The expected 205 shows that the
  // channel number is tried first.
  for (int i = 0; i < 14; ++i) twelve.push_back(numbered(200 + i, 50 + i, "C" + std::to_string(i)));
  twelve[13] = numbered(12, 77, "Id twelve");
  twelve[5] = numbered(205, 12, "Number twelve");
  // The third channel gets number 0, which stands for having none. Typing 0 must not match that
  // field, so 101 keeps playing.
  std::vector<LiveStream> unnumbered = channels(3);
  unnumbered[2].num = 0;
  // The first channel, 101, plays before any digit, so 101 as the expected result means that no
  // switch took place. With eight unnumbered channels 7 matches no number and no id, so the
  // seventh place, index 6, gives 107. In the list of five, 7 fits no number, id or place.
  const Case cases[] = {
      {"FiveDigitsKeepTheLastFour", channels(3), {1, 2, 3, 4, 5}, 101},
      {"SevenOfFiveMatchesNothing", channels(5), {7}, 101},
      {"SevenOfEightIsTheSeventh",
       [] {
         auto list = channels(8);
         for (auto& s : list) s.num = 0;
         return list;
       }(),
       {7},
       107},
      {"NumberTwelveWinsOverIdAndPosition", twelve, {1, 2}, 205},
      {"ZeroPicksNoUnnumberedChannel", unnumbered, {0}, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.list, 0);
    // The digits come 100 ms apart, close enough to build one number. The buffer is still filled
    // after the last digit and is resolved and emptied within the 2 s that follow.
    for (int digit : c.digits) {
      screen->appendNumericDigit(digit);
      advance(100ms);
    }
    EXPECT_FALSE(screen->numericBuffer().isEmpty());
    advance(2s);
    EXPECT_TRUE(screen->numericBuffer().isEmpty());
    EXPECT_EQ(playingId(), c.expected);
    screen.reset();
    advance(3s);
  }
}

TEST_F(LivePlayerScreenViewModelTest, NumericEntryShowsCanalAndBackspaceEditsIt) {
  open(channels(3), 0);
  tap(Qt::Key_1);
  tap(Qt::Key_2);
  EXPECT_EQ(screen->numericText(), "Canal: 12");
  // keyEvent() answers whether the player used the key. Backspace edits the buffer while there is
  // one; once the number has timed out the same key is left alone and returns false.
  EXPECT_TRUE(screen->keyEvent(true, Qt::Key_Backspace, 0, false));
  screen->keyEvent(false, Qt::Key_Backspace, 0, false);
  EXPECT_EQ(screen->numericText(), "Canal: 1");
  advance(1s);
  EXPECT_EQ(screen->numericText(), "");
  EXPECT_FALSE(screen->keyEvent(true, Qt::Key_Backspace, 0, false))
      << "an empty buffer leaves Backspace to the shell";
}

// The cases hold a key for 200 ms or for 600 ms and more, so the limit for a long press lies
// between them. Only the key named by the trigger setting has a long press: under longBack, OK
// held for 900 ms acts like a plain OK.
TEST_F(LivePlayerScreenViewModelTest, LongPressesByTrigger) {
  struct Case {
    const char* name;
    data::LastChannelTrigger trigger;
    int key;
    std::chrono::milliseconds held;
    std::int64_t playing;  // after the press
    int overlayLevel;
    bool exited;
  };
  const auto longOk = data::LastChannelTrigger::longOk;
  const auto longBack = data::LastChannelTrigger::longBack;
  const Case cases[] = {
      {"LongOkHeldJumpsBack", longOk, Qt::Key_Return, 600ms, 101, 1, false},
      {"LongOkShortAdvancesTheOverlay", longOk, Qt::Key_Return, 200ms, 102, 2, false},
      {"LongOkBackLeavesAtKeyDown", longOk, Qt::Key_Escape, 200ms, 102, 1, true},
      {"LongBackHeldJumpsBack", longBack, Qt::Key_Escape, 600ms, 101, 1, false},
      {"LongBackShortLeaves", longBack, Qt::Key_Escape, 200ms, 102, 1, true},
      {"LongBackOkActsAtKeyUpWithoutAHold", longBack, Qt::Key_Return, 900ms, 102, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setTrigger(c.trigger);
    open(channels(3), 0);
    // Zapping first gives the screen a previous channel. A jump back from 102 has to return to
    // 101, while a press that does not jump leaves 102 playing.
    launch(screen->zapByDelta(1));
    advance(2s);
    ASSERT_EQ(playingId(), 102);
    // Puts the overlay at level 1 and restarts from a known point, so that a short OK is seen as a
    // step to level 2.
    screen->revealOverlayLevel1();
    tap(c.key, c.held);
    // Long enough for a jump or an exit to finish, yet short of the 5 s auto-hide. Even the 900 ms
    // hold adds up to 3.94 s since the overlay was shown, so its level can still be read.
    advance(3s);
    EXPECT_EQ(playingId(), c.playing);
    EXPECT_EQ(screen->exiting(), c.exited);
    // The overlay level in a case that exits is not compared; the table's value there is a filler.
    if (!c.exited) {
      EXPECT_EQ(screen->overlayLevel(), c.overlayLevel);
    }
    EXPECT_EQ(router->location(), c.exited ? "/" : "/player");
    screen.reset();
    advance(3s);
    // An exit has already taken /player off the router. Pushing it again gives the pop below a
    // page to remove, so both kinds of case end on "/".
    if (router->location() == "/") router->push("/player");
    router->pop();
  }
}

TEST_F(LivePlayerScreenViewModelTest, OkHeldAsUnmarkedPairsIsOneLongPress) {
  open(channels(3), 0);
  launch(screen->zapByDelta(1));
  advance(2s);
  ASSERT_EQ(playingId(), 102);
  screen->revealOverlayLevel1();
  // X11 auto-repeat: a release and a press 1 ms later, every 40 ms, none marked.
  screen->keyEvent(true, Qt::Key_Return, 0, false);
  // The loop runs for 40, 80 and so on up to 1160 ms, which makes 29 release and press pairs. With
  // the 40 ms after it the key is held for 1200 ms in all. Each release is followed by a press
  // after 1 ms, so a release cannot be taken as the end of the hold straight away.
  for (int at = 40; at < 1200; at += 40) {
    timeline.advance(39ms);
    screen->keyEvent(false, Qt::Key_Return, 0, false);
    timeline.advance(1ms);
    screen->keyEvent(true, Qt::Key_Return, 0, false);
  }
  timeline.advance(40ms);
  screen->keyEvent(false, Qt::Key_Return, 0, false);
  advance(3s);
  EXPECT_EQ(playingId(), 101) << "one jump to the channel watched before";
  EXPECT_EQ(screen->overlayLevel(), 1) << "the hold never advanced the overlay";
  // The full order proves that the hold jumped once. A second jump would have appended 102, and
  // repeated short presses would have shown in the overlay level above.
  EXPECT_EQ(openedIds(), (std::vector<std::int64_t>{101, 102, 101}));
}

// Open panels and the way Back arrives (a Back key or a refused pop) against what happens.
TEST_F(LivePlayerScreenViewModelTest, BackAndRefusedPopChains) {
  enum class Via { key, refusedPop };
  // The first four flags describe what is open before Back arrives, the last five what must hold
  // afterwards. Back closes the innermost panel first: the picker, then the list, and it leaves
  // the player only when nothing is open. Closing a panel arms a flag that swallows the next
  // refused pop.
  struct Case {
    const char* name;
    bool quickList, picker, archive, suppressNextPop;
    Via via;
    // After: the panels still open, the suppress flag, whether the player left.
    bool quickListAfter, pickerAfter, archiveAfter, suppressAfter, exited;
  };
  const Case cases[] = {
      {"KeyNothingOpenLeaves", false, false, false, false, Via::key, false, false, false, false,
       true},
      {"KeyClosesTheArchivePanelAndArmsTheSwallow", false, false, true, false, Via::key, false,
       false, false, true, false},
      {"KeyClosesThePickerFirst", true, true, false, false, Via::key, true, false, false, true,
       false},
      {"KeyClosesTheQuickList", true, false, false, false, Via::key, false, false, false, true,
       false},
      {"PopSwallowedOnceAfterAPanelClosed", false, false, false, true, Via::refusedPop, false,
       false, false, false, false},
      {"PopClosesTheArchivePanelAndArmsTheSwallow", false, false, true, false, Via::refusedPop,
       false, false, false, true, false},
      {"PopClosesThePickerAndArmsTheSwallow", true, true, false, false, Via::refusedPop, true,
       false, false, true, false},
      {"PopClosesTheQuickList", true, false, false, false, Via::refusedPop, false, false, false,
       true, false},
      {"PopWithNothingOpenLeaves", false, false, false, false, Via::refusedPop, false, false, false,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(channels(2), 0);
    if (c.quickList) screen->openQuickList();
    // The picker lies inside the quick list, so the cases that set it also open the list. After
    // one Back the list must still be there.
    if (c.picker) screen->setQuickListPickerOpen(true);
    if (c.archive) {
      // The panel opens once the cached guide has been read.
      screen->openArchiveEpgPanel();
      for (int i = 0; i < 100 && !screen->archivePanelVisible(); ++i) advance(20ms);
      ASSERT_TRUE(screen->archivePanelVisible());
    }
    if (c.suppressNextPop) {
      // Reaches the armed flag the way a viewer would, by closing a list with Back, instead of
      // setting it. The refused pop that follows must clear the flag and leave the player open.
      screen->openQuickList();
      tap(Qt::Key_Escape);  // closes the list and arms the swallow
      ASSERT_TRUE(screen->suppressNextPop());
    }
    if (c.via == Via::key) {
      tap(Qt::Key_Escape);
    } else {
      // The answer is false even in the case that leaves. The refused pop only tells the player,
      // which stops playback first and then changes the route itself; that is why the location is
      // compared 3 s later.
      EXPECT_FALSE(router->requestPop()) << "the player never pops on request";
    }
    advance(3s);
    EXPECT_EQ(screen->quickListVisible(), c.quickListAfter);
    EXPECT_EQ(screen->quickListPickerOpen(), c.pickerAfter);
    EXPECT_EQ(screen->archivePanelVisible(), c.archiveAfter);
    EXPECT_EQ(screen->suppressNextPop(), c.suppressAfter);
    EXPECT_EQ(screen->exiting(), c.exited);
    EXPECT_EQ(router->location(), c.exited ? "/" : "/player");
    // A case that left has already lost the route, and popping again would take off the page below
    // it.
    if (!c.exited) router->pop();
    screen.reset();
    advance(3s);
  }
}

// Guide and archive panel

// Hour-long programmes around the wall clock, `ended` of them over before now.
std::vector<test_panel::CatalogueProgramme> hours(int streamId, int count, int ended) {
  // Works in seconds and rounds down to the full hour. With ended = 6 the first programme starts
  // six hours before the current hour, so indexes 0 to 5 are over and index 6, "Emisiunea 6", is
  // on the air now.
  const std::int64_t now = support::Clock::system().nowMs() / 1000;
  const std::int64_t first = now - now % 3600 - std::int64_t(ended) * 3600;
  std::vector<test_panel::CatalogueProgramme> out;
  for (int i = 0; i < count; ++i) {
    const std::int64_t start = first + std::int64_t(i) * 3600;
    out.push_back({streamId, start, start + 3600, "Emisiunea " + std::to_string(i), "Despre"});
  }
  return out;
}

// A channel with replay switched on. Its number is the id less 200, so 501 gets number 301 and the
// two fields do not coincide.
LiveStream archived(std::int64_t id, std::string name) {
  LiveStream s = numbered(id, id - 200, std::move(name));
  s.tvArchive = true;
  s.tvArchiveDuration = 3;
  return s;
}

// Adds a scripted guide behind the loopback panel to the base fixture. A test that needs guide
// data emplaces guide first, fills it with serveGuide(), and then opens the player, so that the
// cache and the panel can hold guides of different lengths.
class LivePlayerArchivePanelTest : public LivePlayerScreenViewModelTest {
 protected:
  void SetUp() override {
    LivePlayerScreenViewModelTest::SetUp();
    // The player judges a replay's archive window by the runtime's clock: the wall clock's time.
    timeline.advance(
        std::chrono::milliseconds(support::Clock::system().nowMs() - timeline.nowMs()));
  }
  std::shared_ptr<panel::EpgRepository> epg() {
    return container->read(frame::epgRepositoryProvider);
  }
  // The panel's guide of the stream, and `cached` of its programmes in the guide cache.
  void serveGuide(const LiveStream& stream, int count, int ended, int cached) {
    // Three steps in a fixed order. The panel first serves the short guide, one read through the
    // repository puts it in the cache, and then the panel is switched to the long one. For
    // serveGuide(stream, 100, 6, 12) the cache has 12 programmes and the panel answers 100. With
    // cached = 0 no read is made and the cache stays empty.
    guide->setProgrammes(int(stream.streamId), hours(int(stream.streamId), cached, ended));
    if (cached > 0) blockingWait(epg()->getGridForStream(stream.streamId, stream));
    guide->setProgrammes(int(stream.streamId), hours(int(stream.streamId), count, ended));
  }
  // The limit is counted in real time, while the fake time moves 20 ms a turn, so the two are not
  // in a fixed ratio. The condition is tested first and costs no time if it already holds. A false
  // result can also be the aim: some tests wait this way to show that something does not happen.
  bool advanceUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    QElapsedTimer real;
    real.start();
    while (!condition()) {
      if (real.elapsed() > limit.count()) return false;
      advance(20ms);
    }
    return true;
  }
  // The full guide requests of one stream.
  int gridRequests(std::int64_t streamId) const {
    // Adds a bool for every recorded request, 1 for a match and 0 otherwise. The count runs from
    // the beginning of the test, including the read that filled the cache, so callers compare it
    // with an earlier count or use a fresh stream id.
    int n = 0;
    for (const auto& r : fixture.panel.requests("/player_api.php")) {
      n += r.queryValue("action") == "get_simple_data_table" &&
           r.queryValue("stream_id") == std::to_string(streamId);
    }
    return n;
  }
  template <typename Sheet>
  Sheet* top() const {
    // The cast gives null when the top sheet is of another kind, so a test can use it both to
    // fetch a sheet and to check its type.
    return qobject_cast<Sheet*>(screen->sheetHost()->topContent());
  }

  std::optional<test_panel::GuidePanel> guide;  // after the sign-in: it answers the login too
};

TEST_F(LivePlayerArchivePanelTest, GuideOpensGrowingUnderFortyCachedElsePlainAndPrefetchesAfter) {
  guide.emplace(fixture.panel);
  struct Case {
    const char* name;
    int cached;
    bool growing;
  };
  for (const Case& c : {Case{"TwelveCached", 12, true}, Case{"SixtyCached", 60, false}}) {
    SCOPED_TRACE(c.name);
    // Uses the ids 313 and 361, so the cases share neither a cache entry nor a request count, and
    // neither collides with the playing channel 302.
    const LiveStream stream = archived(301 + c.cached, "Ghid");
    serveGuide(stream, 100, 6, c.cached);
    // Another channel plays: the player's own guide reads leave this one's cache as it is.
    open({channel(302, "Alt"), stream}, 0);
    advance(2s);  // the start's own guide reads and prefetches are over
    // Taken after the start has calmed down, so that the comparisons below count just the requests
    // the sheet causes.
    const int before = gridRequests(stream.streamId);
    launch(screen->openEpgGuide(stream));
    ASSERT_TRUE(advanceUntil([&] { return screen->sheetHost()->hasSheet(); }));
    auto* sheet = top<EpgGridSheet>();
    ASSERT_NE(sheet, nullptr);
    // The growing host is a child object of the sheet, and its presence tells the two forms apart.
    // With 12 programmes cached the sheet opens growing and reaches 100 rows; with 60 it opens
    // plain and stays at 60.
    EXPECT_EQ(sheet->findChild<EpgGridSheetGrowingHost*>() != nullptr, c.growing);
    if (c.growing) {
      ASSERT_TRUE(advanceUntil([&] { return sheet->listings().size() == 100u; }))
          << "the sheet grows as the network delivers";
      EXPECT_EQ(gridRequests(stream.streamId), before + 1);
    } else {
      EXPECT_EQ(sheet->listings().size(), 60u);
      advance(1s);
      EXPECT_EQ(gridRequests(stream.streamId), before) << "no refresh while the sheet is open";
      // The plain sheet puts its refresh off until it is closed. The count must therefore rise by
      // one after this call, having stayed the same during the second before it.
      screen->sheetHost()->closeTop();
      EXPECT_TRUE(advanceUntil([&] { return gridRequests(stream.streamId) == before + 1; }))
          << "the refresh runs after the sheet closed";
    }
    EXPECT_EQ(router->location(), "/player");
    router->pop();
    screen.reset();
    advance(3s);
  }
}

// The archive from the options menu over a guide value in failure without data, and the full
// guide's loading sheet: each shows loading, then the same place shows the entries or the error;
// a viewer who closed the loading sheet keeps the player and sees nothing open behind it.
TEST_F(LivePlayerArchivePanelTest, LoadingSheetsTurnIntoTheResultOrCloseByTheirOwnHandle) {
  guide.emplace(fixture.panel);
  enum class Sheet { archive, grid };
  struct Case {
    const char* name;
    Sheet sheet;
    bool fails;
    bool closedFirst;
  };
  const Case cases[] = {
      {"ArchiveFetched", Sheet::archive, false, false},
      {"ArchiveFailed", Sheet::archive, true, false},
      {"ArchiveClosedWhileLoading", Sheet::archive, false, true},
      {"GridFetched", Sheet::grid, false, false},
      {"GridFailed", Sheet::grid, true, false},
      {"GridClosedWhileLoading", Sheet::grid, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh id for each case starts with no cached guide and a request count of 0. The check
    // further down for more than 0 requests relies on that.
    const LiveStream stream = archived(401 + n++, "Arhivă");
    serveGuide(stream, 30, 6, 0);
    if (c.fails) guide->setStatus(int(stream.streamId), 500);
    // Slow enough that the loading form is seen first.
    fixture.panel.setFault("/player_api.php", test_panel::PanelFault::delayed(300ms),
                           "get_simple_data_table");
    open({channel(302, "Alt"), stream}, 0);
    advance(1s);
    if (c.sheet == Sheet::archive) {
      // A failure that carries no earlier data. The screen must not show this error at once but
      // load the guide itself, so the sheet opens in its loading form.
      const auto failed = support::state::AsyncValue<std::vector<data::EpgEntry>>::failure(
          std::make_exception_ptr(std::runtime_error("guide down")));
      screen->openArchive(failed, stream);
      auto* loading = top<ArchiveEpgSheet>();
      ASSERT_NE(loading, nullptr);
      EXPECT_TRUE(loading->loading());
    } else {
      // No time passes between this call and the checks after it: the loading sheet has to be up
      // before the delayed answer can arrive.
      launch(screen->openFullEpgLoading(stream, screen->controller()));
      auto* loading = top<EpgGridSheet>();
      ASSERT_NE(loading, nullptr);
      EXPECT_TRUE(loading->loading());
    }
    if (c.closedFirst) {
      ASSERT_TRUE(screen->sheetHost()->closeTop());
    }
    // Accepts either kind of sheet and is false when neither is on top. The same condition thus
    // serves to wait for the result and, when the viewer closed the sheet, to watch that no result
    // opens.
    const auto loaded = [&] {
      QObject* top = screen->sheetHost()->topContent();
      if (auto* archive = qobject_cast<ArchiveEpgSheet*>(top)) return !archive->loading();
      if (auto* grid = qobject_cast<EpgGridSheet*>(top)) return !grid->loading();
      return false;
    };
    if (c.closedFirst) {
      // The guide was asked for and answered; nothing may open after that.
      ASSERT_TRUE(advanceUntil([&] { return gridRequests(stream.streamId) > 0; }, 10s));
      // Keeps looking for 1500 ms after the request was seen. The panel delays its answer by 300
      // ms, so a sheet opened late by that answer would still be noticed.
      EXPECT_FALSE(advanceUntil(loaded, 1500ms));
    } else {
      ASSERT_TRUE(advanceUntil(loaded, 10s));
    }
    EXPECT_EQ(router->location(), "/player");
    EXPECT_FALSE(screen->exiting());
    if (c.closedFirst) {
      EXPECT_FALSE(screen->sheetHost()->hasSheet());
    } else {
      // One sheet in the host means that the result took the place of the loading form and was not
      // stacked on top of it.
      ASSERT_EQ(screen->sheetHost()->count(), 1u);
      if (c.sheet == Sheet::archive) {
        auto* loaded = top<ArchiveEpgSheet>();
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(loaded->loading());
        // Text in the body stands for the failure: it is filled when the guide failed and empty
        // when there are rows. The grid is checked the same way below, with the 30 programmes
        // served above or none.
        EXPECT_EQ(loaded->bodyText().isEmpty(), !c.fails);
        if (!c.fails) {
          EXPECT_FALSE(loaded->rows().empty());
        }
      } else {
        auto* loaded = top<EpgGridSheet>();
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(loaded->loading());
        EXPECT_EQ(loaded->listings().size(), c.fails ? 0u : 30u);
        EXPECT_EQ(loaded->bodyText().isEmpty(), !c.fails);
      }
    }
    fixture.panel.clearFaults();
    guide->clearStatus(int(stream.streamId));
    router->pop();
    screen.reset();
    advance(3s);
  }
}

TEST_F(LivePlayerArchivePanelTest, ThePanelHidesTheOverlayAndQuickListAndClosingSwallowsOnePop) {
  guide.emplace(fixture.panel);
  const LiveStream stream = archived(501, "Panou");
  serveGuide(stream, 30, 6, 12);
  // The channel with the guide plays from index 0, because the panel shows the guide of the
  // playing channel. The other one just gives the list a second entry.
  open({stream, channel(302, "Alt")}, 0);
  screen->openQuickList();
  ASSERT_TRUE(screen->quickListVisible());
  screen->openArchiveEpgPanel();
  ASSERT_TRUE(advanceUntil([&] { return screen->archivePanelVisible(); }));
  EXPECT_FALSE(screen->quickListVisible());
  EXPECT_EQ(screen->overlayLevel(), 0);
  ASSERT_NE(screen->archivePanel(), nullptr);
  EXPECT_EQ(screen->archivePanelKey(), "player_epg_501");
  EXPECT_TRUE(advanceUntil([&] { return screen->archivePanel()->timeline().size() == 30u; }))
      << "the cached guide first, the provider's longer one once it has loaded";
  const std::vector<data::EpgEntry>& rows = screen->archivePanel()->timeline();
  // Six programmes were served as ended, so the seventh row, index 6, is the one on the air.
  EXPECT_EQ(rows[std::size_t(screen->archivePanel()->currentProgramIndex())].title, "Emisiunea 6");
  // Twice the overlay's 5 s timeout, which shows that the panel is not covered by the auto-hide.
  advance(10s);
  EXPECT_TRUE(screen->archivePanelVisible()) << "the panel never hides on its own";

  const int focusBefore = focusRequests;
  // Back handled by the panel itself also arms the swallow. A system may report the same Back a
  // second time as a pop, and that pop must not leave the player.
  EXPECT_TRUE(screen->archivePanel()->key(Qt::Key_Escape, 0, false));
  advance(100ms);
  EXPECT_FALSE(screen->archivePanelVisible());
  EXPECT_EQ(screen->archivePanel(), nullptr);
  EXPECT_EQ(screen->overlayLevel(), 1);
  EXPECT_GT(focusRequests, focusBefore) << "the keys take the focus back";
  EXPECT_TRUE(screen->suppressNextPop());
  EXPECT_FALSE(router->requestPop());
  advance(100ms);
  EXPECT_EQ(router->location(), "/player") << "the swallowed pop is no exit";
  EXPECT_FALSE(screen->exiting());
  EXPECT_FALSE(screen->suppressNextPop());
}

// What the panel is given: the longer of the screen's cache and the provider, its loading and
// its error only while nothing is at hand.
TEST_F(LivePlayerArchivePanelTest, ThePanelShowsTheCacheWhileSlowAndTheErrorOnlyWithNothing) {
  guide.emplace(fixture.panel);
  struct Case {
    const char* name;
    int cached;
    bool fails;
    std::size_t rows;  // once settled
    bool error;
  };
  const Case cases[] = {
      {"FailsWithNothingCached", 0, true, 0, true},
      {"FailsWithTwelveCached", 12, true, 12, false},
      {"SlowWithTwelveCached", 12, false, 30, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LiveStream stream = archived(601 + n++, "Ghid");
    const int id = int(stream.streamId);
    serveGuide(stream, 30, 6, c.cached);
    // The start's own refreshes (at once and a moment later) fail, so the cache stays as it is.
    guide->setStatus(id, 500);
    open({stream, channel(302, "Alt")}, 0);
    advance(2s);
    ASSERT_TRUE(advanceUntil([&] { return gridRequests(stream.streamId) >= 2; }));
    // Gives the failing answers time to arrive before the status is cleared. A start refresh still
    // on its way could otherwise receive the long guide and store it, and the panel would open
    // with 30 rows instead of 12.
    spinReal(200);
    // The longer guide arrives later than the panel opens.
    if (!c.fails) guide->clearStatus(id);
    fixture.panel.setFault("/player_api.php", test_panel::PanelFault::delayed(700ms),
                           "get_simple_data_table");
    screen->openArchiveEpgPanel();
    ASSERT_TRUE(advanceUntil([&] { return screen->archivePanel() != nullptr; }));
    PlayerArchiveEpgOverlay* panel = screen->archivePanel();
    // Read before any more time passes, so these rows can come only from the cache. The loading
    // state is expected just in the case that has nothing cached.
    EXPECT_EQ(panel->timeline().size(), std::size_t(c.cached)) << "the cache at once";
    EXPECT_EQ(panel->loading(), c.cached == 0);
    EXPECT_TRUE(
        advanceUntil([&] { return !panel->loading() && panel->timeline().size() == c.rows; }, 10s));
    // With 12 rows cached a failed request stays hidden, and the viewer keeps the old guide. With
    // nothing cached the same failure becomes the panel's error.
    if (c.fails) {
      // Its failure is the panel's error only once the network has answered.
      EXPECT_TRUE(advanceUntil([&] { return (panel->inputs().error != nullptr) == c.error; }, 10s));
    }
    EXPECT_EQ(!panel->bodyText().isEmpty(), c.error || c.rows == 0);
    EXPECT_EQ(panel->inputs().error != nullptr, c.error);
    fixture.panel.clearFaults();
    guide->clearStatus(int(stream.streamId));
    router->pop();
    screen.reset();
    advance(3s);
  }
}

// Left or Menu while the first channel still starts: the start's end leaves the panel or the
// options on top, with their focus.
TEST_F(LivePlayerArchivePanelTest, WhatOpensDuringTheStartOutlivesTheStartsEnd) {
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<bool()> shown;
  };
  const Case cases[] = {
      {"the guide panel", [&] { screen->openArchiveEpgPanel(); },
       [&] { return screen->archivePanelVisible() && screen->archivePanel() != nullptr; }},
      {"the options", [&] { screen->showPlayerOptions(); },
       [&] { return screen->optionsVisible() && screen->sheetHost()->hasSheet(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Returns while the first channel is still starting. The wait after it spins real time, so the
    // controller appears but its fake player cannot open yet.
    open(channels(2), 0, false);
    // The fake time stands still: the channel opens only once it moves.
    ASSERT_TRUE(frame::test::FrameFixture::waitFor([&] { return screen->hasController(); }));
    ASSERT_FALSE(screen->controller()->isReady());
    c.open();
    ASSERT_TRUE(frame::test::FrameFixture::waitFor(c.shown));
    // Both values are taken after the panel or the options have opened. Whatever changes from here
    // on is caused by the end of the start, and nothing may.
    const int focusBefore = focusRequests;
    const int levelBefore = screen->overlayLevel();
    ASSERT_TRUE(advanceUntil([&] { return screen->controller()->isReady(); }));
    advance(1s);
    EXPECT_TRUE(c.shown());
    EXPECT_EQ(screen->overlayLevel(), levelBefore) << "the start's end reveals nothing under it";
    EXPECT_EQ(focusRequests, focusBefore) << "the focus stays where it was";
    screen.reset();
    advance(1s);
  }
}

TEST_F(LivePlayerArchivePanelTest, OkOnAPastRowClosesThePanelAndReplaysItWithinTheList) {
  guide.emplace(fixture.panel);
  const LiveStream stream = archived(701, "Replay");
  // The cache and the panel hold the same 30 programmes, so the rows do not change while the focus
  // is moved and read.
  serveGuide(stream, 30, 6, 30);
  open({channel(302, "Alt"), stream}, 1);
  screen->openArchiveEpgPanel();
  ASSERT_TRUE(advanceUntil(
      [&] { return screen->archivePanel() && screen->archivePanel()->timeline().size() == 30u; }));
  PlayerArchiveEpgOverlay* panel = screen->archivePanel();
  // The focus begins on the running programme, index 6, so one step up gives index 5, the last one
  // that has ended. A programme that has ended within the channel's archive time can be replayed.
  panel->key(Qt::Key_Up, 0, false);
  const std::string chosen = panel->timeline()[std::size_t(panel->focusedIndex())].title;
  EXPECT_EQ(chosen, "Emisiunea 5");
  ASSERT_TRUE(panel->canReplay(panel->focusedIndex()));
  EXPECT_TRUE(panel->key(Qt::Key_Return, 0, false));
  // Checked without moving the time: the panel is gone before the replay has started to load.
  EXPECT_FALSE(screen->archivePanelVisible()) << "the panel closes first";
  ASSERT_TRUE(
      advanceUntil([&] { return screen->catchupMode() && screen->controller()->isReady(); }));
  EXPECT_EQ(screen->controller()->catchupEntry()->title, chosen);
  // The replay keeps the session's list and place, so index 1 of two channels still applies when
  // the viewer returns to live.
  EXPECT_EQ(screen->controller()->index(), 1) << "within the same list";
  EXPECT_EQ(screen->controller()->streams().size(), 2u);
  EXPECT_TRUE(players.opened.back()->uri.contains("timeshift"))
      << players.opened.back()->uri.toStdString();
  EXPECT_TRUE(screen->catchupBarVisible());
  // No Back closed the panel, so none is swallowed: the viewer's first Back asks.
  EXPECT_FALSE(screen->suppressNextPop());
  screen->popRefused();
  EXPECT_TRUE(screen->catchupStopConfirmVisible());
}

TEST_F(LivePlayerScreenViewModelTest, ExitStoresThePositionStopsAndAsksForTheReturnFocus) {
  struct Case {
    const char* name;
    bool fromSportHub;
  };
  for (const Case& c : {Case{"FromLive", false}, Case{"FromSportHub", true}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one container, so the focus requests of the first would still be set in the
    // second. The pending return is what tells an exit to the sports hub from one to live TV.
    container->notifier(frame::liveReturnFocusChannelsProvider).set(false);
    container->notifier(frame::sportHubReturnFocusProvider).set(false);
    container->notifier(frame::sportHubPendingReturnProvider)
        .set(c.fromSportHub ? std::optional<frame::SportHubReturnContext>(
                                  frame::SportHubReturnContext{.eventId = "football"})
                            : std::nullopt);
    open(channels(3), 2);
    const auto before = container->read(frame::appPreferencesProvider).preferences;
    // Backspace through the shell is the same exit; a second one while it runs does nothing.
    screen->shellBack();
    screen->shellBack();
    advance(3s);
    EXPECT_EQ(router->location(), "/");
    EXPECT_EQ(players.alive(), 0) << "the stop ran before the route went";
    // The two flags exclude each other: an exit asks for the focus in live TV or in the sports
    // hub, depending on the pending return.
    EXPECT_EQ(container->read(frame::liveReturnFocusChannelsProvider), !c.fromSportHub);
    EXPECT_EQ(container->read(frame::sportHubReturnFocusProvider), c.fromSportHub);
    spinReal(100);
    const auto after = container->read(frame::appPreferencesProvider).preferences;
    if (c.fromSportHub) {
      EXPECT_EQ(after, before) << "nothing stored for the live TV screen";
    }
    screen.reset();
    advance(3s);
  }
}

// [A, locked L, B] under parental control in hide mode.
TEST_F(LivePlayerScreenViewModelTest, LockedChannelsAreSteppedOverAndAskedForByNumber) {
  const std::vector<LiveStream> list = {numbered(301, 1, "A"), adult(302, "L"),
                                        numbered(303, 3, "B")};
  struct Case {
    const char* name;
    bool parental;
    bool zapUp;
    std::vector<int> digits;
    bool grant;
    std::int64_t playing;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"UpStepsOverTheLockedChannel", true, true, {}, false, 303, {}},
      {"TheLockedNumberRefusedStaysPut", true, false, {2}, false, 301, {"live:302"}},
      {"TheLockedNumberGrantedPlays", true, false, {2}, true, 302, {"live:302"}},
      {"WithoutControlUpPlaysTheChannel", false, true, {}, false, 302, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.parental) enableParentalHide();
    gateRequests.clear();
    grantLocked = c.grant;
    open(list, 0);
    // Up from A must reach B, 303, without asking the gate when L is locked: the expected request
    // list is empty. Without parental control the same key stops at L, 302.
    if (c.zapUp) tap(Qt::Key_Up);
    // The number is a deliberate choice of the locked channel, so it goes to the gate, which is
    // asked once with the label "live:302". Its answer decides whether 302 plays or 301 goes on.
    for (int digit : c.digits) screen->appendNumericDigit(digit);
    advance(3s);
    EXPECT_EQ(playingId(), c.playing);
    EXPECT_EQ(gateRequests, c.requests);
    screen.reset();
    advance(3s);
    router->pop();
    disableParental();
  }
}

// The shipped gate over [A, locked L, B]: hide mode refuses the number and the last channel with
// its reason; a PIN unlock held now lets L play without a word.
TEST_F(LivePlayerScreenViewModelTest, HiddenAdultChannelsAreRefusedWithTheReason) {
  const std::vector<LiveStream> list = {numbered(301, 1, "A"), adult(302, "L"),
                                        numbered(303, 3, "B")};
  const QString hiddenText = QStringLiteral("Conținut adult ascuns (Parental Lock activ)");
  struct Shown {
    QString text;
    std::chrono::milliseconds duration;
  };
  std::vector<Shown> shown;
  // The presenter is set through a static call and holds a reference to the local vector, so it is
  // replaced at the end of the test, before that vector is gone.
  ui::SnackMessages::setPresenter(
      [&shown](const QString& text, std::chrono::milliseconds duration) {
        shown.push_back({text, duration});
      });
  // Lets requests go on to the real access check, so grantLocked no longer matters and the result
  // follows from the mode and the unlock.
  leastGate = true;
  struct Case {
    const char* name;
    data::AdultContentMode mode;
    bool unlocked;
    bool lastChannel;  // else the number 2
    std::int64_t playing;
    bool hiddenMessage;
  };
  const auto hide = data::AdultContentMode::hide;
  const auto pin = data::AdultContentMode::pin;
  const Case cases[] = {
      {"HideRefusesTheNumber", hide, false, false, 301, true},
      {"HideRefusesTheLastChannel", hide, false, true, 301, true},
      {"HideRefusesEvenWithAnUnlock", hide, true, false, 301, true},
      {"PinWithoutAnUnlockRefusesQuietly", pin, false, false, 301, false},
      {"PinUnlockedPlaysTheNumber", pin, true, false, 302, false},
      {"PinUnlockedPlaysTheLastChannel", pin, true, true, 302, false},
  };
  auto repository = container->read(frame::liveRepositoryProvider);
  ASSERT_TRUE(repository);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enableParental(c.mode);
    auto& session = container->notifier(frame::parentalSessionProvider);
    // The unlock uses the config that enableParental() has just loaded, so the order of the two
    // calls matters. Hide mode refuses even with this unlock; pin mode lets the channel play.
    if (c.unlocked) {
      session.unlock(container->read(frame::parentalConfigProvider).config);
    } else {
      session.clear();
    }
    // Records L as watched before the player opens on A, so the jump to the last channel has the
    // locked channel as its target.
    if (c.lastChannel) blockingWait(repository->recordWatch(list[1]));
    shown.clear();
    open(list, 0);
    advance(1s);
    if (c.lastChannel) {
      launch(screen->switchToLastChannel());
    } else {
      screen->appendNumericDigit(2);
    }
    advance(3s);
    // Real time for database reads that the fake time does not wait for. The fake second after it
    // then runs whatever those answers have started.
    spinReal(100);
    advance(1s);
    EXPECT_EQ(playingId(), c.playing);
    // A refusal in hide mode shows its reason exactly once and for 4 s. In pin mode a refusal
    // without an unlock shows nothing, just as a success does.
    if (c.hiddenMessage) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, hiddenText);
      EXPECT_EQ(shown[0].duration, 4s);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    screen.reset();
    advance(3s);
    router->pop();
    container->notifier(frame::parentalSessionProvider).clear();
  }
  ui::SnackMessages::setPresenter({});
  disableParental();
}

TEST_F(LivePlayerScreenViewModelTest, OverlayLevelsAndTheirAutoHide) {
  // Takes the auto-hide out of play, so each change of level below comes from a key.
  overlayTimeout = data::OverlayTimeout::never;
  setTrigger(data::LastChannelTrigger::longBack);
  open(channels(2), 0);
  std::vector<std::pair<bool, int>> seen;
  for (int i = 0; i < 3; ++i) {
    tap(Qt::Key_Return);
    seen.emplace_back(screen->overlayVisible(), screen->overlayLevel());
  }
  // The overlay is at level 1 after the start, so three presses of OK go to 2, then hidden at 0,
  // then back to 1.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 2}, {false, 0}, {true, 1}}));
  advance(20s);
  EXPECT_TRUE(screen->overlayVisible()) << "never: only OK hides it";
  // Opening the quick list hides the overlay; closing it brings level 1 back.
  tap(Qt::Key_Right);
  EXPECT_TRUE(screen->quickListVisible());
  EXPECT_FALSE(screen->overlayVisible());
  EXPECT_FALSE(screen->keyEvent(true, Qt::Key_5, 0, false))
      << "a digit the list leaves goes on to the shell";
  screen->keyEvent(false, Qt::Key_5, 0, false);
  tap(Qt::Key_Escape);
  EXPECT_FALSE(screen->quickListVisible());
  EXPECT_EQ(screen->overlayLevel(), 1);
}

// The options panel's entries reach the screen; closing it brings the overlay back at level 1.
TEST_F(LivePlayerScreenViewModelTest, TheMenuKeyOpensTheOptionsWhoseEntriesActOnTheScreen) {
  overlayTimeout = data::OverlayTimeout::never;
  open(channels(3), 0);
  // Gives null when the sheet on top is not the options, which a later step uses to show that
  // another sheet has taken their place.
  const auto panel = [this] {
    return qobject_cast<PlayerOptionsSheet*>(screen->sheetHost()->topContent());
  };
  // Looks the row up by its label and finishes the sheet with that row's index, as a press on the
  // entry would. A label that is missing stops the helper at the assertion, before an index of -1
  // is passed on.
  const auto choose = [&](const char* label) {
    QStringList labels;
    for (const auto& item : panel()->items()) labels << item.label;
    const auto row = labels.indexOf(QString::fromUtf8(label));
    ASSERT_GE(row, 0) << label;
    screen->sheetHost()->finish(screen->sheetHost()->topId(), static_cast<int>(row));
    advance(50ms);
  };
  struct Case {
    const char* label;
    std::function<bool()> happened;
  };
  // These cases act on one open player and depend on their order. Showing the diagnostics changes
  // the entry's label to the one the second case looks for, and the sound-only pair works alike.
  const Case cases[] = {
      {"Media Diagnostics", [this] { return screen->showStats(); }},
      {"Ascunde Media Diagnostics", [this] { return !screen->showStats(); }},
      {"Doar audio", [this] { return screen->audioOnly(); }},
      {"Afișare video", [this] { return !screen->audioOnly(); }},
      {"Audio Tracks",
       [this] {
         return screen->snackBar()->text() == "Audio tracks: indisponibil pe această platformă";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    tap(Qt::Key_Menu);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(screen->optionsVisible());
    choose(c.label);
    EXPECT_TRUE(c.happened());
    EXPECT_FALSE(screen->optionsVisible());
    EXPECT_TRUE(screen->overlayVisible());
    EXPECT_EQ(screen->overlayLevel(), 1);
  }
  // One panel at a time; dismissed, it runs nothing and the overlay returns at level 1.
  tap(Qt::Key_Return);
  tap(Qt::Key_Return);
  EXPECT_FALSE(screen->overlayVisible());
  tap(Qt::Key_Menu);
  // A second request while the options are open must not stack another panel, so the host still
  // counts one sheet.
  screen->showPlayerOptions();
  EXPECT_EQ(screen->sheetHost()->count(), 1u);
  screen->sheetHost()->closeTop();
  advance(50ms);
  EXPECT_FALSE(screen->sheetHost()->hasSheet());
  EXPECT_EQ(screen->overlayLevel(), 1);
  EXPECT_FALSE(screen->showStats());
  // The guide transparency entry leads on with its sheet over level 2; closing it gives level 1.
  tap(Qt::Key_Menu);
  choose("Transparență bare EPG");
  EXPECT_EQ(screen->sheetHost()->count(), 1u);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(screen->overlayLevel(), 2);
  screen->sheetHost()->closeTop();
  advance(50ms);
  EXPECT_EQ(screen->overlayLevel(), 1);
  // The list entry opens the quick list.
  tap(Qt::Key_Menu);
  choose("Lista canale (OK)");
  EXPECT_TRUE(screen->quickListVisible());
}

TEST_F(LivePlayerScreenViewModelTest, TheArchivePanelSwallowsKeysAndBackspaceClosesIt) {
  open(channels(3), 0);
  tap(Qt::Key_Left);
  ASSERT_TRUE(screen->archivePanelVisible());
  // The panel uses up the arrow key and reports it as handled. The second that follows is ample
  // for a zap, and 101 must still be playing.
  EXPECT_TRUE(screen->keyEvent(true, Qt::Key_Up, 0, false));
  screen->keyEvent(false, Qt::Key_Up, 0, false);
  advance(1s);
  EXPECT_EQ(playingId(), 101) << "no zap under the panel";
  tap(Qt::Key_Backspace);
  EXPECT_FALSE(screen->archivePanelVisible());
}

TEST_F(LivePlayerScreenViewModelTest, DoubleClickThirdsAndFlings) {
  open(channels(4), 1);
  // The arguments are the position and the width. At 1000 wide, 500 lies in the middle third and
  // does nothing, while 100 lies in the left third and goes back from 102 to 101. Starting at
  // index 1 leaves a channel on either side.
  screen->videoDoubleClicked(500, 1000);
  advance(2s);
  EXPECT_EQ(playingId(), 102) << "the middle third changes nothing";
  screen->videoDoubleClicked(100, 1000);
  advance(2s);
  EXPECT_EQ(playingId(), 101);
  // The sign gives the direction and the size the speed: -120 moves on to the next channel, while
  // -40 stays below the limit and is ignored.
  screen->videoDragEnded(-120);
  advance(2s);
  EXPECT_EQ(playingId(), 102) << "a leftward fling goes to the next channel";
  screen->videoDragEnded(-40);
  advance(2s);
  EXPECT_EQ(playingId(), 102) << "too slow";
}

TEST_F(LivePlayerScreenViewModelTest,
       DisposalDuringTheStartStopsTheControllerAfterTheScreenIsGone) {
  open(channels(3), 0, false);
  QElapsedTimer real;
  real.start();
  while (!screen->hasController() && real.elapsed() < 5000) advance(10ms);
  ASSERT_TRUE(screen->hasController());
  // A weak pointer, so the test does not keep the controller alive itself. After the stop the
  // controller may be gone or still held elsewhere; in the second case it must at least be
  // disposed.
  std::weak_ptr<playback::LivePlayerController> controller = screen->controller();
  screen.reset();
  advance(5s);
  EXPECT_EQ(players.alive(), 0);
  if (auto still = controller.lock()) {
    EXPECT_TRUE(still->isDisposed());
  }
}

TEST_F(LivePlayerScreenViewModelTest, TheSizeBinderPassesASizeOnlyWhenBothSidesAreKnown) {
  open(channels(2), 0);
  std::vector<std::optional<QSizeF>> built;
  AppVideoSizeBinder binder([&](std::optional<QSizeF> size) { built.push_back(size); });
  // An opened player reports 1280 by 720. The unopened one after it has no size yet, and a null
  // controller has none at all, so both of those give an empty size. Every change of controller
  // produces one build, three in all.
  binder.setController(screen->controller()->controller());
  auto unopened = std::make_shared<playback::testing::FakePlayer>(
      timeline, playback::testing::FakePlayerScript{}, false, playback::HttpHeaders{},
      QStringLiteral("http://127.0.0.1:9/live/u/p/1.ts"), playback::NetworkUrlOptions{});
  binder.setController(unopened);
  binder.setController(nullptr);
  EXPECT_EQ(built,
            (std::vector<std::optional<QSizeF>>{QSizeF(1280, 720), std::nullopt, std::nullopt}));
}

// The shell's pop is a request like a system Back: the player's guard hears each one.
TEST_F(LivePlayerScreenViewModelTest, APopFromTheShellGoesThroughThePlayersGuard) {
  open(channels(2), 0);
  screen->openQuickList();
  {
    // The three pops form one chain: the first closes the list and arms the swallow, the second is
    // swallowed, and the third leaves. The inner scope destroys the app before the default locale
    // is put back below.
    frame::TarvioApp app(*container, nullptr, {});
    app.pop();
    EXPECT_EQ(router->location(), "/player") << "refused";
    EXPECT_FALSE(screen->quickListVisible()) << "the player closed its list instead";
    app.pop();
    advance(100ms);
    EXPECT_FALSE(screen->exiting()) << "the pop after a closed panel is swallowed";
    app.pop();
    advance(3s);
    EXPECT_TRUE(screen->exiting());
    EXPECT_EQ(router->location(), "/");
  }
  QLocale::setDefault(QLocale::c());  // the app set it for its UI language
}

// A start that fails with the player still there: the error text shows, not the surface.
TEST_F(LivePlayerScreenViewModelTest, AFailedStartShowsItsErrorInsteadOfThePicture) {
  // An empty opensAfterMs means that the player never opens, so the error has to come from the
  // controller giving up. The loop takes steps of 500 ms because that needs a good deal of fake
  // time.
  players.script = [](const QString&) {
    playback::testing::FakePlayerScript script;
    script.opensAfterMs.reset();
    return script;
  };
  open(channels(2), 0, false);
  QElapsedTimer real;
  real.start();
  while (!screen->controller()->errorMessage() && real.elapsed() < 10000) advance(500ms);
  ASSERT_TRUE(screen->controller()->errorMessage());
  EXPECT_EQ(screen->videoState(), LivePlayerScreenViewModel::VideoLayer::Error);
  EXPECT_FALSE(screen->errorText().isEmpty());
  players.script = {};
}

// The sound-only switch replaces the picture by its symbol; the diagnostics wait for an
// initialised player and show dashes until the first measurement.
TEST_F(LivePlayerScreenViewModelTest, SoundOnlyAndTheDiagnosticsFollowThePlayer) {
  // Holds the opening back for 2 s of fake time, so that the state without a ready player can be
  // seen after 100 ms.
  players.openDelay = [](const QString&) { return 2000ms; };
  open(channels(2), 0, false);
  screen->setShowStats(true);
  advance(100ms);
  EXPECT_FALSE(screen->statsVisible()) << "no player yet";
  EXPECT_EQ(screen->videoState(), LivePlayerScreenViewModel::VideoLayer::Spinner)
      << "before the first start";
  QElapsedTimer real;
  real.start();
  while (!(screen->controller() && screen->controller()->isReady()) && real.elapsed() < 5000) {
    advance(50ms);
  }
  ASSERT_TRUE(screen->statsVisible());
  EXPECT_FALSE(screen->statsLines().isEmpty());
  EXPECT_TRUE(screen->statsLines().join('\n').contains(QStringLiteral("\u2014")));
  EXPECT_EQ(screen->videoState(), LivePlayerScreenViewModel::VideoLayer::Video);
  // The surface is bound just while there is a picture to draw. Sound only releases it, and
  // switching back binds it again without a new start.
  EXPECT_TRUE(screen->surfaceBound());
  screen->toggleAudioOnly();
  EXPECT_EQ(screen->videoState(), LivePlayerScreenViewModel::VideoLayer::AudioOnly);
  EXPECT_FALSE(screen->surfaceBound());
  screen->toggleAudioOnly();
  EXPECT_EQ(screen->videoState(), LivePlayerScreenViewModel::VideoLayer::Video);
  players.openDelay = {};
}

// Window changes on a desktop and on a Fire TV (which is never compact): each step changes the
// window of one open player and names what follows after the next frame.
class LivePlayerScreenWindowTest : public LivePlayerScreenViewModelTest,
                                   public ::testing::WithParamInterface<bool> {
 protected:
  bool fireTv() const { return GetParam(); }
  void addOverrides(std::vector<support::state::ProviderOverride>& overrides) override {
    // The parameter is copied, so the provider's function does not refer back to the fixture. This
    // runs inside the base SetUp(), before the container is made, so the device kind is fixed by
    // the time a screen opens.
    const bool flag = fireTv();
    overrides.push_back(frame::isFireTvDeviceProvider.overrideWith(
        [flag](support::state::Ref&) -> QCoro::Task<bool> { co_return flag; }));
  }
};

// The compact controls: the round back button and the brightness gesture while the overlay is
// hidden, the pull-down in landscape while the list is closed; none from 900 up or on a Fire TV.
TEST_P(LivePlayerScreenWindowTest, CompactControlsFollowTheWindowTheOverlayAndThePanels) {
  overlayTimeout = data::OverlayTimeout::sec5;
  // The immersive state is reached through static calls and could still be entered from an earlier
  // test, so it is left first.
  ui::MobilePlayerImmersive::leave();
  open(channels(3), 0);
  advance(6s);
  ASSERT_FALSE(screen->overlayVisible());
  struct Step {
    const char* name;
    double width, height;
    std::function<void()> then;
    bool back, gestures, pull;  // when compact on this device
  };
  // The steps build on each other: the overlay shown in the third is still there when the list
  // opens in the fourth. The last step closes the list, which brings the overlay back, and waits 6
  // s so that the 5 s auto-hide has removed it.
  const Step steps[] = {
      {"1000 wide", 1000, 600, [] {}, false, false, false},
      {"800 wide, the overlay hidden", 800, 450, [] {}, true, true, true},
      {"the overlay shown", 800, 450, [this] { screen->revealOverlayLevel1(); }, false, false,
       true},
      {"the quick list open", 800, 450, [this] { screen->openQuickList(); }, false, false, false},
      {"portrait without the list", 450, 800,
       [this] {
         screen->closeQuickList();
         advance(6s);
       },
       true, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    screen->windowChanged(step.width, step.height);
    step.then();
    advance(100ms);
    const bool compact = screen->compact();
    // Compact needs a width below 900 and a device that is not a Fire TV. The table's flags are
    // combined with it, so on a Fire TV every one of these controls is expected to be off.
    EXPECT_EQ(compact, step.width < 900 && !fireTv());
    EXPECT_EQ(screen->compactBackVisible(), compact && step.back);
    EXPECT_EQ(screen->gestureLayer()->enabled(), compact && step.gestures);
    EXPECT_EQ(screen->pullRevealEnabled(), compact && step.pull);
  }
  if (fireTv()) return;
  // A tap shows level 1; a drag sets the program's brightness, which dims the picture.
  screen->gestureLayer()->dragStep(-56);
  EXPECT_NEAR(container->read(frame::screenBrightnessProvider)->brightness(), 1.0, 1e-9);
  container->read(frame::screenBrightnessProvider)->setBrightness(0.5);
  advance(1s);
  screen->gestureLayer()->dragStep(-56);
  // The drag begins at the 0.5 set from outside, not at the value the layer had before, and the
  // same 56 px add 0.2: 0.5 + 0.2 = 0.7.
  EXPECT_NEAR(screen->gestureLayer()->brightness(), 0.7, 1e-9);
  screen->gestureLayer()->tap();
  EXPECT_TRUE(screen->overlayVisible());
  EXPECT_EQ(screen->overlayLevel(), 1);
  EXPECT_FALSE(screen->gestureLayer()->enabled());
  // With the touch gestures off, the layer stays off.
  auto prefs = container->read(frame::appPreferencesProvider).preferences;
  prefs.touchGesturesEnabled = false;
  blockingWait(container->notifier(frame::appPreferencesProvider).update(prefs));
  advance(6s);
  ASSERT_FALSE(screen->overlayVisible());
  // The back button shows that the window is still compact with the overlay hidden, so the layer
  // is off because of the preference alone.
  EXPECT_TRUE(screen->compactBackVisible());
  EXPECT_FALSE(screen->gestureLayer()->enabled());
}

// In compact portrait the open list hides the picture.
TEST_P(LivePlayerScreenWindowTest, TheListHidesThePictureOnlyInCompactPortrait) {
  open(channels(3), 0);
  screen->openQuickList();
  // The list stays open over both sizes. In compact portrait, 450 by 800, it hides the picture and
  // frees the surface; turning to 800 by 450 must bring both back.
  for (const auto& [width, height] : {std::pair{450.0, 800.0}, std::pair{800.0, 450.0}}) {
    screen->windowChanged(width, height);
    advance(100ms);
    const bool hidden = !fireTv() && width < height;
    EXPECT_EQ(screen->videoHiddenByList(), hidden) << width;
    EXPECT_EQ(screen->surfaceBound(), !hidden) << width;
    EXPECT_EQ(screen->videoState() == LivePlayerScreenViewModel::VideoLayer::Video, !hidden);
  }
}

TEST_P(LivePlayerScreenWindowTest, NarrowWindowsAreCompactAndFollowTheOrientation) {
  struct Step {
    const char* name;
    double width, height;
    bool quickList;
    bool compact, immersive, previewKept;  // the last two when compact on this device
  };
  // 900 and 899 mark the border of a compact window. A size of 0 by 0 comes from an item without a
  // layout and must not count as narrow.
  const Step steps[] = {
      {"an item not laid out yet is no window", 0, 0, false, false, false, true},
      {"wide landscape", 1280, 720, false, false, false, true},
      {"900 is not narrow", 900, 500, false, false, false, true},
      {"narrow landscape enters", 899, 500, false, true, true, true},
      {"narrow landscape with the list keeps its preview", 800, 450, true, true, true, true},
      {"narrow portrait leaves and drops the list's preview", 450, 800, true, true, false, false},
      {"narrow landscape again", 800, 450, false, true, true, true},
      {"narrow portrait without the list", 450, 800, false, true, false, true},
  };
  ui::MobilePlayerImmersive::leave();
  open(channels(3), 0);
  EXPECT_FALSE(screen->compact()) << "no window size known yet";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.quickList) {
      screen->openQuickList();
    } else if (screen->quickListVisible()) {
      screen->closeQuickList();
    }
    // Set again before each size change, so that a preview missing afterwards was dropped by this
    // very step. That happens in compact portrait with the list open.
    screen->setQuickListPreviewStreamId(102);
    // A window that is not compact leaves the immersive state as it was, so the value from before
    // the change is what the check compares with there.
    const bool wasEntered = ui::MobilePlayerImmersive::entered();
    screen->windowChanged(step.width, step.height);
    advance(100ms);
    const bool compact = step.compact && !fireTv();
    EXPECT_EQ(screen->compact(), compact);
    EXPECT_EQ(ui::MobilePlayerImmersive::entered(), compact ? step.immersive : wasEntered);
    EXPECT_EQ(screen->quickListPreviewStreamId().has_value(), !compact || step.previewKept);
  }
  // Leaving: window changes are ignored from then on.
  screen->shellBack();
  ASSERT_TRUE(screen->exiting());
  // This size would enter the immersive state in a compact window. Once the exit has begun it is
  // ignored, so the state stays left after the player has gone.
  screen->windowChanged(800, 450);
  advance(3s);
  EXPECT_FALSE(ui::MobilePlayerImmersive::entered());
}

// Every TEST_P of the fixture runs twice, once per device kind. The function gives the two runs
// readable names; Google Test accepts letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Devices, LivePlayerScreenWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "FireTv" : "Desktop";
                         });

// Catch-up bar and questions -------------------------------------------------------------------

// The screen in catch-up: an archived programme of channel 102, ten minutes long and ended two
// minutes before the fake "now", started as a panel would start it.
class LivePlayerCatchupTest : public LivePlayerScreenViewModelTest {
 protected:
  void startCatchup(bool waitReady = true) {
    // Opens channel 102 live first, since a replay starts from a running player and returns to it.
    // With 120 s and 600 s the programme began twelve minutes before the fake now and ended two
    // minutes before it.
    open(channels(3), 1);
    const data::EpgEntry programme = catchup_fixtures::endedBefore(timeline.nowMs(), 120s, 600s);
    const LiveStream archive = catchup_fixtures::withArchive(screen->controller()->streams()[1]);
    auto controller = screen->controller();
    // Taken before the replay is launched, because the bar's 6 s are counted from the start.
    // advanceToSinceStart() works from this moment, however long the opening took.
    startedAt = timeline.nowMs();
    launch(controller->playCatchup(archive, programme, controller->streams(), 1));
    // Tests of a failing replay return here, since their controller does not become ready.
    if (!waitReady) return;
    QElapsedTimer real;
    real.start();
    while (!controller->isReady() && real.elapsed() < 10000) advance(200ms);
    ASSERT_TRUE(screen->catchupMode());
    ASSERT_TRUE(controller->isReady()) << controller->errorMessage().value_or("");
  }

  // Looks at the player opened last. It tells a replay from a live stream by the address, as both
  // belong to the same channel id.
  bool archivePlaying() const { return players.opened.back()->uri.contains("timeshift"); }
  // Moves the fake time on to `at` after the catch-up start.
  void advanceToSinceStart(std::chrono::milliseconds at) {
    // Moves by what is left: 800 ms after the start, a target of 5900 ms moves 5100 ms. If the
    // target has already passed, the difference is negative and advance() moves no fake time.
    advance(std::chrono::milliseconds(startedAt + at.count() - timeline.nowMs()));
  }

  std::int64_t startedAt = 0;
};

TEST_F(LivePlayerCatchupTest, TheBarShowsAtTheStartHidesAfterSixSecondsAndSeekKeysBringItBack) {
  startCatchup();
  EXPECT_TRUE(screen->catchupBarShown());
  EXPECT_FALSE(screen->overlayVisible()) << "catch-up plays without the overlay";
  EXPECT_EQ(screen->catchupBar()->title(), "Știrile");
  EXPECT_TRUE(screen->catchupBar()->hasTotal());
  // If the opening had taken longer, the checks at 5.9 s and 6.1 s could no longer bracket the
  // moment at which the bar hides.
  ASSERT_LT(timeline.nowMs() - startedAt, 5000) << "started well inside the bar's time";
  advanceToSinceStart(5900ms);
  EXPECT_TRUE(screen->catchupBarShown());
  advanceToSinceStart(6100ms);
  EXPECT_FALSE(screen->catchupBarShown()) << "6 s after the start";
  for (int key : {Qt::Key_Left, Qt::Key_Right}) {
    SCOPED_TRACE(key);
    tap(key);
    EXPECT_TRUE(screen->catchupBarShown());
    // The tap has already used up to 120 ms since the press. 5800 ms more make 5920, still under 6
    // s, and another 400 ms make 6320, which is past it.
    advance(5800ms);
    EXPECT_TRUE(screen->catchupBarShown()) << "another 6 s from the key";
    advance(400ms);
    EXPECT_FALSE(screen->catchupBarShown());
  }
  // The quick list covers the bar.
  screen->revealCatchupBar();
  screen->openQuickList();
  EXPECT_FALSE(screen->catchupBarShown());
}

TEST_F(LivePlayerCatchupTest, BackAsksTheQuestionDismissingKeepsTheReplayConfirmingGoesLive) {
  startCatchup();
  tap(Qt::Key_Escape);
  ASSERT_TRUE(screen->catchupStopConfirmVisible()) << "Back in catch-up asks first";
  EXPECT_TRUE(screen->suppressNextPop());
  // The pointer is kept for the whole test: the second question, opened by Menu, is answered
  // through the same object.
  CatchupStopConfirmOverlay* question = screen->catchupStopConfirm();
  // The focus begins on the button that continues the replay, so a hasty OK does not end it.
  EXPECT_EQ(question->focusIndex(), CatchupStopConfirmOverlay::ContinueButton);
  EXPECT_FALSE(screen->keyEvent(true, Qt::Key_Up, 0, false)) << "the player's keys rest";
  screen->keyEvent(false, Qt::Key_Up, 0, false);

  // The Back that opened it, still held or bounced, is swallowed; a later one continues.
  EXPECT_TRUE(question->handleKey(ui::KeyPhase::press, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_TRUE(screen->catchupStopConfirmVisible());
  // Lets the time pass in which the opening Back may bounce. The same key press that was swallowed
  // before this now counts as the answer to continue.
  advance(500ms);
  const int focusBefore = focusRequests;
  EXPECT_TRUE(question->handleKey(ui::KeyPhase::press, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_FALSE(screen->catchupStopConfirmVisible());
  EXPECT_TRUE(screen->catchupMode()) << "dismissing keeps the replay";
  EXPECT_TRUE(archivePlaying());
  EXPECT_GT(focusRequests, focusBefore) << "the player's keys take the focus back";

  // Menu asks too; the stop button goes back to live with the overlay at level 1.
  tap(Qt::Key_Menu);
  ASSERT_TRUE(screen->catchupStopConfirmVisible());
  // Right moves the focus from the continue button to the stop button, and OK presses it.
  EXPECT_TRUE(question->handleKey(ui::KeyPhase::press, Qt::Key_Right, Qt::NoModifier));
  EXPECT_TRUE(question->handleKey(ui::KeyPhase::press, Qt::Key_Return, Qt::NoModifier));
  advance(2s);
  EXPECT_FALSE(screen->catchupStopConfirmVisible());
  EXPECT_FALSE(screen->catchupMode());
  EXPECT_FALSE(archivePlaying());
  EXPECT_EQ(playingId(), 102) << "the live stream of the same channel";
  EXPECT_EQ(screen->overlayLevel(), 1);
  EXPECT_FALSE(screen->catchupBarShown());
}

TEST_F(LivePlayerCatchupTest, AFailedReplayShowsTheErrorAndLeavesForLiveOrTheArchivePanel) {
  struct Case {
    const char* name;
    // The archive answers an error at once, or never opens (the controller's time-out).
    bool hangs;
    bool reopenArchive;
  };
  for (const Case& c : {Case{"an error, back to live", false, false},
                        Case{"a hang, then the archive", true, true}}) {
    SCOPED_TRACE(c.name);
    // The script looks at the address, so just the replay fails. The live stream of the same
    // channel still opens, which the way back to live depends on.
    players.script = [hangs = c.hangs](const QString& uri) {
      playback::testing::FakePlayerScript script;
      if (uri.contains("timeshift")) {
        if (hangs) {
          script.opensAfterMs.reset();
        } else {
          script.errorText = QStringLiteral("HTTP error 404 Not Found");
        }
      }
      return script;
    };
    startCatchup(false);
    QElapsedTimer real;
    real.start();
    while (!screen->catchupErrorShown() && real.elapsed() < 10000) advance(500ms);
    ASSERT_TRUE(screen->catchupErrorShown());
    EXPECT_FALSE(screen->catchupError()->message().isEmpty());
    EXPECT_EQ(screen->catchupError()->focusIndex(), CatchupPlaybackErrorOverlay::LiveButton);
    // Bounds how late the error may appear, counted from the opening of the replay's player. The
    // extra 5000 ms leave room for the polling above, which moves the fake time in steps of 500
    // ms.
    EXPECT_LE(timeline.nowMs() - players.opened.back()->openedAt,
              playback::LivePlayerController::kCatchupInitTimeout.count() + 5000)
        << "within the controller's time-out";
    EXPECT_FALSE(screen->keyEvent(true, Qt::Key_Left, 0, false)) << "the player ignores keys";
    screen->keyEvent(false, Qt::Key_Left, 0, false);
    EXPECT_FALSE(screen->archivePanelVisible());

    // Holds back the work meant for the next frame. The return to live has to be complete without
    // it, while the archive panel and the focus wait for drawFrame().
    holdFrames = true;
    const int focusBefore = focusRequests;
    screen->catchupError()->activate(c.reopenArchive ? CatchupPlaybackErrorOverlay::ArchiveButton
                                                     : CatchupPlaybackErrorOverlay::LiveButton);
    advance(2s);
    EXPECT_FALSE(screen->catchupMode());
    EXPECT_FALSE(screen->catchupErrorShown());
    EXPECT_EQ(playingId(), 102);
    EXPECT_EQ(screen->overlayLevel(), 1);
    EXPECT_FALSE(screen->archivePanelVisible()) << "nothing before the next frame";
    // Cleared before the frame is drawn, so that a step which asks for one more frame runs at once
    // instead of waiting in the queue.
    holdFrames = false;
    drawFrame();
    EXPECT_EQ(screen->archivePanelVisible(), c.reopenArchive);
    if (!c.reopenArchive) {
      EXPECT_GT(focusRequests, focusBefore);
    }
    screen.reset();
    timeline.settle();
    players.script = {};
  }
}

// Quick channel list over the loopback panel's categories "1" to "3" (four channels each).
class LivePlayerQuickListTest : public LivePlayerScreenViewModelTest {
 protected:
  std::shared_ptr<catalogue::LiveRepository> repository() const {
    return container->read(frame::liveRepositoryProvider);
  }
  // Fetches the rows through the repository, as the app does, so they carry the category id that
  // the quick list uses to choose its category.
  std::vector<LiveStream> categoryRows(const std::string& id) {
    return blockingWait(repository()->getStreamsForCategory(id, "Live " + id));
  }
  static data::LiveCategory liveCategory(const std::string& id) {
    data::LiveCategory c;
    c.categoryId = id;
    c.categoryName = "Live " + id;
    return c;
  }
  // Runs the fake time until the condition holds or 10 s of real time have passed.
  bool settle(const std::function<bool()>& done) {
    QElapsedTimer real;
    real.start();
    while (!done() && real.elapsed() < 10000) advance(20ms);
    return done();
  }
  std::vector<std::int64_t> rowIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& s : screen->quickList().streams()) ids.push_back(s.streamId);
    return ids;
  }
  int categoryAsks(const std::string& id) const {
    int n = 0;
    for (const auto& r : fixture.panel.requests("/player_api.php")) {
      n += r.queryValue("action") == "get_live_streams" && r.queryValue("category_id") == id;
    }
    return n;
  }
  // Two channels of the category in the cache, as a panel that grew since would leave them.
  void cacheTwo(const std::string& id) {
    // Fetches the whole category and keeps its first two rows, then saves these over the cached
    // ones. It asks the panel too, so a test counts requests after calling it.
    std::vector<LiveStream> rows = categoryRows(id);
    rows.resize(2);
    data::LiveCacheDao dao(*fixture.database);
    blockingWait(dao.saveStreams(accountId, id, rows));
  }
};

TEST_F(LivePlayerQuickListTest, OpensOnThePrefetchedCategoryAtOncePreviewsThenGoesFullScreen) {
  const std::vector<LiveStream> list = categoryRows("1");
  open(list, 1);
  // The start prefetched the playing channel's category.
  ASSERT_TRUE(settle([&] { return screen->quickList().streams().size() == 4; }));
  screen->openQuickList();
  ASSERT_TRUE(screen->quickListVisible());
  // Opening the list also arms the guard against a Back from the shell; the call reports that and
  // uses it up.
  EXPECT_TRUE(ui::PlayerBackGuard::consumeShellBackSuppression());
  ASSERT_NE(screen->quickListPanel(), nullptr);
  EXPECT_EQ(screen->quickListKey(), "quick_tv_1");
  const PlayerQuickListOverlay::Inputs in = screen->quickListInputs();
  EXPECT_FALSE(in.isLoading) << "the rows show at once";
  // The labels are the places in the list, counted from 0, and the current index marks the playing
  // row.
  EXPECT_EQ(in.itemLabels, (std::vector<QString>{"0", "1", "2", "3"}));
  EXPECT_EQ(in.currentIndex, 1);
  EXPECT_EQ(in.categoryName, "Live 1");
  EXPECT_EQ(in.hintText,
            QStringLiteral("OK — previzualizează · OK din nou — fullscreen · ↑ categorie"));
  EXPECT_EQ(screen->quickListPanel()->focusedIndex(), 1) << "on the playing row";
  // Down, OK: the channel plays behind the list.
  PlayerQuickListOverlay* panel = screen->quickListPanel();
  // Down moves the focus from row 1 to row 2, and OK previews that channel with the list still
  // open. The second pair of keys does the same for row 3, and one more OK on the previewed row
  // closes the list.
  panel->channelKey(Qt::Key_Down, 0, false, false);
  panel->channelKey(Qt::Key_Return, 0, false, false);
  ASSERT_TRUE(settle([&] { return playingId() == list[2].streamId; }));
  EXPECT_TRUE(screen->quickListVisible());
  EXPECT_EQ(screen->quickListPreviewStreamId(), list[2].streamId);
  EXPECT_TRUE(screen->quickListPanel()->rows()[2].previewing);
  // OK on another row previews that one instead; OK again on it closes the list.
  screen->quickListPanel()->channelKey(Qt::Key_Down, 0, false, false);
  screen->quickListPanel()->channelKey(Qt::Key_Return, 0, false, false);
  ASSERT_TRUE(settle([&] { return playingId() == list[3].streamId; }));
  screen->quickListPanel()->channelKey(Qt::Key_Return, 0, false, false);
  advance(100ms);
  EXPECT_FALSE(screen->quickListVisible());
  EXPECT_EQ(screen->quickListPanel(), nullptr);
  EXPECT_EQ(playingId(), list[3].streamId);
  EXPECT_EQ(screen->overlayLevel(), 1) << "the overlay comes back at level 1";
  EXPECT_EQ(screen->quickList().categoryId(), "1") << "the category stays";
}

TEST_F(LivePlayerQuickListTest, APreviewOfALockedChannelGoesThroughTheGate) {
  // A list from search, without categories.
  std::vector<LiveStream> list = {numbered(301, 1, "A"), adult(302, "L"), numbered(303, 3, "B")};
  // Without a category id the quick list has nothing to fetch and falls back to the player's own
  // three rows, so index 1 is the locked channel.
  for (LiveStream& s : list) s.categoryId.clear();
  for (const bool grant : {false, true}) {
    SCOPED_TRACE(grant ? "granted" : "refused");
    enableParentalHide();
    gateRequests.clear();
    grantLocked = grant;
    open(list, 0);
    screen->openQuickList();
    // A list without categories: the player's own list, under the fall-back name.
    EXPECT_EQ(screen->quickListKey(), "quick_tv_");
    EXPECT_EQ(screen->quickListInputs().categoryName, "Live TV");
    ASSERT_EQ(screen->quickListInputs().itemLabels.size(), 3u);
    runDetached(screen->onQuickListSelected(1));
    advance(2s);
    EXPECT_EQ(gateRequests, (std::vector<std::string>{"live:302"}));
    EXPECT_TRUE(screen->quickListVisible()) << "the list stays either way";
    EXPECT_EQ(playingId(), grant ? 302 : 301);
    // A refused preview must leave no mark on the list, as 301 is still playing. The preview id is
    // set just when the gate has granted the channel.
    EXPECT_EQ(screen->quickListPreviewStreamId().has_value(), grant);
    screen.reset();
    advance(3s);
    router->pop();
    disableParental();
  }
}

TEST_F(LivePlayerQuickListTest, TheSessionsRowsAreSharedByTheControllerAndTheQuickList) {
  // A list from search, without categories: the quick list shows the player's own list.
  std::vector<LiveStream> list = {numbered(301, 1, "A"), numbered(302, 2, "B"),
                                  numbered(303, 3, "C")};
  for (LiveStream& s : list) s.categoryId.clear();
  open(list, 0);
  const auto session = container->read(frame::playbackSessionProvider);
  ASSERT_TRUE(session);
  // Compares addresses, not contents: the session, the controller and the list have to refer to
  // one vector. Equal copies would pass a comparison of values but not this one.
  const std::vector<LiveStream>* rows = &session->streams.items();
  EXPECT_EQ(&screen->controller()->streams().items(), rows);
  screen->openQuickList();
  EXPECT_EQ(&screen->quickList().streams().items(), rows);
  const PlayerQuickListOverlay::Inputs in = screen->quickListInputs();
  ASSERT_TRUE(in.streams);
  EXPECT_EQ(&in.streams->items(), rows);
  // A row chosen in the list plays from the same rows, at its own index.
  runDetached(screen->onQuickListSelected(2));
  ASSERT_TRUE(settle([&] { return playingId() == 303; }));
  EXPECT_EQ(&screen->controller()->streams().items(), rows);
  EXPECT_EQ(screen->controller()->index(), 2);
  EXPECT_EQ(screen->controller()->streams(), list);
}

TEST_F(LivePlayerQuickListTest, ThePickerLoadsAChosenCategoryOnlyOnceTheGateGrantsIt) {
  open(categoryRows("1"), 0);
  screen->openQuickList();
  screen->onQuickListCategoryBarPressed();
  EXPECT_TRUE(screen->quickListInputs().categoryPickerOpen);
  ASSERT_TRUE(settle([&] { return screen->quickListInputs().categories.size() >= 3; }));
  runDetached(screen->onQuickListSelected(2));
  // A preview is made first, so that its removal by the later change of category can be seen.
  ASSERT_TRUE(settle([&] { return screen->quickListPreviewStreamId().has_value(); }));
  // Refused: the list keeps its category.
  runDetached(screen->onQuickListCategoryChosen(liveCategory("2")));
  advance(500ms);
  EXPECT_EQ(screen->quickListKey(), "quick_tv_1");
  EXPECT_TRUE(screen->quickListInputs().categoryPickerOpen);
  // Granted: another category empties the list, shows loading and drops the preview.
  leastGate = true;
  runDetached(screen->onQuickListCategoryChosen(liveCategory("2")));
  ASSERT_TRUE(settle([&] { return screen->quickListKey() == "quick_tv_2"; }));
  EXPECT_FALSE(screen->quickListInputs().categoryPickerOpen);
  EXPECT_FALSE(screen->quickListPreviewStreamId());
  ASSERT_TRUE(settle([&] { return screen->quickList().streams().size() == 4; }));
  EXPECT_FALSE(screen->quickList().loading());
  EXPECT_EQ(screen->quickList().streams().front().categoryId, "2");
}

TEST_F(LivePlayerQuickListTest, FewCachedChannelsAreAskedAgainAndAFailureKeepsTheRows) {
  struct Case {
    const char* name;
    bool panelFails;
    std::size_t rowsAfter;
  };
  for (const Case c :
       {Case{"TheForcedAnswerReplacesThem", false, 4}, Case{"AFailedRefetchKeepsThem", true, 2}}) {
    SCOPED_TRACE(c.name);
    // Opens on category 2, so that the start's own prefetch does not touch the shortened cache of
    // category 1.
    open(categoryRows("2"), 0);
    cacheTwo("1");
    // Read after cacheTwo(), whose own fetch is counted as well. A higher count later means that
    // the list itself asked the panel again.
    const int asksBefore = categoryAsks("1");
    if (c.panelFails) {
      fixture.panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500),
                             "get_live_streams");
    }
    screen->openQuickList();
    screen->loadQuickListForCategory(liveCategory("1"));
    // The two cached channels show, then the panel is asked again.
    ASSERT_TRUE(settle([&] { return screen->quickList().streams().size() >= 2; }));
    ASSERT_TRUE(settle([&] { return categoryAsks("1") > asksBefore; }));
    ASSERT_TRUE(settle([&] { return screen->quickList().streams().size() == c.rowsAfter; }));
    // In the failing case two rows are already there before the answer, so the wait above proves
    // little. These 200 ms let the failed answer arrive and show that it does not clear them.
    advance(200ms);
    EXPECT_EQ(screen->quickList().streams().size(), c.rowsAfter);
    EXPECT_FALSE(screen->quickList().loading());
    EXPECT_TRUE(screen->quickListVisible());
    fixture.panel.clearFaults();
    screen.reset();
    advance(3s);
    router->pop();
  }
}

TEST_F(LivePlayerQuickListTest, BackOnTheListClosesItAndSwallowsTheNextRefusedPop) {
  open(categoryRows("1"), 0);
  screen->openQuickList();
  screen->onQuickListCategoryBarPressed();
  // Back on a category row closes only the picker; on the bar, the whole list.
  screen->quickListPanel()->categoryKey(Qt::Key_Escape, 0, false, false);
  EXPECT_TRUE(screen->quickListVisible());
  EXPECT_FALSE(screen->quickListInputs().categoryPickerOpen);
  EXPECT_TRUE(screen->suppressNextPop());
  // The refused pop uses up the flag set by closing the picker. The next Back, on the category
  // bar, therefore closes the list and arms the flag afresh.
  EXPECT_FALSE(router->requestPop());
  EXPECT_FALSE(screen->suppressNextPop());
  screen->quickListPanel()->categoryBarKey(Qt::Key_Escape, 0, false, false);
  EXPECT_FALSE(screen->quickListVisible());
  EXPECT_TRUE(screen->suppressNextPop());
  EXPECT_FALSE(router->requestPop());
  advance(3s);
  EXPECT_FALSE(screen->exiting()) << "the swallowed pop left the player open";
  EXPECT_EQ(router->location(), "/player");
}

}  // namespace
}  // namespace tarvio::live

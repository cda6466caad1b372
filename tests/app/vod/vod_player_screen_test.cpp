// The movie player screen offscreen, driven with keys as a remote or keyboard would, on the
// loopback panel's series with scripted players on a manual timeline.
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "frame/catalogue/series_providers.h"
#include "frame/playback/offline_play_path_slot.h"
#include "frame/settings/app_preferences_notifier.h"
#include "frame/settings/app_preferences_provider.h"
#include "playback/controllers/vod_player_controller.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "ui/keys/player_back_guard.h"
#include "vod/vod_player_screen_view_model.h"
#include "vod_player_screen_fixture.h"

namespace tarvio::vod {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;

// 1,500,000 ms is 25 minutes, so a seek to `kEpisodeMs - 12'000` lands at 1,488,000 ms with 12 s
// left to play.
constexpr std::int64_t kEpisodeMs = 1'500'000;

// The page below the player takes the focus back when the player's route goes.
constexpr const char* kHarness = R"(
import QtQuick
import Tarvio.Frame
FocusScope {
    id: root
    property ServiceScope services
    property bool playerShown: true
    FocusScope {
        anchors.fill: parent
        focus: !root.playerShown
        Item { objectName: "pageBelow"; focus: true }
    }
    Loader {
        anchors.fill: parent
        focus: root.playerShown
        active: root.playerShown
        Component.onCompleted: setSource("qrc:/Tarvio/Vod/VodPlayerScreen.qml", { services: root.services })
    }
}
)";

// Loads the real screen QML in a small harness page and drives it with key events. Player time
// moves only when a test calls `advance()` or a helper that does.
class VodPlayerScreenKeysTest : public test::VodPlayerScreenFixture {
 protected:
  void SetUp() override {
    // The guard reads the fake timeline, so the time that `key()` lets pass after a press also
    // counts for it.
    ui::PlayerBackGuard::setClockForTesting(&timeline);
    localFile = dir.filePath(QStringLiteral("episode.mkv"));
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before a player is offered its path.
    std::ofstream(localFile.toStdString()) << "media";
    players.script = [](const QString&) {
      playback::testing::FakePlayerScript s;
      s.durationMs = kEpisodeMs;
      return s;
    };
    // Each title resolves to the same local file, so the path can't tell two episodes apart; the
    // tests use the screen's title and the number of opened players. Without a `co_await` the
    // coroutine finishes without suspending.
    auto slot = [this](data::VodStream) -> QCoro::Task<std::optional<QString>> {
      co_return localFile;
    };
    test::VodScreenSession::Options options;
    options.overrides = {
        frame::offlinePlayPathSlotProvider.overrideWithValue(frame::OfflinePlayPathSlot(slot)),
    };
    ASSERT_TRUE(startSession(std::move(options)));
    // With no time-out the overlay stays up however far the fake time runs, so when it disappears
    // in these tests a Back press did it.
    blockingWait(session->container()
                     .notifier(frame::appPreferencesProvider)
                     .setOverlayTimeout(data::OverlayTimeout::never));
    // The QML page creates the view model itself, so a test can't pass options to a constructor;
    // this hook supplies them. It captures `this` and must be cleared in TearDown.
    VodPlayerScreenViewModel::setOptionsForTesting([this] {
      VodPlayerScreenViewModel::Options options;
      options.runtime = timeline.runtime(players.factory());
      options.runtime.gate = &gate;
      return options;
    });
    // Plays the part of the page stack: leaving `/vod-player` clears `playerShown`, which unloads
    // the player and hands the focus to the page below. `root` is still null when `open()` pushes
    // the route, hence the check.
    routeListener = session->router().addListener([this] {
      if (root) root->setProperty("playerShown", session->router().location() == "/vod-player");
    });
  }

  // The order matters: the listener goes first because it touches `root`, then the item before the
  // window it is shown in. `windDown()` needs the screen gone, and it ends the session, so the
  // router can't be reached after it.
  void TearDown() override {
    if (session) session->router().removeListener(routeListener);
    root.reset();
    window.reset();
    windDown(200);
    VodPlayerScreenViewModel::setOptionsForTesting({});
    ui::PlayerBackGuard::setClockForTesting(nullptr);
  }

  // Limited by 8 s of real time, while each turn moves the fake time 50 ms. Playback and
  // countdowns therefore run on while this waits, so read a position after it, not before.
  bool waitForFocus(const QString& name) {
    QElapsedTimer real;
    real.start();
    while (tarvio::test::activeFocusName(*window) != name && real.elapsed() < 8000) advance(50ms);
    return tarvio::test::activeFocusName(*window) == name;
  }

  // The 300 ms of fake time lets focus changes and seeks settle, but playback also moves on by
  // that much. Position checks around a key need room for it.
  void key(int k) {
    tarvio::test::pressKey(*window, k);
    advance(300ms);
  }

  // An item that doesn't exist counts as not shown, so this also works for parts the QML creates
  // only on demand. `isVisible()` is false too when a parent is hidden.
  bool shown(const char* name) const {
    const auto items = tarvio::test::visualItemsNamed(root.get(), QString::fromLatin1(name));
    return !items.isEmpty() && items.front()->isVisible();
  }

  void open() {
    auto& c = session->container();
    const auto& series = session->fixture().panel.catalogue().series().front();
    const auto info = blockingWait(c.future(frame::seriesInfoProvider(series.seriesId)));
    episodes = info.orderedEpisodes(series.seriesId, series.name);
    ASSERT_GE(episodes.size(), 3u);
    frame::EpisodePlaybackRequest request;
    request.nextEpisode = episodes[1];
    // The playlist is optional and starts empty, so it has to be created before the loop fills it.
    // Index 0 must point at the episode being opened.
    request.browsePlaylist.emplace();
    for (const auto& e : episodes)
      request.browsePlaylist->push_back(frame::seriesEpisodeToVodStream(e));
    request.browsePlaylistIndex = 0;
    frame::setEpisodePlaybackSession(c, episodes[0], frame::seriesEpisodeToVodStream(episodes[0]),
                                     std::move(request));
    session->router().push("/vod-player");
    engine = tarvio::test::makeQmlEngine();
    QQmlComponent component(engine.get());
    component.setData(kHarness, QUrl(QStringLiteral("qrc:/vod_player_harness.qml")));
    ASSERT_FALSE(component.isError()) << qPrintable(component.errorString());
    // `services` has to be an initial property: the harness passes it on to the Loader in
    // `Component.onCompleted`, which runs before this call returns.
    root.reset(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(session->services())));
    ASSERT_TRUE(root);
    window = tarvio::test::makeBlackWindow(1280, 720);
    root->setParentItem(window->contentItem());
    root->setSize({1280, 720});
    root->forceActiveFocus();
    screen = root->findChild<VodPlayerScreenViewModel*>();
    ASSERT_TRUE(screen);
  }

  QTemporaryDir dir;
  QString localFile;
  std::vector<data::SeriesEpisode> episodes;
  // Members are destroyed in reverse order, so the engine, declared before the window and `root`,
  // outlives the items made with it.
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> root;
  // Not owned here: it is found inside `root`'s object tree and is not to be used once the route
  // has left the player.
  VodPlayerScreenViewModel* screen = nullptr;
  support::state::ChangeNotifier::ListenerId routeListener = 0;
};

TEST_F(VodPlayerScreenKeysTest, BackStepsThroughTheListTheCountdownAndTheOverlayThenLeaves) {
  open();
  ASSERT_TRUE(waitForFocus(QStringLiteral("vodPlayPause")));
  EXPECT_TRUE(shown("vodOverlay"));
  // Up reaches the seek bar, Right moves 10 s, Down comes back to play/pause.
  key(Qt::Key_Up);
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "vodSeekBar");
  const auto before = screen->controller()->position();
  key(Qt::Key_Right);
  // The bound is 9 s rather than 10 to leave some slack around the seek step.
  EXPECT_GE(screen->controller()->position() - before, 9s);
  key(Qt::Key_Down);
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "vodPlayPause");

  screen->openLandscapeBrowse();
  advance(100ms);
  EXPECT_TRUE(shown("landscapePanel"));
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown("landscapePanel"));
  EXPECT_TRUE(shown("vodOverlay"));

  screen->controls()->seekToValue(static_cast<double>(kEpisodeMs - 12'000));
  ASSERT_TRUE(waitForFocus(QStringLiteral("vodAutoNextPlay")));
  EXPECT_TRUE(shown("vodCountdown"));
  // Back cancels only the countdown: the focus returns to play/pause and the player stays open.
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown("vodCountdown"));
  EXPECT_TRUE(waitForFocus(QStringLiteral("vodPlayPause")));

  key(Qt::Key_Escape);
  EXPECT_FALSE(shown("vodOverlay"));
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "vodRoot");
  // Any other key brings the overlay back; Back hides it again, then leaves.
  key(Qt::Key_Down);
  EXPECT_TRUE(shown("vodOverlay"));
  key(Qt::Key_Escape);
  // Backspace must work as Back just as Escape does, so the last step uses it.
  key(Qt::Key_Backspace);
  advance(2500ms);
  EXPECT_EQ(session->router().location(), "/movies");
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "pageBelow");
  // Leaving must end the player itself, not just hide the page.
  EXPECT_EQ(players.alive(), 0);
}

TEST_F(VodPlayerScreenKeysTest, TheCountdownCardCountsDownAndOkOnPlayNowSwitchesAtOnce) {
  open();
  ASSERT_TRUE(waitForFocus(QStringLiteral("vodPlayPause")));
  screen->controls()->seekToValue(static_cast<double>(kEpisodeMs - 12'000));
  ASSERT_TRUE(waitForFocus(QStringLiteral("vodAutoNextPlay")));
  // The card counts from 10, not from the 12 s left in the episode: after 2 s it reads 8, where
  // the media still has about 10 s to go.
  advance(2s);
  const auto texts =
      tarvio::test::drawnTextsHolding(root.get(), QStringLiteral("Episod următor în 8 s"));
  EXPECT_FALSE(texts.empty());
  key(Qt::Key_Return);
  QElapsedTimer real;
  // `ready()` alone could still be true for the first episode, so the loop also waits for a second
  // player to be opened.
  real.start();
  while (!(players.opened.size() == 2 && screen->ready()) && real.elapsed() < 8000) advance(50ms);
  ASSERT_EQ(players.opened.size(), 2u);
  EXPECT_TRUE(waitForFocus(QStringLiteral("vodPlayPause")));
  EXPECT_EQ(screen->title(),
            QString::fromStdString(frame::seriesEpisodeToVodStream(episodes[1]).name));
}

TEST_F(VodPlayerScreenKeysTest,
       UpAndDownMoveBetweenTheRowsLeftAndRightOnlySeekAndTabFollowsTheOrder) {
  open();
  ASSERT_TRUE(waitForFocus(QStringLiteral("vodPlayPause")));
  key(Qt::Key_Up);
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "vodSeekBar");
  key(Qt::Key_Up);
  // Up may land on any button of the top row, so the test accepts whichever it is and then holds
  // the later focus check to that one.
  const QString top = tarvio::test::activeFocusName(*window);
  const QStringList topRow{"vodBackArrow",       "vodPrevious",    "vodNext",     "vodTopSpeed",
                           "vodAudioOnlyToggle", "vodAudioTracks", "vodSubtitles"};
  EXPECT_TRUE(topRow.contains(top)) << qPrintable(top);
  // Left and Right seek from any row and leave the focus where it is.
  const auto before = screen->controller()->position();
  key(Qt::Key_Left);
  EXPECT_EQ(tarvio::test::activeFocusName(*window), top);
  // The step back has to outweigh the 300 ms that `key()` plays on after the press.
  EXPECT_LT(screen->controller()->position(), before);
  key(Qt::Key_Down);
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "vodSeekBar");
  key(Qt::Key_Right);
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "vodSeekBar");
  key(Qt::Key_Down);
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "vodPlayPause");
  key(Qt::Key_Right);
  EXPECT_EQ(tarvio::test::activeFocusName(*window), "vodPlayPause");

  // The top row in its order: back, previous, next, then the speed.
  const auto back = tarvio::test::visualItemsNamed(root.get(), QStringLiteral("vodBackArrow"));
  ASSERT_FALSE(back.isEmpty());
  // Focus is set directly because Up gives no fixed starting button, and the Tab order needs one.
  back.front()->forceActiveFocus();
  for (const char* next : {"vodPrevious", "vodNext", "vodTopSpeed", "vodAudioOnlyToggle"}) {
    key(Qt::Key_Tab);
    EXPECT_EQ(tarvio::test::activeFocusName(*window), QString::fromLatin1(next));
  }
}

TEST_F(VodPlayerScreenKeysTest, TheQuickListTakesTheKeysAndBackClosesItFirst) {
  open();
  ASSERT_TRUE(waitForFocus(QStringLiteral("vodPlayPause")));
  screen->openQuickList();
  advance(100ms);
  ASSERT_TRUE(screen->quickListOpen());
  // The list's own keys: Down moves along its rows, nothing seeks.
  const auto before = screen->controller()->position();
  key(Qt::Key_Down);
  EXPECT_TRUE(screen->quickListOpen());
  // The 5 s limit sits between the 300 ms that passes in `key()` and the 10 s of a seek, so
  // ordinary playback passes and a seek fails.
  EXPECT_LT(screen->controller()->position() - before, 5s) << "no seek under the list";
  key(Qt::Key_Escape);
  EXPECT_FALSE(screen->quickListOpen());
  EXPECT_TRUE(waitForFocus(QStringLiteral("vodPlayPause")))
      << qPrintable(tarvio::test::activeFocusName(*window));
  // With the list closed, Back returns to its usual two steps: the first hides the overlay, the
  // second leaves.
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown("vodOverlay"));
  key(Qt::Key_Escape);
  advance(2500ms);
  EXPECT_EQ(session->router().location(), "/movies");
}

}  // namespace
}  // namespace tarvio::vod

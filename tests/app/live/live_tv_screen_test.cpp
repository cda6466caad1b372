/*
 * Drives the live TV screen in a QML window with key presses and checks where focus lands, which
 * channel is current, what the rows draw and when the player route opens. The fixture starts a
 * session, show() loads the screen into a scene, and the tests read both the view model behind the
 * screen and the providers in the session's container. Keys and panel answers take effect over
 * turns of the event loop, so results are polled with waitUntil or read after key() has spun. The
 * layout hook is set before show(), and the scene is dropped before the session it draws from.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/catalogue/live_rules_fixture.h"
#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/focus_sound_provider.h"
#include "frame/guide/epg_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "live/live_tv_screen_view_model.h"
#include "live_screen_session.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_shell_back_registration.h"
#include "ui/focus/tv_shell_hooks.h"

namespace tarvio::live {
namespace {

using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using tarvio::test::typeText;
using tarvio::test::waitUntil;

// The screen as the program shows it, on the loopback panel's channels, driven by keys. Channel
// preview is off here: the pixel tests play real channels.
class LiveTvScreenKeysTest : public catalogue::test::LiveRulesTest {
 protected:
  // The default session is built for each test, and one that needs other options replaces it in
  // its body. A failed ASSERT here keeps the test body from running, while TearDown still runs, so
  // members may then be null.
  void SetUp() override {
    LiveRulesTest::SetUp();
    session = std::make_unique<test::LiveScreenSession>(test::LiveScreenSession::Options{});
    ASSERT_TRUE(session->ready());
    container = &session->container();
    router = &session->router();
    // Wide is the default layout. A test that wants the narrow one overwrites this hook before it
    // calls show().
    ui::TvShellHooks::shellIsWideLayout = [] { return true; };
    // Counts the times the screen hands focus to the shell, since no real shell navigation exists
    // in this scene.
    ui::TvShellHooks::shellFocusMainNavigation = [this] { ++mainNavigation; };
  }
  void TearDown() override {
    // The scene was built on session->scene(), so it goes first. The hooks follow, because one of
    // them captures this fixture and they are static, so they would otherwise outlive it. The
    // session goes last of the three.
    scene.reset();
    ui::TvShellHooks::clear();
    session.reset();
    LiveRulesTest::TearDown();
  }

  // Loads the screen below a root that takes `services` from the session's scene setup, gives that
  // root active focus, and picks the view model out of the screen's `screenState` property. The
  // ASSERTs return from this helper alone, so after a failure the caller goes on with `state`
  // unset or stale.
  void show(int width = 1280, int height = 720) {
    // The new scene is constructed before the assignment destroys an old one. A test that shows
    // the screen twice therefore resets `scene` first, so that two screens don't live on one
    // container at once.
    scene = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Live\n"
        "FocusScope { id: root; focus: true; property ServiceScope services\n"
        "  LiveTvScreen { objectName: \"screen\"; services: root.services; anchors.fill: parent;"
        " focus: true } }",
        width, height, session->scene());
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    scene->root()->forceActiveFocus();
    state = scene->root()
                ->findChild<QQuickItem*>("screen")
                ->property("screenState")
                .value<LiveTvScreenViewModel*>();
    ASSERT_TRUE(state);
  }
  QQuickItem* focused() const { return scene->window().activeFocusItem(); }
  QQuickItem* channelList() const { return scene->root()->findChild<QQuickItem*>("channelList"); }
  // The null check matters: with no active item and no list found, both sides would be null and
  // compare equal.
  bool focusOnList() const { return focused() && focused() == channelList(); }
  // The drawn row of a channel, by the name it shows.
  QQuickItem* tileNamed(const QString& name) const {
    // The list's delegates are children of its contentItem, next to other items that have no
    // listName. Hidden items are skipped, so a row counts only while it is shown.
    auto* content = channelList()->property("contentItem").value<QQuickItem*>();
    for (auto* item : content->childItems()) {
      if (item->property("listName").toString() == name && item->isVisible()) return item;
    }
    return nullptr;
  }
  const frame::LiveStreamsState& streams() const {
    return container->notifier(frame::liveStreamsProvider).state();
  }
  // Spins the event loop for 60 ms after the key, so that focus moves and bindings settle before
  // the next line reads them.
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    pressKey(scene->window(), k, m);
    FrameFixture::spin(60);
  }

  std::unique_ptr<test::LiveScreenSession> session;
  // The container, the router and `state` are borrowed pointers. The first two must be set again
  // whenever the session is replaced, and `state` is set again by show().
  ProviderContainer* container = nullptr;
  support::router::Router* router = nullptr;
  std::unique_ptr<QmlScene> scene;
  LiveTvScreenViewModel* state = nullptr;
  int mainNavigation = 0;
};

TEST_F(LiveTvScreenKeysTest, FocusMovesBetweenTheRailAndTheChannelsByKeys) {
  show();
  // Entry: the remembered channel of the remembered category.
  const bool entered =
      waitUntil([&] { return focusOnList() && streams().selectedCategoryId == "2"; }, 6000);
  // A timeout alone would not tell which stage of entry stalled, so the selection, the focus item,
  // the pending focus requests and the row count are all printed before the test gives up.
  if (!entered) {
    auto* f = focused();
    ADD_FAILURE() << "selected " << streams().selectedCategoryId.value_or("-") << " focus "
                  << (f ? f->metaObject()->className() : "none") << " "
                  << (f ? f->objectName().toStdString() : "") << " list "
                  << (channelList() != nullptr) << " pending "
                  << state->panel()->listFocusNode()->focusPending() << " item "
                  << (state->panel()->listFocusNode()->item() != nullptr) << " scope "
                  << (state->channelsScope()->item() != nullptr)
                  << state->channelsScope()->focusPending() << " rows " << streams().filtered.size()
                  << " idx " << state->focusedChannelIndex();
    return;
  }
  EXPECT_EQ(state->panel()->currentIndex(), 5);
  // The rows show their channels: the current one its name, number and mark.
  const QString name = state->channels()
                           ->data(state->channels()->index(5), LiveChannelListModel::listNameRole)
                           .toString();
  ASSERT_FALSE(name.isEmpty());
  ASSERT_TRUE(waitUntil([&] { return tileNamed(name) != nullptr; }, tarvio::test::kUiWaitMs))
      << name.toStdString();
  // The shown number is not the row index: the row at index 5 carries number 18.
  EXPECT_EQ(tileNamed(name)->property("number").toInt(), 18);
  EXPECT_TRUE(tileNamed(name)->property("selected").toBool());
  // Down takes the index from 5 to 6, then the two Ups take it through 5 to 4, so both directions
  // are checked from a row that is not at the edge.
  key(Qt::Key_Down);
  EXPECT_EQ(state->panel()->currentIndex(), 6);
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(state->panel()->currentIndex(), 4);
  EXPECT_TRUE(focusOnList());
  // Left: the selected category's rail row; Right: back to the list.
  key(Qt::Key_Left);
  // The rail position is looked up by id, because the rows of the rail need not be in step with
  // the category ids.
  const int row = state->categories()->indexForId("2");
  ASSERT_TRUE(
      waitUntil([&] { return state->rail()->nodeFor(row)->hasFocus(); }, tarvio::test::kUiWaitMs));
  key(Qt::Key_Right);
  ASSERT_TRUE(waitUntil([&] { return focusOnList(); }, tarvio::test::kUiWaitMs));
  // Back through the shell's handler: the list's content goes back to its category.
  ASSERT_TRUE(ui::TvShellBackRegistration::dispatchBack());
  ASSERT_TRUE(
      waitUntil([&] { return state->rail()->nodeFor(row)->hasFocus(); }, tarvio::test::kUiWaitMs));
  // From the rail, Back goes to the shell's navigation.
  ASSERT_TRUE(ui::TvShellBackRegistration::dispatchBack());
  // Exactly one: the first Back was used up inside the screen and did not reach the shell, the
  // second did.
  EXPECT_EQ(mainNavigation, 1);
  // Up on the first rail row reaches the reload button.
  state->rail()->focusIndex(0);
  ASSERT_TRUE(
      waitUntil([&] { return state->categoryFocusNode()->hasFocus(); }, tarvio::test::kUiWaitMs));
  key(Qt::Key_Up);
  EXPECT_TRUE(
      waitUntil([&] { return state->reloadFocusNode()->hasFocus(); }, tarvio::test::kUiWaitMs));
}

TEST_F(LiveTvScreenKeysTest, OkTwiceOpensThePlayerWithTheFilteredList) {
  show();
  ASSERT_TRUE(waitUntil([&] { return focusOnList(); }, 6000));
  // Ctrl+F opens the search; typing filters the category's channels.
  key(Qt::Key_F, Qt::ControlModifier);
  typeText(scene->window(), QStringLiteral("Channel 2"));
  ASSERT_TRUE(
      waitUntil([&] { return streams().searchQuery == "Channel 2"; }, tarvio::test::kUiWaitMs));
  // A copy, since the session is compared with it after the player has opened.
  const auto filtered = streams().filtered;
  ASSERT_FALSE(filtered.empty());
  // An upper bound shows that the query narrowed the list, and the loop below shows that the rows
  // left are the matching ones.
  ASSERT_LT(filtered.size(), 12u);
  for (const auto& s : filtered) EXPECT_NE(s.name.find("Channel 2"), std::string::npos);
  // Back to the list, to its last row, then OK and OK.
  state->focusChannelsColumn();
  ASSERT_TRUE(waitUntil([&] { return focusOnList(); }, tarvio::test::kUiWaitMs));
  // One Down per row is enough from whichever row the list starts on, and the surplus presses must
  // stop at the end. With 3 rows, three Downs from row 0 give 1, 2 and 2 again.
  for (std::size_t i = 0; i < filtered.size(); ++i) key(Qt::Key_Down);
  const int position = state->panel()->currentIndex();
  EXPECT_EQ(position, static_cast<int>(filtered.size()) - 1);
  // The first OK only pins the channel for preview. The second, on the same pinned channel, opens
  // the player.
  key(Qt::Key_Return);
  EXPECT_EQ(state->pinnedStreamId(), filtered.back().streamId);
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return router->location() == "/player"; }, 3000));
  const auto session = container->read(frame::playbackSessionProvider);
  ASSERT_TRUE(session);
  // The player gets the list as filtered by the search, so its index counts within that list and
  // not within the whole category.
  EXPECT_EQ(session->streams, filtered);
  EXPECT_EQ(session->index, position);
  EXPECT_EQ(session->listTitle, streams().selectedCategoryName);
}

// The card rows of the narrow layout tick as the focus moves over them, through the container's
// focus sounds (real QSoundEffect players, ended with the container); the wide layout's compact
// rows stay silent.
TEST_F(LiveTvScreenKeysTest, TheCardRowsTickOnFocusMovesAndTheCompactRowsDoNot) {
  const auto sound = container->read(frame::uiFocusSoundProvider);
  ASSERT_TRUE(sound);
  // Replaces the wide hook from SetUp. The width of 719 used below is the last one under the 720
  // where the wide layout starts.
  ui::TvShellHooks::shellIsWideLayout = [] { return false; };
  show(719, 900);
  // Reads `state` at each call, so the same lambda also serves the second screen shown further
  // down.
  const auto listFocused = [&] { return state->panel()->listFocusNode()->hasFocus(); };
  ASSERT_TRUE(waitUntil(
      [&] { return state->hasSelection() && streams().selectedCategoryId == "2"; }, 6000));
  EXPECT_FALSE(state->wide());
  // Into the card rows' column.
  state->channelsScope()->requestFocus();
  // On the remembered channel.
  ASSERT_TRUE(waitUntil([&] { return listFocused() && state->panel()->currentIndex() == 5; }, 4000))
      << (focused() ? focused()->metaObject()->className() : "none");
  // One tick per row the focus moves to.
  const int before = sound->starts();
  // The focus goes 5, 6, 7, 6: three moves and so three ticks, with the way back up counted like
  // the way down.
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  key(Qt::Key_Up);
  EXPECT_EQ(sound->starts(), before + 3);

  // The narrow screen has to be gone before the wide one is made on the same container and the
  // same sound counter.
  scene.reset();
  ui::TvShellHooks::shellIsWideLayout = [] { return true; };
  show();
  ASSERT_TRUE(waitUntil([&] { return listFocused() && state->wide(); }, 6000));
  const int wide = sound->starts();
  key(Qt::Key_Down);
  key(Qt::Key_Up);
  EXPECT_EQ(sound->starts(), wide);
}

TEST_F(LiveTvScreenKeysTest, TheNarrowLayoutShowsTheCategoriesThenTheChannels) {
  // With no selection left over, the screen has to choose a category by itself before the channels
  // can show.
  container->notifier(frame::liveStreamsProvider).clearSelection();
  ui::TvShellHooks::shellIsWideLayout = [] { return false; };
  show(719, 900);
  ASSERT_TRUE(waitUntil([&] { return state->hasSelection(); }, 6000))
      << static_cast<int>(state->categoryPanelView()) << " " << state->categories()->count();
  EXPECT_FALSE(state->wide());
  // The back arrow returns to the categories.
  ASSERT_TRUE(ui::TvShellBackRegistration::dispatchBack());
  ASSERT_TRUE(waitUntil([&] { return !state->hasSelection(); }, tarvio::test::kUiWaitMs));
}

// Looks for characters that would start a new line, widen the text, or reverse its direction:
// U+202E is Unicode's right-to-left override.
bool holdsBreakOrOverride(const QString& text) {
  return text.contains(QChar('\n')) || text.contains(QChar('\r')) || text.contains(QChar('\t')) ||
         text.contains(QChar(0x202E));
}

TEST_F(LiveTvScreenKeysTest, NamesThatBreakRowsStayOnTheirRowsUnturned) {
  // The session from SetUp is dropped before its replacement is made, and `container` and `router`
  // dangle until they are set again below.
  session.reset();
  test::LiveScreenSession::Options options;
  options.size.oddNames = true;
  options.rememberedCategory = "1";
  options.rememberedChannel = 1001;
  session = std::make_unique<test::LiveScreenSession>(options);
  ASSERT_TRUE(session->ready());
  container = &session->container();
  router = &session->router();
  show();
  // Finds a row by its number, because the odd name under test can't be relied on as a search key.
  const auto tileNumbered = [&](int number) -> QQuickItem* {
    auto* content = channelList()->property("contentItem").value<QQuickItem*>();
    for (auto* item : content->childItems()) {
      if (item->property("number").toInt() == number && item->isVisible()) return item;
    }
    return nullptr;
  };
  ASSERT_TRUE(waitUntil(
      [&] {
        // channelList() is tested before tileNumbered(), which dereferences the list without a
        // check of its own.
        return streams().selectedCategoryId == "1" && channelList() && tileNumbered(1) &&
               tileNumbered(2);
      },
      6000));

  // The channel's row: as high as its neighbour's, its name on one line, elided, unturned.
  auto* odd = tileNumbered(1);
  // Channel 2 serves as the yardstick: a line break that got through would make the first row
  // taller than it.
  EXPECT_EQ(odd->height(), tileNumbered(2)->height());
  const auto names = tarvio::test::drawnTextsHolding(odd, QStringLiteral("Channel 1"));
  ASSERT_FALSE(names.empty());
  for (auto* name : names) {
    const QString text = name->property("text").toString();
    EXPECT_EQ(name->property("lineCount").toInt(), 1) << text.toStdString();
    EXPECT_TRUE(name->property("truncated").toBool()) << text.toStdString();
    EXPECT_FALSE(holdsBreakOrOverride(text)) << text.toStdString();
  }

  // The category's rail row: as high as the next row, its title within its two lines.
  const auto railRow = [&](const QString& part) -> QQuickItem* {
    for (auto* item : tarvio::test::drawnItems(scene->root())) {
      // Rail rows are told from other drawn items with a title by their having a `hasIcon`
      // property at all, whatever its value.
      if (item->property("hasIcon").isValid() &&
          item->property("title").toString().contains(part)) {
        return item;
      }
    }
    return nullptr;
  };
  const QString oddTitle = QStringLiteral("Live 1");
  ASSERT_TRUE(
      waitUntil([&] { return railRow(oddTitle) && railRow("Live 2"); }, tarvio::test::kUiWaitMs));
  // The row's own title still holds the line break, which proves the odd name arrived. The drawn
  // text checked below must be without it, so the cleaning happens between the two.
  EXPECT_TRUE(railRow(oddTitle)->property("title").toString().contains(QChar('\n')));
  EXPECT_EQ(railRow(oddTitle)->height(), railRow("Live 2")->height());
  const auto titles = tarvio::test::drawnTextsHolding(railRow(oddTitle), QStringLiteral("Live 1"));
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_LE(titles[0]->property("lineCount").toInt(), 2);
  EXPECT_TRUE(titles[0]->property("truncated").toBool());
  EXPECT_FALSE(holdsBreakOrOverride(titles[0]->property("text").toString()));
}

}  // namespace
}  // namespace tarvio::live

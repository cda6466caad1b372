/*
 * Drives the replay screen with key presses and reads the result from the focused item's name, the
 * view model and the router. The fixture puts the screen on a session whose guide lies around the
 * wall clock, and replaces the shell's hooks so that a focus escaping to the main navigation is
 * counted. The first test walks from the rows into the timeline and back, then on to the player;
 * the second filters the rows by search. Sheets and focus settle over time, so most steps wait for
 * a condition before the next key.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/catalogue/live_rules_fixture.h"
#include "live/player_epg_timeline_sheet.h"
#include "live/replay_tv_screen_view_model.h"
#include "live_screen_session.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_shell_hooks.h"

namespace tarvio::live {
namespace {

using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using tarvio::test::typeText;
using tarvio::test::waitUntil;

// "/replay" as the program shows it, on the loopback panel's archive channels, driven by keys.
class ReplayTvScreenKeysTest : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    // The guide around the wall clock: its ended programmes are within the archive.
    session = std::make_unique<test::LiveScreenSession>(
        test::LiveScreenSession::Options{.guideNowSec = QDateTime::currentSecsSinceEpoch()});
    ASSERT_TRUE(session->ready());
    // The hooks are static and outlive a test, so TearDown clears them; the second one captures
    // this fixture and must not be called after it is gone.
    ui::TvShellHooks::shellIsWideLayout = [] { return true; };
    ui::TvShellHooks::shellFocusMainNavigation = [this] { ++mainNavigation; };
    session->router().go("/replay");
    scene = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Live\n"
        "FocusScope { id: root; focus: true; property ServiceScope services\n"
        "  ReplayTvScreen { objectName: \"screen\"; services: root.services; anchors.fill: parent;"
        " focus: true } }",
        1280, 720, session->scene());
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    scene->root()->forceActiveFocus();
    state = scene->root()->findChild<ReplayTvScreenViewModel*>();
    ASSERT_TRUE(state);
  }
  void TearDown() override {
    // SetUp may stop at a failed assertion before the scene exists, and TearDown still runs then.
    if (scene) scene->releasePictures();
    scene.reset();
    ui::TvShellHooks::clear();
    session.reset();
    LiveRulesTest::TearDown();
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { pressKey(scene->window(), k, m); }
  QString focus() const { return activeFocusName(scene->window()); }
  // The list or one of its rows.
  bool onRows() const { return focus().startsWith(QLatin1String("replayRow")); }
  // The list's own index, which tells the current row even while focus is in a sheet.
  int rowIndex() const {
    return scene->root()->findChild<QQuickItem*>("replayRows")->property("currentIndex").toInt();
  }
  // Null while no sheet is open or another kind of sheet is on top; the callers that use the
  // pointer wait for sheetShown() first.
  PlayerEpgTimelineSheet* sheet() const {
    return qobject_cast<PlayerEpgTimelineSheet*>(state->sheetHost()->topContent());
  }
  // Loaded rows are not enough: focus must have reached a timeline row too, or the next key would
  // still go to the screen beneath.
  bool sheetShown() const {
    return sheet() && !sheet()->loading() && !sheet()->refreshing() &&
           focus().startsWith(QLatin1String("epgTimelineRow"));
  }

  std::unique_ptr<test::LiveScreenSession> session;
  std::unique_ptr<QmlScene> scene;
  ReplayTvScreenViewModel* state = nullptr;
  int mainNavigation = 0;
};

TEST_F(ReplayTvScreenKeysTest, RowsOpenTheTimelineWhoseKeysStayInsideAndAPastProgrammePlays) {
  // "/replay" focuses row 0.
  ASSERT_TRUE(
      waitUntil([&] { return !state->shown().empty() && onRows() && rowIndex() == 0; }, 8000))
      << focus().toStdString() << " " << state->shown().size() << " " << rowIndex();
  // Row 1 rather than row 0 is opened, so that the check after Back can tell a kept position from
  // one reset to the start.
  key(Qt::Key_Down);
  EXPECT_EQ(rowIndex(), 1);

  // OK opens the timeline on the programme on air.
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sheetShown(); }, 8000)) << focus().toStdString();
  PlayerEpgTimelineSheet* timeline = sheet();
  const int onAir = timeline->focusedIndex();
  ASSERT_EQ(timeline->markOf(onAir), PlayerEpgTimelineSheet::NowMark);
  // One row below the programme on air is a future one, which has nothing to replay yet.
  key(Qt::Key_Down);
  EXPECT_EQ(timeline->focusedIndex(), onAir + 1);
  key(Qt::Key_Return);
  EXPECT_TRUE(state->sheetHost()->hasSheet()) << "a future row does nothing";
  // Back to the live row first, so that the index check after Left shows that Left changed neither
  // the row nor the sheet.
  key(Qt::Key_Up);
  key(Qt::Key_Left);
  EXPECT_EQ(timeline->focusedIndex(), onAir);
  EXPECT_TRUE(focus().startsWith(QLatin1String("epgTimelineRow"))) << "Left stays in the sheet";
  // The hook set in SetUp would have counted Left if it had moved on to the main navigation.
  EXPECT_EQ(mainNavigation, 0);

  // Back closes it; the row keeps the focus.
  key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !state->sheetHost()->hasSheet(); }, tarvio::test::kUiWaitMs));
  ASSERT_TRUE(waitUntil([&] { return onRows(); }, tarvio::test::kUiWaitMs))
      << focus().toStdString();
  EXPECT_EQ(rowIndex(), 1);
  EXPECT_EQ(session->router().location(), "/replay");

  // Again, then the live row closes and a past replayable programme starts the player.
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sheetShown(); }, 8000));
  // The timeline opens on the live row, so OK without any move presses that row, which only closes
  // the sheet.
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !state->sheetHost()->hasSheet(); }, tarvio::test::kUiWaitMs))
      << "the live row closes";
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sheetShown(); }, 8000));
  // Asked for again, because the earlier pointer belonged to a sheet that has since closed.
  timeline = sheet();
  int past = timeline->focusedIndex();
  while (past >= 0 && !timeline->canReplay(past)) --past;
  ASSERT_GE(past, 0) << "the panel's guide has ended programmes";
  // The start index is read once, before the first key, so the moving focus does not change the
  // number of presses: from row 5 to row 3 it is two.
  for (int i = timeline->focusedIndex(); i > past; --i) key(Qt::Key_Up);
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return session->router().location() == "/player"; }, 3000));
}

TEST_F(ReplayTvScreenKeysTest, CtrlFAndTypingFilterTheChannels) {
  ASSERT_TRUE(waitUntil([&] { return !state->shown().empty() && onRows(); }, 8000))
      << focus().toStdString() << " " << state->shown().size();
  // The unfiltered count, taken before typing, is what the wait below compares with; fewer rows
  // mean that the filter has run.
  const std::size_t all = state->shown().size();
  key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return focus() == "searchField"; }, tarvio::test::kUiWaitMs))
      << focus().toStdString();
  typeText(scene->window(), QStringLiteral("Channel 3"));
  ASSERT_TRUE(waitUntil([&] { return state->shown().size() < all; }, tarvio::test::kUiWaitMs))
      << focus().toStdString() << " [" << state->searchController()->text().toStdString() << "]";
  // An empty result would pass this loop unchecked; it proves only that no other channel is left
  // in the list.
  for (const auto& s : state->shown()) EXPECT_NE(s.name.find("Channel 3"), std::string::npos);
  EXPECT_EQ(state->countText(), QStringLiteral("%1 canale").arg(state->shown().size()));
}

}  // namespace
}  // namespace tarvio::live

/*
 * Checks the row of eight radio chips twice: first the view model alone, asking key() where each
 * press leads, then the QML strip in a window driven by key presses. Indexes 0 to 5 are modes,
 * chosen as soon as the keys reach them, while 6 and 7 are actions that wait for OK. The rail hook
 * is global, so each test that sets it clears it after its rail checks.
 */
#include <vector>

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>

#include "radio/radio_mode_chips_bar_view_model.h"
#include "support/quick/qml_test_util.h"
#include "ui/focus/tv_shell_hooks.h"

namespace tarvio::radio {
namespace {

using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using Chips = RadioModeChipsBarViewModel;

TEST(RadioModeChipsBarViewModel, KeysStepChooseAndStopAtTheEnds) {
  Chips chips;
  QSignalSpy chosen(&chips, &Chips::modeChosen);
  struct Case {
    int index;
    int key;
    bool repeat;
    int target;
    int chosenMode;  // -1: none
  };
  // The target is the index key() returns, or one of its two special answers. From 4, Right gives
  // 5 and chooses mode 5; from 5 it gives 6, an action chip, so nothing is chosen. A repeated
  // Right, a Down and a Return are ignored, while Right on the last chip is handled but moves
  // nowhere.
  const Case cases[] = {
      {0, Qt::Key_Right, false, 1, 1},
      {4, Qt::Key_Right, false, 5, 5},
      {5, Qt::Key_Right, false, 6, -1},
      {6, Qt::Key_Right, false, 7, -1},
      {7, Qt::Key_Right, false, Chips::kHandled, -1},
      {6, Qt::Key_Left, false, 5, 5},
      {7, Qt::Key_Left, false, 6, -1},
      {3, Qt::Key_Left, false, 2, 2},
      {2, Qt::Key_Right, true, Chips::kIgnored, -1},
      {2, Qt::Key_Down, false, Chips::kIgnored, -1},
      {2, Qt::Key_Return, false, Chips::kIgnored, -1},
  };
  for (const Case& c : cases) {
    // The spy gathers signals across cases, so it is emptied first; otherwise an earlier choice
    // would be counted against this case.
    chosen.clear();
    EXPECT_EQ(chips.key(c.index, c.key, c.repeat), c.target) << c.index << " " << c.key;
    if (c.chosenMode < 0) {
      EXPECT_EQ(chosen.count(), 0) << c.index << " " << c.key;
    } else {
      ASSERT_EQ(chosen.count(), 1) << c.index << " " << c.key;
      EXPECT_EQ(chosen[0][0].toInt(), c.chosenMode);
    }
  }
  // Left on the first chip asks the shell for its rail, and is consumed without a shell too.
  EXPECT_EQ(chips.key(0, Qt::Key_Left, false), Chips::kHandled);
  int railAsked = 0;
  // The lambda holds railAsked by reference, so the hook must not outlive this test.
  ui::TvShellHooks::shellFocusMainNavigation = [&] { ++railAsked; };
  EXPECT_EQ(chips.key(0, Qt::Key_Left, false), Chips::kHandled);
  EXPECT_EQ(railAsked, 1);
  ui::TvShellHooks::clear();

  const auto& rows = chips.chipRows().rows();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[1].label, "Țări");
  EXPECT_EQ(rows[4].label, "Recente");
  EXPECT_EQ(rows[7].label, "Reîncarcă");
  // Focus names number the two groups apart: row 5 is mode 5, while row 6 is the first action and
  // starts again at 0.
  EXPECT_EQ(rows[5].focusLabel, "radioMode_5");
  EXPECT_EQ(rows[6].focusLabel, "radioAction_0");
  EXPECT_TRUE(rows[0].selected);
  chips.setSelectedMode(4);
  EXPECT_TRUE(chips.chipRows().rows()[4].selected);
  EXPECT_FALSE(chips.chipRows().rows()[0].selected);
}

TEST(RadioModeChipsBar, TheStripIsWalkedByKeys) {
  Chips chips;
  std::vector<int> chosen;
  int sorts = 0;
  int reloads = 0;
  int railAsked = 0;
  // The strip's owner follows a choice, as the radio body does.
  QObject::connect(&chips, &Chips::modeChosen, [&](int mode) {
    chosen.push_back(mode);
    chips.setSelectedMode(mode);
  });
  QObject::connect(&chips, &Chips::sortRequested, [&] { ++sorts; });
  QObject::connect(&chips, &Chips::refreshRequested, [&] { ++reloads; });
  ui::TvShellHooks::shellFocusMainNavigation = [&] { ++railAsked; };
  tarvio::test::QmlScene scene(
      "import QtQuick\nimport Tarvio.Ui\nimport Tarvio.Radio\n"
      "TvTraversalRoot { id: root; focus: true; property RadioModeChipsBarViewModel chips\n"
      "  RadioModeChipsBar { focus: true; width: 900; model: root.chips } }",
      900, 60, {{QStringLiteral("chips"), QVariant::fromValue(&chips)}});
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  auto& window = scene.window();
  EXPECT_EQ(activeFocusName(window), "radioMode_0");

  for (int i = 1; i <= 5; ++i) {
    pressKey(window, Qt::Key_Right);
    EXPECT_EQ(activeFocusName(window), QStringLiteral("radioMode_%1").arg(i));
  }
  // Moving focus was enough to choose: no OK was pressed on the way.
  EXPECT_EQ(chosen, (std::vector<int>{1, 2, 3, 4, 5}));
  pressKey(window, Qt::Key_Right);
  EXPECT_EQ(activeFocusName(window), "radioAction_0");
  pressKey(window, Qt::Key_Return);
  EXPECT_EQ(sorts, 1);
  pressKey(window, Qt::Key_Right);
  EXPECT_EQ(activeFocusName(window), "radioAction_1");
  pressKey(window, Qt::Key_Enter);
  EXPECT_EQ(reloads, 1);
  pressKey(window, Qt::Key_Right);
  EXPECT_EQ(activeFocusName(window), "radioAction_1");
  EXPECT_EQ(chosen.size(), 5u);  // the action chips choose nothing

  // Action 1 to action 0 chooses nothing, then action 0 to mode 5 chooses 5, so the list grows
  // from five entries to six.
  pressKey(window, Qt::Key_Left);
  pressKey(window, Qt::Key_Left);
  EXPECT_EQ(activeFocusName(window), "radioMode_5");
  EXPECT_EQ(chosen.back(), 5);
  pressKey(window, Qt::Key_Return);  // OK on the shown mode chooses it again
  // Six after the walk back, and one more for OK.
  EXPECT_EQ(chosen.size(), 7u);
  for (int i = 0; i < 5; ++i) pressKey(window, Qt::Key_Left);
  EXPECT_EQ(activeFocusName(window), "radioMode_0");
  EXPECT_EQ(chips.selectedMode(), 0);
  pressKey(window, Qt::Key_Left);
  EXPECT_EQ(railAsked, 1);
  ui::TvShellHooks::clear();
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace tarvio::radio

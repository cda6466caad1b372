/*
 * Opens the audio track sheet over a small QML screen and checks its texts, colours and focus,
 * then checks where requests for subtitle tracks go. The screen has one focused button, so
 * keyboard focus tells whether the sheet took over and gave control back. Closing happens in two
 * stages: focus returns with the key press, while the sheet itself goes away later and has to be
 * awaited before the next one is opened.
 */
#include "playback/surfaces/quick_player_sheet_context.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>

#include "support/quick/qml_test_util.h"

namespace tarvio::playback {
namespace {

using test::activeFocusName;
using test::pressKey;
using test::QmlScene;

constexpr const char* kScreen = R"(
import QtQuick
Item {
    Rectangle { objectName: "playButton"; focus: true; width: 120; height: 48; color: "#333333" }
}
)";

const AudioTracksSheetTexts kTexts{"Piste audio", "Playerul selectează automat pista audio.",
                                   "Pista implicită"};
const AudioTracksSheetColours kColours{QColor(0, 0, 0, 0xA0),    QColor(0x1C, 0x1F, 0x26),
                                       QColor(0xFF, 0xFF, 0xFF), QColor(0xB8, 0xBD, 0xC8),
                                       QColor(0x25, 0x29, 0x32), QColor(0x2E, 0x34, 0x40),
                                       QColor(0x43, 0xC4, 0x63)};

// A missing item gives an empty string, so the comparison with the expected text fails instead of
// the test crashing.
QString textOf(QQuickItem* sheet, const char* name) {
  auto* item = sheet->findChild<QObject*>(name);
  return item ? item->property("text").toString() : QString();
}

TEST(QuickPlayerSheetContext, TheAudioSheetTakesFocusAndEveryWayOutGivesItBack) {
  struct Case {
    const char* name;
    int key;
  };
  const Case closers[] = {
      {"OK", Qt::Key_Return}, {"Back", Qt::Key_Back}, {"Escape", Qt::Key_Escape}};
  QmlScene scene(kScreen, 1280, 720);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  // One context serves all three rounds, so reopening after each way of closing is tested too.
  QuickPlayerSheetContext context(scene.root(), kTexts, kColours);
  for (const auto& c : closers) {
    SCOPED_TRACE(c.name);
    // Checked at the start of each round: focus left elsewhere by the previous round would make
    // the later checks meaningless.
    ASSERT_EQ(activeFocusName(scene.window()), "playButton");
    context.showAudioTracksSheet();
    auto* sheet = context.audioTracksSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(textOf(sheet, "audioTracksTitle"), kTexts.title);
    EXPECT_EQ(textOf(sheet, "audioTracksSubtitle"), kTexts.subtitle);
    // The screen's colours, not the sheet's own.
    EXPECT_EQ(sheet->property("scrimColor").value<QColor>(), kColours.scrim);
    auto* panel = sheet->findChild<QQuickItem*>("audioTracksPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->property("color").value<QColor>(), kColours.panel);
    EXPECT_EQ(activeFocusName(scene.window()), "audioTracksDefaultRow");
    // The one row keeps focus: arrows and digits neither leave the sheet nor close it.
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_5}) {
      pressKey(scene.window(), key);
    }
    EXPECT_EQ(activeFocusName(scene.window()), "audioTracksDefaultRow");
    context.showAudioTracksSheet();  // already open: no second sheet
    EXPECT_EQ(context.audioTracksSheet(), sheet);
    pressKey(scene.window(), c.key);
    EXPECT_EQ(activeFocusName(scene.window()), "playButton");
    // The next round needs the old sheet gone, since showing a sheet while one is open does not
    // create another.
    ASSERT_TRUE(test::waitUntil([&] { return context.audioTracksSheet() == nullptr; }, 2000));
  }
  // Read after the last round, so QML warnings from opening, closing and destroying the sheet all
  // count.
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

TEST(QuickPlayerSheetContext, SubtitleTracksGoToTheScreensMenuForTheGivenPlayer) {
  QmlScene scene(kScreen, 640, 360);
  ASSERT_TRUE(scene.root());
  std::vector<std::shared_ptr<AppVideoController>> asked;
  QuickPlayerSheetContext context(
      scene.root(), kTexts, kColours,
      [&](std::shared_ptr<AppVideoController> player) { asked.push_back(std::move(player)); });
  context.showSubtitleTracks(nullptr);
  // A null player is passed on like any other; the context does not filter it out.
  EXPECT_EQ(asked.size(), 1u);
  QuickPlayerSheetContext without(scene.root(), kTexts, kColours);
  without.showSubtitleTracks(nullptr);  // no menu: nothing happens
}

}  // namespace
}  // namespace tarvio::playback

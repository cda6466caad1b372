/*
 * Sends key presses to an offscreen window and checks by object name where the focus lands in the
 * archive and grid sheets. The test owns the sheet host, a small QML scene draws whatever sheet is
 * on it, and replays come back through a callback that notes the programme's title. Programmes are
 * placed by hour around a pinned present, so negative hours are over, 0 is on air and positive
 * ones are still to come. The sheets take focus some time after they are opened, so each test
 * waits for its sheet before it sends the first key.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/live/guide_sheet_fixtures.h"
#include "live/archive_epg_sheet.h"
#include "live/epg_grid_sheet.h"
#include "live/epg_grid_sheet_growing_host.h"
#include "support/quick/qml_test_util.h"
#include "ui/controls/tv_sheet_host.h"

namespace tarvio::live {
namespace {

using data::EpgEntry;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using tarvio::test::waitUntil;
using test::kNow;
using test::programme;

// The archive and grid sheets on a sheet layer of their own, offscreen, driven by keys.
class GuideSheetsKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene receives the fixture's host as a property, so a sheet shown on `host` from C++
    // appears in this layer.
    scene = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Ui\n"
        "FocusScope { id: root; focus: true; property TvSheetHost host\n"
        "  TvSheetLayer { host: root.host; anchors.fill: parent; focus: true } }",
        1280, 720, QVariantMap{{"host", QVariant::fromValue<QObject*>(&host)}});
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    // Key events go to the item with active focus; the root scope passes it on to the sheet layer,
    // which has `focus: true`.
    scene->root()->forceActiveFocus();
  }
  void TearDown() override {
    // The sheet closes while the scene that draws it is still there, and the scene goes before the
    // host it points to.
    host.closeTop();
    if (scene) scene->releasePictures();
    scene.reset();
  }
  void key(int k) { pressKey(scene->window(), k); }
  QString focus() const { return activeFocusName(scene->window()); }
  // Polls for up to three seconds, because the focus may move only after events have been
  // processed.
  bool focusOn(const QString& name) {
    return waitUntil([&] { return focus() == name; }, 3000);
  }

  ui::TvSheetHost host;
  std::unique_ptr<QmlScene> scene;
  std::vector<std::string> replayed;
};

TEST_F(GuideSheetsKeysTest, TheArchiveSheetFocusesTheNewestReplayAndKeepsTheKeysInside) {
  std::optional<ui::TvSheetHandle> handle;
  // The listings go in oldest first, but the sheet turns them round: row 0 is "Acum", on air, and
  // row 1 is "Una", the newest that can be replayed. The coming "Viitor" gets no row above the
  // live one, as Up from row 0 leads to the close button.
  handle = showArchiveEpgSheet(
      host, ArchiveEpgSheet::Options{
                .channel = test::guideChannel(3, "Arhivă", true, 3),
                .listings = {programme(-3, "Trei"), programme(-2, "Două"), programme(-1, "Una"),
                             programme(0, "Acum"), programme(1, "Viitor")},
                .currentProgram = programme(0, "Acum"),
                .isLoading = false,
                .error = nullptr,
                .onReplayProgram = [this](const EpgEntry& e) { replayed.push_back(e.title); },
                .nowSecs = [] { return kNow; }});
  ASSERT_TRUE(focusOn("archiveEpgRow1")) << focus().toStdString();
  key(Qt::Key_Down);
  EXPECT_EQ(focus(), "archiveEpgRow2");
  key(Qt::Key_Left);
  EXPECT_EQ(focus(), "archiveEpgRow2") << "Left stays in the sheet";
  // Two steps up from row 2 pass row 1 and reach the live row.
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(focus(), "archiveEpgRow0");
  key(Qt::Key_Return);
  EXPECT_TRUE(replayed.empty()) << "the live row is no replay";
  key(Qt::Key_Up);
  EXPECT_EQ(focus(), "archiveEpgClose");
  // From the close button the first Down enters row 0 and the second reaches row 1.
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  EXPECT_EQ(focus(), "archiveEpgRow1");
  key(Qt::Key_Return);
  // A single title: Return on the live row earlier added nothing.
  EXPECT_EQ(replayed, (std::vector<std::string>{"Una"}));
  EXPECT_TRUE(host.hasSheet()) << "the opener closes after a replay";
  key(Qt::Key_Escape);
  EXPECT_FALSE(host.hasSheet());
}

TEST_F(GuideSheetsKeysTest, TheGridSheetJumpsToNowAndMovesByDirectionButNeverLeft) {
  // Three days of hourly programmes: the one on air lies far down the list.
  std::vector<EpgEntry> guide;
  // Sixty programmes from P70 to P129; hour 0, the one on air, is P100 with thirty before it.
  for (int h = -30; h < 30; ++h) guide.push_back(programme(h, "P" + std::to_string(h + 100)));
  showEpgGridSheetGrowing(
      host,
      EpgGridSheet::Options{
          .stream = test::guideChannel(3, "Grilă", true, 3),
          .catchupStream = test::guideChannel(3, "Grilă", true, 3),
          .listings = guide,
          .isLoading = false,
          .error = nullptr,
          .onReplayProgram = [this](const EpgEntry& e) { replayed.push_back(e.title); },
          .nowSecs = [] { return kNow; }},
      {});
  ASSERT_TRUE(waitUntil(
      [&] { return !tarvio::test::visualItemsNamed(scene->root(), "epgGridRows").isEmpty(); },
      3000));
  QQuickItem* list = tarvio::test::visualItemsNamed(scene->root(), "epgGridRows").first();
  // A list still at its top would report a position near 0, so passing 1000 pixels shows that it
  // scrolled by itself.
  ASSERT_TRUE(waitUntil([&] { return list->property("contentY").toDouble() > 1000; }, 3000))
      << "the list jumps to the programme on air: " << list->property("contentY").toDouble();
  EXPECT_EQ(focus(), "epgGridSheet") << "the key shell has the focus first";

  // Down lands in the list (the close button first, maybe); from a replayable row Right
  // reaches its "Replay" button, and Left from there goes nowhere.
  key(Qt::Key_Down);
  ASSERT_TRUE(waitUntil([&] { return focus().startsWith(QLatin1String("epgGrid")); }, 2000));
  if (focus() == "epgGridClose") key(Qt::Key_Down);
  auto* sheet = qobject_cast<EpgGridSheet*>(host.topContent());
  ASSERT_TRUE(sheet);
  const QString rowName = QStringLiteral("epgGridRow");
  // Climbs towards older programmes until a row can be replayed, then steps right onto its button.
  // The guard of 80 is above the number of programmes, so a focus that gets stuck ends the loop
  // and fails the check after it.
  for (int guard = 0; guard < 80 && !focus().startsWith(QLatin1String("epgGridReplay")); ++guard) {
    const QString f = focus();
    // The digits after the name are the index into `rows()`: "epgGridRow31" gives 31. The name is
    // tested first, because other focus names carry no index.
    const bool replayableRow =
        f.startsWith(rowName) &&
        sheet->rows()[static_cast<std::size_t>(f.mid(rowName.size()).toInt())].replayable;
    key(replayableRow ? Qt::Key_Right : Qt::Key_Up);
  }
  const QString button = focus();
  ASSERT_TRUE(button.startsWith(QLatin1String("epgGridReplay"))) << button.toStdString();
  // "epgGridReplay" is 13 characters long, and what follows is the row's index.
  const int line = button.mid(13).toInt();
  key(Qt::Key_Left);
  EXPECT_EQ(focus(), button) << "Left does nothing";
  key(Qt::Key_Return);
  ASSERT_EQ(replayed.size(), 1u);
  EXPECT_EQ(replayed[0], sheet->programmeAt(line)->title);

  // Up from a button goes to the button of the programme above, past a day line between.
  const int above = sheet->programmeLineFrom(line, -1);
  ASSERT_GE(above, 0);
  ASSERT_TRUE(sheet->rows()[static_cast<std::size_t>(above)].replayable);
  key(Qt::Key_Up);
  EXPECT_EQ(focus(), QStringLiteral("epgGridReplay%1").arg(above));
  key(Qt::Key_Down);
  EXPECT_EQ(focus(), button);
  key(Qt::Key_Backspace);
  EXPECT_FALSE(host.hasSheet()) << "Back closes the sheet";
}

}  // namespace
}  // namespace tarvio::live

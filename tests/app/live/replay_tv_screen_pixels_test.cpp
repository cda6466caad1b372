/*
 * Draws the replay screen in a 1280x720 window and judges it by counting pixels of given colours
 * in grabbed images. The fixture starts a session on the route, loads the screen through a small
 * QML wrapper and finds the view model inside it. Both tests wait for a state first (a visible
 * ring, loaded rows, an item of a sheet), then let a fixed time pass for drawing, and only then
 * grab. One test reaches the timeline by key; the other opens two guide sheets directly on the
 * screen's sheet host, with a guide built in the test.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/catalogue/live_rules_fixture.h"
#include "live/archive_epg_sheet.h"
#include "live/epg_grid_sheet.h"
#include "live/player_epg_timeline_sheet.h"
#include "live/replay_tv_screen_view_model.h"
#include "live_screen_session.h"
#include "support/quick/qml_test_util.h"
#include "ui/theme/qml_fixed_colors.h"

namespace tarvio::live {
namespace {

using tarvio::test::nearColour;
using tarvio::test::pressKey;
using tarvio::test::waitUntil;

// "/replay" drawn by OpenGL under Xvfb on the loopback panel's archive channels.
class ReplayTvScreenPixels : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    session = std::make_unique<test::LiveScreenSession>(
        test::LiveScreenSession::Options{.guideNowSec = QDateTime::currentSecsSinceEpoch()});
    ASSERT_TRUE(session->ready());
    session->router().go("/replay");
    scene = std::make_unique<tarvio::test::QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Live\n"
        "FocusScope { id: root; focus: true; property ServiceScope services\n"
        "  ReplayTvScreen { services: root.services; anchors.fill: parent; focus: true } }",
        1280, 720, session->scene());
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    // The wrapper's root is a FocusScope, so focus forced onto it passes on to the screen inside,
    // which asks for it with focus: true.
    scene->root()->forceActiveFocus();
    // Found by type in the scene's object tree, which owns it: the pointer is good only until the
    // scene is reset.
    state = scene->root()->findChild<ReplayTvScreenViewModel*>();
    ASSERT_TRUE(state);
  }
  void TearDown() override {
    // The scene was built on what session->scene() gave it, so it goes before the session.
    scene.reset();
    session.reset();
    LiveRulesTest::TearDown();
  }
  // How many pixels of the item's rectangle are near `colour`.
  int pixelsNear(const QImage& image, QQuickItem* item, QColor colour) const {
    // Scene coordinates index the image directly, so the count is right only while one scene unit
    // is one image pixel and the item lies inside the window.
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    int n = 0;
    for (int y = int(r.top()); y < int(r.bottom()); ++y) {
      for (int x = int(r.left()); x < int(r.right()); ++x) {
        // The comparison's result is added as 0 or 1; 40 is how far a colour may be off, which
        // lets blended edge pixels count too.
        n += nearColour(image.pixelColor(x, y), colour, 40);
      }
    }
    return n;
  }

  std::unique_ptr<test::LiveScreenSession> session;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  ReplayTvScreenViewModel* state = nullptr;
};

TEST_F(ReplayTvScreenPixels, TheFocusedRowIsRingedAndTheTimelineCoversTheRowsWithTheLiveRow) {
  const auto rings = [&] {
    return tarvio::test::visualItemsNamed(scene->root(), QStringLiteral("replayFocusRing"));
  };
  const auto shownRing = [&]() -> QQuickItem* {
    for (auto* r : rings()) {
      if (r->isVisible()) return r;
    }
    return nullptr;
  };
  ASSERT_TRUE(waitUntil([&] { return shownRing() != nullptr; }, 8000));
  // The condition is never true, so this is a plain wait of 500 ms with its result dropped: a
  // visible ring item may not be in a drawn frame yet.
  waitUntil([] { return false; }, 500);
  QImage image = scene->window().grabWindow();
  QQuickItem* ring = shownRing();
  // The theme's accent, as the ring has it.
  const QColor gold = ring->property("border").value<QObject*>()->property("color").value<QColor>();
  ASSERT_TRUE(gold.isValid());
  // One line a pixel thick along a single edge would give about the ring's width in pixels, so a
  // count above the width needs more of the outline than that.
  EXPECT_GT(pixelsNear(image, ring, gold), int(ring->width())) << "no focus ring on row 0";
  QQuickItem* title = tarvio::test::visualItemsNamed(scene->root(), "replayTitle").value(0);
  ASSERT_TRUE(title);
  // A point four pixels in from the bottom right corner, (1276, 716) here, stands for the bare
  // background.
  const QColor background =
      image.pixelColor(int(scene->window().width()) - 4, int(scene->window().height()) - 4);
  // A title without drawn text would be background all over; any glyph pixels bring the count
  // below the full area.
  EXPECT_LT(pixelsNear(image, title, background), int(title->width() * title->height()))
      << "the title is drawn";

  // OK: the timeline's live row, tinted green, over the list.
  pressKey(scene->window(), Qt::Key_Return);
  // The cast gives null until a timeline sheet is on top, and an empty or still refreshing
  // timeline has no settled live row to look for.
  ASSERT_TRUE(waitUntil(
      [&] {
        auto* sheet = qobject_cast<PlayerEpgTimelineSheet*>(state->sheetHost()->topContent());
        return sheet && !sheet->refreshing() && !sheet->timeline().empty();
      },
      8000));
  waitUntil([] { return false; }, 800);
  image = scene->window().grabWindow();
  int green = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Green must stand out from the other channels, not just be bright: (60, 200, 120) counts,
      // while white (255, 255, 255) fails on the margin over red.
      green += c.green() > 150 && c.green() > c.red() + 60 && c.green() > c.blue() + 30;
    }
  }
  EXPECT_GT(green, 200) << "no live row's time and chip";
}

// The guide grid and archive sheets over the screen, on a guide around the wall clock: the live
// programme's chip is green, a past programme's "Replay" button amber.
TEST_F(ReplayTvScreenPixels, TheGuideSheetsDrawTheLiveChipAndTheReplayButton) {
  ASSERT_TRUE(waitUntil([&] { return !state->loading() && !state->shown().empty(); }, 8000));
  // The sheets below get an empty nowSecs, so the guide is laid around the wall clock.
  const std::int64_t now = QDateTime::currentSecsSinceEpoch();
  std::vector<data::EpgEntry> guide;
  for (int h = -3; h <= 2; ++h) {
    data::EpgEntry e;
    e.title = "Emisiunea " + std::to_string(h + 10);
    // Six one-hour programmes without gaps. The one for h = 0 began ten minutes ago and has fifty
    // left, so it is on air; h = -3 to -1 have ended and lie within the three archive days set
    // below.
    e.startTimestamp = now - 600 + h * 3600;
    e.stopTimestamp = e.startTimestamp + 3600;
    guide.push_back(e.withResolvedStartEnd());
  }
  data::LiveStream archive = state->shown().front();
  archive.tvArchive = true;
  archive.tvArchiveDuration = 3;
  // The first shown item named `name`, or `name` and a line number (a day line may fall between).
  const auto countNear = [&](const QString& name, QColor colour) {
    QQuickItem* item = nullptr;
    waitUntil(
        [&] {
          // Line -1 stands for the bare name, then the name with 0 to 11 is tried; the search ends
          // after the first name that has a visible item with a width.
          for (int line = -1; line < 12 && !item; ++line) {
            const QString full = line < 0 ? name : name + QString::number(line);
            for (QQuickItem* candidate : tarvio::test::visualItemsNamed(scene->root(), full)) {
              if (candidate->isVisible() && candidate->width() > 0) item = candidate;
            }
          }
          return item != nullptr;
        },
        3000);
    // -1 is below every threshold used here, so an item that never appears fails the expectation
    // instead of crashing.
    if (!item) return -1;
    waitUntil([] { return false; }, 500);
    return pixelsNear(scene->window().grabWindow(), item, colour);
  };

  const ui::TvSheetHandle grid =
      showEpgGridSheet(*state->sheetHost(), {.stream = archive,
                                             .catchupStream = archive,
                                             .listings = guide,
                                             .isLoading = false,
                                             .error = nullptr,
                                             .onReplayProgram = [](const data::EpgEntry&) {},
                                             .nowSecs = {}});
  EXPECT_GT(countNear("epgGridLive", ui::QmlFixedColors::onAir()), 100) << "no LIVE chip";
  EXPECT_GT(countNear("epgGridReplay", ui::QmlFixedColors::amber()), 40) << "no Replay button";
  grid.close();

  // The current programme is guide[3], the entry for h = 0, since the loop above began at h = -3.
  const ui::TvSheetHandle archiveSheet =
      showArchiveEpgSheet(*state->sheetHost(), {.channel = archive,
                                                .listings = guide,
                                                .currentProgram = guide[3],
                                                .isLoading = false,
                                                .error = nullptr,
                                                .onReplayProgram = [](const data::EpgEntry&) {},
                                                .nowSecs = {}});
  EXPECT_GT(countNear("archiveEpgNow", ui::QmlFixedColors::onAir()), 100) << "no ACUM chip";
  archiveSheet.close();
}

}  // namespace
}  // namespace tarvio::live

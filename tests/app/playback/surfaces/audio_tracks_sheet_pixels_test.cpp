// The audio track sheet drawn for real (OpenGL under Xvfb): the panel, its check and the scrim
// over the picture, and nothing of it once closed.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QQuickItem>

#include "support/quick/qml_test_util.h"

namespace {

using tarvio::test::QmlScene;

constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Playback.Surfaces
Rectangle {
    color: "#ffffff"
    AudioTracksSheet {
        objectName: "sheet"
        title: "Piste audio"
        subtitle: "Playerul selectează automat pista audio din fișier."
        defaultTrackLabel: "Pista implicită"
        scrimColor: "#a0000000"
        panelColor: "#1c1f26"
        textColor: "#ffffff"
        secondaryTextColor: "#b8bdc8"
        rowColor: "#252932"
        focusedRowColor: "#2e3440"
        checkColor: "#43c463"
    }
}
)";

bool near(QColor a, QColor b, int tolerance = 16) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of the rectangle are of a clear green (the check).
int greenPixels(const QImage& image, QRect rect) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.green() > 150 && c.red() < 120 && c.blue() < 140) ++count;
    }
  }
  return count;
}

TEST(AudioTracksSheetPixels, TheOpenSheetShowsItsPanelAndCheckOverADimmedPicture) {
  QmlScene scene(kScene, 1280, 720);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  auto* sheet = scene.root()->findChild<QQuickItem*>("sheet");
  ASSERT_TRUE(sheet);
  const auto grab = [&] {
    EXPECT_TRUE(tarvio::test::waitForFrames(scene.window(), 2));
    QImage image = scene.window().grabWindow();
    return image.scaled(1280, 720);
  };

  const QImage closed = grab();
  EXPECT_TRUE(near(closed.pixelColor(640, 100), Qt::white));
  EXPECT_TRUE(near(closed.pixelColor(640, 700), Qt::white));

  QMetaObject::invokeMethod(sheet, "open");
  const QImage open = grab();
  // The scrim dims the picture but leaves it visible.
  const QColor top = open.pixelColor(640, 100);
  EXPECT_LT(top.red(), 140);
  EXPECT_GT(top.red(), 60);
  // The panel: its own colour near the bottom, at the centre, and not beside it.
  EXPECT_TRUE(near(open.pixelColor(640, 712), QColor("#1c1f26")))
      << open.pixelColor(640, 712).name().toStdString();
  EXPECT_FALSE(near(open.pixelColor(100, 712), QColor("#1c1f26")));
  // The green check of the default row, at the left of the row.
  const auto* row = sheet->findChild<QQuickItem*>("audioTracksDefaultRow");
  ASSERT_TRUE(row);
  const QRectF rowRect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
  const QRect checkArea(static_cast<int>(rowRect.left()), static_cast<int>(rowRect.top()), 60,
                        static_cast<int>(rowRect.height()));
  EXPECT_GT(greenPixels(open, checkArea), 30);
  EXPECT_EQ(greenPixels(closed, checkArea), 0);

  QMetaObject::invokeMethod(sheet, "close");
  const QImage again = grab();
  EXPECT_TRUE(near(again.pixelColor(640, 712), Qt::white));
}

}  // namespace

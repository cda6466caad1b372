/*
 * Checks which ring colour and corner radius a poster frame paints for its kind, its own colour
 * and its palette scope, and that the frame stays out of the way of clicks and focus. It reads the
 * values the frame reports as painted and does not compare pixels.
 */
#include "ui/controls/tv_poster_focus_frame.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

namespace tarvio::ui {
namespace {

constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  AppPaletteScope.themeId: "dark_blue"
  property int taps: 0
  TvPosterFocusFrame { objectName: "grid"; width: 100; height: 150; focused: true }
  TvPosterFocusFrame { objectName: "list"; x: 120; width: 300; height: 60; grid: false }
  TvPosterFocusFrame { objectName: "own"; y: 200; width: 100; height: 150; ringColor: "#ff00ff00" }
  Item {
    AppPaletteScope.themeId: "dark_premium"
    AppPaletteScope.scaffoldColor: "transparent"
    TvPosterFocusFrame { objectName: "cosmic"; x: 200; y: 200; width: 100; height: 150 }
  }
}
)";

TEST(TvPosterFocusFrame, RingByKindColourAndScope) {
  test::QmlScene scene(kScene, 1280, 720);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  const auto frame = [&](const char* name) {
    return scene.root()->findChild<TvPosterFocusFrame*>(QString::fromLatin1(name));
  };
  struct Case {
    const char* name;
    QRgb colour;
    double radius;
  };
  // The own and cosmic frames do not set grid, so their radius of 6 also pins the default kind.
  // Only the first frame is focused, so the reported values must not depend on focus.
  const Case cases[] = {
      {"grid", 0xFFF0F6FF, 6},
      {"list", 0xFFF0F6FF, 10},
      {"own", 0xFF00FF00, 6},
      {"cosmic", 0xFFF5A623, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(frame(c.name)->paintedColor().rgba(), c.colour);
    EXPECT_EQ(frame(c.name)->paintedRadius(), c.radius);
  }
  EXPECT_EQ(frame("grid")->acceptedMouseButtons(), Qt::NoButton) << "clicks go through";
  EXPECT_FALSE(frame("grid")->activeFocusOnTab()) << "takes no focus";
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tarvio::ui

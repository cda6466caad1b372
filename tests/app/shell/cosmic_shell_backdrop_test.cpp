/*
 * Loads the backdrop in a QML scene at two window sizes and checks how far its night picture
 * reaches past each edge, then that the nebula loads without QML warnings.
 */
#include <gtest/gtest.h>

#include <QQuickItem>

#include "support/quick/qml_test_util.h"

using tarvio::test::QmlScene;

TEST(CosmicShellBackdrop, ThePictureOverscansTheWindowByItsWidth) {
  struct Case {
    int width;
    int height;
    double sideOverscan;
    double topOverscan;
  };
  // Both overscans scale with the width: 5% at the sides (1280 * 0.05 = 64) and 1.75% at top and
  // bottom (1280 * 0.0175 = 22.4).
  const Case cases[] = {{1280, 720, 64, 22.4}, {1920, 1080, 96, 33.6}};
  for (const auto& c : cases) {
    QmlScene scene(R"(
import QtQuick
import Tarvio.Shell
Item { CosmicShellBackdrop { objectName: "backdrop"; anchors.fill: parent } }
)",
                   c.width, c.height);
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    scene.root()->setSize(QSizeF(c.width, c.height));
    auto* night = scene.root()->findChild<QQuickItem*>("cosmicNight");
    ASSERT_NE(night, nullptr);
    const QRectF shown(night->mapToScene(QPointF(0, 0)), night->size());
    EXPECT_NEAR(shown.left(), -c.sideOverscan, 1e-6) << c.width;
    EXPECT_NEAR(shown.right(), c.width + c.sideOverscan, 1e-6) << c.width;
    EXPECT_NEAR(shown.top(), -c.topOverscan, 1e-6) << c.width;
    EXPECT_NEAR(shown.bottom(), c.height + c.topOverscan, 1e-6) << c.width;
    auto* nebula = scene.root()->findChild<QQuickItem*>("cosmicNebula");
    ASSERT_NE(nebula, nullptr);
    // Status 1 is Ready for a Qt Quick Image; it is polled because loading may finish later.
    EXPECT_TRUE(
        tarvio::test::waitUntil([&] { return nebula->property("status").toInt() == 1; }, 5000));
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
  }
}

// The preview panes in QML, offscreen, without a player: which layer an idle pane shows, and
// that a pane never takes the keys of the screen around it.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "support/quick/qml_test_util.h"

namespace {

using tarvio::test::QmlScene;

constexpr const char* kScene = R"(
import QtQuick 2.15
import Tarvio.Playback.Previews 1.0

Item {
  width: 320; height: 180
  property int okPresses: 0
  FocusScope {
    id: screen
    objectName: "screen"
    anchors.fill: parent
    focus: true
    Keys.onReturnPressed: okPresses++
    LivePreviewVideoSurface {
      objectName: "live"
      width: 160; height: 90
      placeholder: Rectangle { objectName: "placeholder"; color: "#334455" }
    }
    TrailerPreviewVideoSurface {
      objectName: "trailer"
      x: 160; width: 160; height: 90
    }
  }
}
)";

QQuickItem* child(const QmlScene& scene, const char* name) {
  return scene.root()->findChild<QQuickItem*>(QString::fromLatin1(name));
}

TEST(PreviewSurfaces, IdlePanesShowThePlaceholderAndTheTrailerBackground) {
  QmlScene scene(kScene, 320, 180);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();

  QQuickItem* live = child(scene, "live");
  QQuickItem* trailer = child(scene, "trailer");
  QQuickItem* placeholder = child(scene, "placeholder");
  ASSERT_TRUE(live && trailer && placeholder);
  // No preview: nothing loads and nothing plays.
  EXPECT_EQ(live->property("showing").toString(), "placeholder");
  EXPECT_TRUE(placeholder->isVisible());
  EXPECT_EQ(placeholder->parentItem(), live);
  EXPECT_EQ(placeholder->size(), live->size());
  EXPECT_EQ(live->property("shownStreamId").toLongLong(), -1);
  EXPECT_EQ(live->property("backgroundColor").value<QColor>().rgba(), 0xFF050508);

  EXPECT_EQ(trailer->property("showing").toString(), "background");
  EXPECT_EQ(trailer->property("shownKey").toString(), "");
  EXPECT_EQ(trailer->property("backgroundColor").value<QColor>().rgba(), 0xFF08080C);

  // A resized pane resizes its placeholder.
  live->setSize({200, 100});
  EXPECT_EQ(placeholder->size(), QSizeF(200, 100));
}

TEST(PreviewSurfaces, ThePanesTakeNoFocusFromTheScreen) {
  QmlScene scene(kScene, 320, 180);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}) {
    tarvio::test::pressKey(scene.window(), key);
    EXPECT_EQ(tarvio::test::activeFocusName(scene.window()), "screen") << key;
  }
  EXPECT_EQ(scene.root()->property("okPresses").toInt(), 1);
}

}  // namespace

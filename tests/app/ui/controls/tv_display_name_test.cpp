/*
 * Draws the result of TvDisplayName.line beside the text it must look like and compares the two
 * sides of one grabbed frame pixel by pixel. Each case loads a fresh scene, sets three strings on
 * its root, waits for frames and then grabs the window. Comparing pixels and not strings catches
 * characters that are invisible themselves but change the order in which the others are drawn.
 */
#include "ui/controls/tv_display_name.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

using tarvio::test::QmlScene;
using tarvio::test::waitForFrames;

namespace {

// A row's name as the rows show it (one line, elided) beside the text it must look like.
constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Ui
Item {
    property string hostile: ""
    property string plain: ""
    property string prefix: ""
    Rectangle { anchors.fill: parent; color: "black" }
    Text {
        objectName: "shown"
        x: 0; y: 10; width: 300
        text: parent.prefix + TvDisplayName.line(parent.hostile)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 16
        color: "white"
    }
    Text {
        objectName: "expected"
        x: 320; y: 10; width: 300
        text: parent.prefix + parent.plain
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 16
        color: "white"
    }
}
)";

// Keeps the comparison from passing on two blank sides: the text is white on black, so one pixel
// brighter than 96 proves that glyphs were drawn.
bool drawsSomething(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 96) return true;
    }
  }
  return false;
}

}  // namespace

TEST(TvDisplayName, ANameFromAPanelDrawsAsItsPlainTextOnOneLine) {
  struct Case {
    const char* name;
    QString hostile;
    QString plain;
    QString prefix;
  };
  // In the fourth case \r\n must become one blank, not two, or the words after it shift against
  // the plain text.
  const Case cases[] = {
      {"an isolate draws nothing", "Sport 1 HD", "Sport 1 HD", ""},
      {"a right-to-left override does not turn the name round", "\u202EDH 1 tropS", "DH 1 tropS",
       ""},
      {"an override does not turn the number before it round", "\u202Ewen", "wen", "12. "},
      {"line breaks and tabs read as blanks", "News\n24\tHD\r\nLive", "News 24 HD Live", ""},
      {"a long name elides at the end", QString("Very long channel name ").repeated(8) + "\nX",
       QString("Very long channel name ").repeated(8).trimmed() + " X", "7. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QmlScene scene(kScene, 640, 60);
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    scene.root()->setProperty("hostile", c.hostile);
    scene.root()->setProperty("plain", c.plain);
    scene.root()->setProperty("prefix", c.prefix);
    ASSERT_TRUE(waitForFrames(scene.window(), 2));
    auto* shown = scene.root()->findChild<QQuickItem*>("shown");
    EXPECT_EQ(shown->property("lineCount").toInt(), 1);
    const QImage frame = scene.window().grabWindow();
    // The grab is in device pixels but the scene is laid out in logical ones: at a ratio of 2 each
    // side is cut out as 620 x 120 pixels.
    const int scale = static_cast<int>(frame.devicePixelRatio());
    const QImage left = frame.copy(0, 0, 310 * scale, 60 * scale);
    const QImage right = frame.copy(320 * scale, 0, 310 * scale, 60 * scale);
    ASSERT_TRUE(drawsSomething(left));
    EXPECT_EQ(left, right) << "the name does not draw as its plain text";
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
  }
}

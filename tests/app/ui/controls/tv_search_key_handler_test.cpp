/*
 * Loads a small QML page whose focused tile sits inside the handler, sends it key presses and
 * reads the search counter kept by the page after each one. The counter is not reset between
 * cases, so they are checked against a running total.
 */
#include "ui/controls/tv_search_key_handler.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

namespace tarvio::ui {
namespace {

// The tile accepts F4 and leaves the other keys unaccepted, so those travel up from the focused
// tile to the handler around it.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  id: root
  property int searches: 0
  TvSearchKeyHandler {
    anchors.fill: parent
    onSearch: root.searches++
    TvFocusable { objectName: "tile"; width: 200; height: 100; autofocus: true
                  Keys.onPressed: (event) => event.accepted = event.key === Qt.Key_F4 }
  }
}
)";

TEST(TvSearchKeyHandler, ShortcutsFromInsideThePageOpenTheSearch) {
  test::QmlScene scene(kScene, 1280, 720);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  ASSERT_TRUE(test::waitUntil(
      [&] { return test::activeFocusName(scene.window()) == QStringLiteral("tile"); }, 3000));
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
  };
  const Case cases[] = {
      {Qt::Key_F, Qt::ControlModifier, true}, {Qt::Key_F, Qt::MetaModifier, true},
      {Qt::Key_F3, Qt::NoModifier, true},     {Qt::Key_Search, Qt::NoModifier, true},
      {Qt::Key_F, Qt::NoModifier, false},     {Qt::Key_F, Qt::AltModifier, false},
      {Qt::Key_F4, Qt::NoModifier, false},
  };
  int expected = 0;
  for (const Case& c : cases) {
    test::pressKey(scene.window(), c.key, c.modifiers);
    // The total runs 1, 2, 3, 4 over the first four cases and stays at 4 for plain F, Alt+F and
    // F4.
    expected += c.opens ? 1 : 0;
    EXPECT_EQ(scene.root()->property("searches").toInt(), expected) << c.key << " " << c.modifiers;
  }
  // The last argument marks the press as an auto-repeat, which must leave the total at 4.
  QKeyEvent held(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&scene.window(), &held);
  EXPECT_EQ(scene.root()->property("searches").toInt(), expected) << "a held key opens once";
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tarvio::ui

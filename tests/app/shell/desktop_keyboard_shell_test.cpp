#include "shell/desktop_keyboard_shell.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/quick/qml_test_util.h"

namespace tarvio::shell {
namespace {

// The live player's content stands in as a focused item that uses Left and Right itself.
constexpr char kScene[] = R"(
import QtQuick
import Tarvio.Shell
DesktopKeyboardShell {
    id: keys
    property var seen: []
    function note(what) { seen = seen.concat([what]) }
    onBackRequested: note("back")
    onFullscreenToggled: note("fullscreen")
    onNextChannel: note("next")
    onPreviousChannel: note("previous")
    onDigitEntered: (digit) => note("digit " + digit)
    onChannelListRequested: note("channels")
    FocusScope {
        objectName: "content"
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
                keys.note("content")
                event.accepted = true
            }
        }
    }
}
)";

struct Press {
  int key;
  Qt::KeyboardModifiers modifiers;
  bool autoRepeat;
  const char* expect;  // what the shell did, or "" when it let the key pass
};

TEST(DesktopKeyboardShell, KeysTheContentLeavesBecomeThePlayersActions) {
  auto engine = tarvio::test::makeQmlEngine();
  QQmlComponent component(engine.get());
  component.setData(kScene, QUrl(QStringLiteral("qrc:/test/KeyboardShell.qml")));
  std::unique_ptr<QObject> root(component.create());
  auto* shell = qobject_cast<QQuickItem*>(root.get());
  ASSERT_NE(shell, nullptr) << component.errorString().toStdString();
  QQuickWindow window;
  window.resize(320, 200);
  shell->setParentItem(window.contentItem());
  shell->setSize(QSizeF(320, 200));
  shell->forceActiveFocus();
  window.show();
  window.requestActivate();
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return window.activeFocusItem() != nullptr; }, 3000));
  ASSERT_EQ(window.activeFocusItem()->objectName(), "content");

  const Press presses[] = {
      {Qt::Key_F, Qt::NoModifier, false, "fullscreen"},
      {Qt::Key_Escape, Qt::NoModifier, false, "fullscreen"},
      {Qt::Key_PageUp, Qt::NoModifier, false, "next"},
      {Qt::Key_PageUp, Qt::NoModifier, true, "next"},  // a held key zaps on
      {Qt::Key_PageDown, Qt::NoModifier, false, "previous"},
      {Qt::Key_7, Qt::NoModifier, false, "digit 7"},
      {Qt::Key_0, Qt::NoModifier, false, "digit 0"},
      {Qt::Key_7, Qt::KeypadModifier, false, ""},  // the numeric pad is not bound
      {Qt::Key_F, Qt::ControlModifier, false, "channels"},
      {Qt::Key_Backspace, Qt::NoModifier, false, "back"},
      {Qt::Key_Left, Qt::NoModifier, false, "content"},  // the content's own key
      {Qt::Key_MediaTogglePlayPause, Qt::NoModifier, false, ""},
      {Qt::Key_F, Qt::AltModifier, false, ""},
  };
  for (const Press& p : presses) {
    root->setProperty("seen", QVariantList{});
    QKeyEvent press(QEvent::KeyPress, p.key, p.modifiers, QString(), p.autoRepeat);
    QCoreApplication::sendEvent(&window, &press);
    const QVariantList seen = root->property("seen").toList();
    const std::string got = seen.isEmpty() ? "" : seen.first().toString().toStdString();
    EXPECT_EQ(got, p.expect) << "key " << p.key << " modifiers " << p.modifiers.toInt();
    EXPECT_LE(seen.size(), 1);
    // A key the shell does not take is left for the tree above it.
    if (std::string(p.expect).empty()) {
      EXPECT_FALSE(press.isAccepted()) << p.key;
    }
  }

  // Without a controller the player gives no zap callbacks: Page Up passes on.
  root->setProperty("nextChannelEnabled", false);
  root->setProperty("seen", QVariantList{});
  QTest::keyClick(&window, Qt::Key_PageUp);
  EXPECT_TRUE(root->property("seen").toList().isEmpty());
  EXPECT_EQ(window.activeFocusItem()->objectName(), "content");
}

}  // namespace
}  // namespace tarvio::shell

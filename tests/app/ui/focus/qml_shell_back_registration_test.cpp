/*
 * Places two QML registrations in one window and checks which of them answers the static dispatch
 * calls. The one shown later takes over, and the handler is cleared only when the registration
 * holding it goes away.
 */
#include "ui/focus/qml_shell_back_registration.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

namespace tarvio::ui {
namespace {

// The answer is pasted into the script as the return value of back(), while backs counts the
// calls.
std::unique_ptr<QObject> create(QQmlEngine& engine, const char* answer) {
  QQmlComponent component(&engine);
  component.setData(QByteArray("import QtQuick 2.15\nimport Tarvio.Ui 1.0\n"
                               "TvShellBackRegistration {\n  property int backs: 0\n"
                               "  back: function() { backs++; return ") +
                        answer + "; }\n}\n",
                    QUrl(QStringLiteral("qrc:/registration.qml")));
  std::unique_ptr<QObject> root(component.create());
  EXPECT_TRUE(root) << component.errorString().toStdString();
  return root;
}

TEST(QmlShellBackRegistration, AScreenPublishesItsBackWhileShown) {
  test::WarningCollector warnings;
  // Declared before the registrations so that the engine is destroyed after the objects it
  // created.
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  auto window = test::makeBlackWindow(320, 240);
  auto older = create(*engine, "true");
  // This sets only the visual parent; the unique_ptr stays the owner, which is what lets reset()
  // remove a screen below.
  qobject_cast<QQuickItem*>(older.get())->setParentItem(window->contentItem());
  ASSERT_TRUE(test::waitForFrames(*window, 2));
  EXPECT_TRUE(TvShellBackRegistration::dispatchBack());
  EXPECT_EQ(older->property("backs").toInt(), 1);
  EXPECT_FALSE(TvShellBackRegistration::dispatchLeftEdge()) << "no leftEdge function";

  auto newer = create(*engine, "false");
  qobject_cast<QQuickItem*>(newer.get())->setParentItem(window->contentItem());
  ASSERT_TRUE(test::waitForFrames(*window, 2));
  // False is the newer screen's own answer, so its call count is checked too, to tell this from
  // nobody having been asked.
  EXPECT_FALSE(TvShellBackRegistration::dispatchBack()) << "the newer screen answers";
  EXPECT_EQ(newer->property("backs").toInt(), 1);
  older.reset();
  EXPECT_NE(TvShellBackRegistration::activeHandler(), nullptr) << "the older one left it alone";
  newer.reset();
  EXPECT_EQ(TvShellBackRegistration::activeHandler(), nullptr);
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tarvio::ui

/*
 * Binds a QML property to the revision and checks that two touch() calls raise it by two.
 */
#include "ui/focus/tv_grid_focus_debug.h"

#include <gtest/gtest.h>

#include <QQmlComponent>

#include "support/quick/qml_test_util.h"

namespace tarvio::ui {
namespace {

TEST(TvGridFocusDebug, EveryGridMoveIsANewRevision) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  QQmlComponent component(engine.get());
  component.setData(
      "import QtQuick 2.15\nimport Tarvio.Ui 1.0\n"
      "Item { property int seen: TvGridFocusDebug.revision }\n",
      QUrl(QStringLiteral("qrc:/grid_debug.qml")));
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  // The instance is shared, so the check is relative to the starting value and does not assume
  // zero.
  const int before = root->property("seen").toInt();
  TvGridFocusDebug::instance()->touch();
  TvGridFocusDebug::instance()->touch();
  // Read through the binding, so a revision that changed without notifying QML would leave the old
  // number here and fail.
  EXPECT_EQ(root->property("seen").toInt(), before + 2);
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tarvio::ui

/*
 * Checks how controls at the left edge pass keys to a shell's rail, how app bar actions stay out
 * of arrow traversal, and how a focus node holds a request until its item shows. The fixture
 * installs a controller on one item of the scene, and its callback only counts the requests.
 * Similar controls outside that item show what happens without a scope, with counters on the root
 * for the keys they let through. The last test needs no scene and looks up one flag resource per
 * language.
 */
#include "ui/controls/tv_left_boundary.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"
#include "ui/focus/tv_focus_node.h"
#include "ui/focus/tv_focus_traversal.h"
#include "ui/focus/tv_shell_scope.h"
#include "ui/strings/app_ui_language_names.h"

namespace tarvio::ui {
namespace {

// The unscoped controls are siblings of the shell item and not children, so no controller lies
// above them. Left and Escape presses that nothing uses up bubble to the root's counters.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  width: 800; height: 600
  property int leftOutside: 0
  property int backOutside: 0
  Keys.onLeftPressed: leftOutside++
  Keys.onEscapePressed: backOutside++
  Item {
    objectName: "shell"
    TvLeftBoundary { objectName: "edge"; width: 100; height: 50 }
    TvCategoryBackFocus {
      objectName: "categories"; y: 100; width: 200; height: 300
      TvFocusable { objectName: "category"; width: 200; height: 50 }
    }
    TvExcludeAppBarActions {
      x: 300
      TvFocusable { objectName: "action"; width: 50; height: 50 }
    }
  }
  TvLeftBoundary { objectName: "unscoped"; x: 400; y: 500; width: 100; height: 50 }
  TvCategoryBackFocus {
    objectName: "unscopedCategories"; x: 600; y: 100; width: 100; height: 100
    TvFocusable { objectName: "unscopedCategory"; width: 100; height: 50 }
  }
  TvFocusable { objectName: "late"; x: 600; y: 400; width: 100; height: 50; visible: false }
}
)";

class ShellScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_warnings.watch(*m_engine);
    QQmlComponent component(m_engine.get());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/left_boundary.qml")));
    m_root.reset(component.create());
    ASSERT_TRUE(m_root) << component.errorString().toStdString();
    qobject_cast<QQuickItem*>(m_root.get())->setParentItem(m_window->contentItem());
    // The scope goes on after loading, since it needs the created item. The callback captures the
    // fixture, which must therefore outlive the scene; it does, as the scene is a member.
    TvShellScope::install(find("shell"), TvShellController([this] { ++m_railRequests; }, nullptr));
  }
  void TearDown() override {
    EXPECT_TRUE(m_warnings.messages().isEmpty()) << m_warnings.messages().join(u'\n').toStdString();
  }
  QQuickItem* find(const char* name) {
    return m_root->findChild<QQuickItem*>(QString::fromLatin1(name));
  }
  void send(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &press);
  }

  test::WarningCollector m_warnings;
  std::unique_ptr<QQmlEngine> m_engine = test::makeQmlEngine();
  std::unique_ptr<QQuickWindow> m_window = test::makeBlackWindow(800, 600);
  std::unique_ptr<QObject> m_root;
  int m_railRequests = 0;
};

TEST_F(ShellScopeTest, LeftEdgesHandFocusToTheRailInsideAShell) {
  find("edge")->forceActiveFocus();
  send(Qt::Key_Left);
  EXPECT_EQ(m_railRequests, 1);
  // The callback does not move focus, so the category keeps it through all three presses and the
  // total goes from 1 to 4.
  find("category")->forceActiveFocus();
  send(Qt::Key_Left);
  send(Qt::Key_Escape);
  send(Qt::Key_Backspace);
  EXPECT_EQ(m_railRequests, 4) << "ArrowLeft and every Back key from inside the column";
  send(Qt::Key_Right);
  EXPECT_EQ(m_railRequests, 4);

  // The two controls differ without a scope: the left boundary still uses up ArrowLeft, while the
  // category column lets both ArrowLeft and Back through. The root's left count is therefore 0
  // here and 1 after the second control.
  find("unscoped")->forceActiveFocus();
  send(Qt::Key_Left);
  EXPECT_EQ(m_root->property("leftOutside").toInt(), 0) << "used up even without a scope";
  find("unscopedCategory")->forceActiveFocus();
  send(Qt::Key_Left);
  send(Qt::Key_Escape);
  EXPECT_EQ(m_root->property("leftOutside").toInt(), 1) << "no scope: ArrowLeft passes on";
  EXPECT_EQ(m_root->property("backOutside").toInt(), 1) << "no scope: Back passes on";
  EXPECT_EQ(m_railRequests, 4);
}

TEST_F(ShellScopeTest, AppBarActionsAreOutOfTraversal) {
  // The action lies right of the edge item on the same row, so it would be the natural target if
  // it took part. A target must still be found, or the name check would mean nothing.
  QQuickItem* next = TvFocusTraversal::target(qobject_cast<QQuickItem*>(m_root.get()), find("edge"),
                                              TvKey::arrowRight, false);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->objectName(), QStringLiteral("action"));
}

TEST_F(ShellScopeTest, AFocusRequestWaitsUntilItsItemShows) {
  TvFocusNode node;
  node.setProperty("label", QStringLiteral("late list"));
  QQuickItem* late = find("late");
  // The request is kept in the node, not lost, and has two conditions to wait for: an item, and
  // that item being visible. It is met inside setVisible itself, as no event loop runs before the
  // checks.
  node.requestFocus();  // no item yet
  EXPECT_TRUE(node.focusPending());
  node.setItem(late);
  EXPECT_TRUE(node.focusPending()) << "hidden: held";
  EXPECT_FALSE(node.hasFocus());
  late->setVisible(true);
  EXPECT_FALSE(node.focusPending());
  EXPECT_TRUE(node.hasFocus());
  find("edge")->forceActiveFocus();
  EXPECT_FALSE(node.hasFocus());
  node.requestFocus();
  EXPECT_TRUE(node.hasFocus()) << "shown: at once";
}

// A flag missing from the compiled resources breaks no build, so each language's path is looked up
// under the resource root.
TEST(UiAssets, EveryLanguageHasItsFlag) {
  for (data::AppUiLanguage language : data::kAppUiLanguages) {
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + flagAsset(language)))
        << flagAsset(language).toStdString();
  }
}

}  // namespace
}  // namespace tarvio::ui

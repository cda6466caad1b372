/*
 * Checks that a modal shell keeps focus inside itself and turns Back keys into close requests, and
 * that the safe area insets its content in step with the window size. The scene counts close
 * requests on its root and does not close anything, so several keys can be tried in one test. Keys
 * go through the window to the focused item.
 */
#include "ui/controls/tv_modal_key_shell.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

namespace tarvio::ui {
namespace {

// The rail lies to the left of the shell inside the same traversal root, so ArrowLeft would have
// somewhere to go if the shell let it through.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  id: root
  property int closes: 0
  TvFocusable { objectName: "rail"; width: 100; height: 100 }
  TvSafeArea {
    objectName: "safe"; anchors.fill: parent
    TvModalKeyShell {
      objectName: "shell"; x: 200; width: 400; height: 300
      onCloseRequested: root.closes++
      Column {
        TvFocusable { objectName: "first"; width: 200; height: 60; autofocus: true }
        TvFocusable { objectName: "second"; width: 200; height: 60 }
      }
    }
  }
}
)";

class TvModalKeyShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<test::QmlScene>(kScene, 1280, 720);
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    m_root = m_scene->root();
    m_window = &m_scene->window();
  }

  void TearDown() override {
    EXPECT_TRUE(m_scene->warnings().isEmpty()) << m_scene->warnings().join(u'\n').toStdString();
  }
  int closes() const { return m_root->property("closes").toInt(); }

  std::unique_ptr<test::QmlScene> m_scene;
  // The root and window pointers are borrowed from m_scene and are valid only as long as it lives.
  QQuickItem* m_root = nullptr;
  QQuickWindow* m_window = nullptr;
};

TEST_F(TvModalKeyShellTest, SwallowsLeftAndClosesOnBackAndRepeats) {
  // Autofocus may arrive some time after loading, so the test waits for it; keys sent earlier
  // could miss the shell.
  ASSERT_TRUE(test::waitUntil(
      [&] { return test::activeFocusName(*m_window) == QStringLiteral("first"); }, 3000));
  test::pressKey(*m_window, Qt::Key_Left);
  EXPECT_EQ(test::activeFocusName(*m_window), QStringLiteral("first")) << "never to the rail";
  test::pressKey(*m_window, Qt::Key_Down);
  EXPECT_EQ(test::activeFocusName(*m_window), QStringLiteral("second")) << "other arrows move";
  test::pressKey(*m_window, Qt::Key_Escape);
  EXPECT_EQ(closes(), 1);
  // Built by hand because the event must carry the auto-repeat flag.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(m_window, &repeat);
  EXPECT_TRUE(repeat.isAccepted());
  EXPECT_EQ(closes(), 2) << "a held Back closes like a press";
  test::pressKey(*m_window, Qt::Key_Return);
  EXPECT_EQ(closes(), 2);
}

TEST_F(TvModalKeyShellTest, SafeAreaInsetsFivePercent) {
  QQuickItem* pane = m_root->findChild<QQuickItem*>(QStringLiteral("safePane"));
  ASSERT_NE(pane, nullptr);
  const QRectF rect = pane->mapRectToScene(pane->boundingRect());
  // Five percent of 1280 x 720 is 64 and 36, taken from both sides, so the size shrinks by 128 and
  // 72. At 600 x 400 the insets become 30 and 20.
  EXPECT_EQ(rect, QRectF(64, 36, 1280 - 128, 720 - 72));
  m_window->resize(600, 400);
  ASSERT_TRUE(test::waitUntil([&] { return pane->x() == 30; }, 2000)) << pane->x();
  EXPECT_EQ(pane->y(), 20);
}

}  // namespace
}  // namespace tarvio::ui

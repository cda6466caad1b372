// The trailer launch question offscreen: its texts, where focus lands and what each key answers.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>

#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "ui/controls/qml_trailer_launch_dialog.h"

namespace tarvio::ui {
namespace {

constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  property alias dialog: launchDialog
  Item { objectName: "trailerButton"; focus: true; width: 10; height: 10 }
  TrailerLaunchDialog { id: launchDialog }
}
)";

class TrailerLaunchDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<test::QmlScene>(kScene, 1280, 720);
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    m_dialog = m_scene->root()->property("dialog").value<QObject*>();
    ASSERT_TRUE(m_dialog);
  }
  void TearDown() override {
    EXPECT_TRUE(m_scene->warnings().isEmpty()) << m_scene->warnings().join(u'\n').toStdString();
  }
  QString focusedName() const { return test::activeFocusName(m_scene->window()); }
  QString textOf(const char* name) const {
    auto* item = m_scene->root()->findChild<QObject*>(name);
    return item ? item->property("text").toString() : QString();
  }

  std::unique_ptr<test::QmlScene> m_scene;
  QObject* m_dialog = nullptr;
};

}  // namespace

TEST_F(TrailerLaunchDialogTest, KeysAnswerAndBackSaysNo) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    QString focusBeforeLastKey;
    bool yes;
  };
  const Case cases[] = {
      {"OK on the first focus: no", {Qt::Key_Return}, "trailerLaunchNo", false},
      {"Right then OK: yes", {Qt::Key_Right, Qt::Key_Return}, "trailerLaunchYes", true},
      {"Right, Left, OK: no",
       {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return},
       "trailerLaunchNo",
       false},
      {"Back: no", {Qt::Key_Back}, "trailerLaunchNo", false},
      {"Escape from yes: no", {Qt::Key_Right, Qt::Key_Escape}, "trailerLaunchYes", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QSignalSpy finished(m_dialog, SIGNAL(finished(bool)));
    QMetaObject::invokeMethod(m_dialog, "open");
    ASSERT_TRUE(test::waitUntil([&] { return focusedName() == u"trailerLaunchNo"; }, 3000))
        << "focus on " << focusedName().toStdString();
    test::waitUntil([] { return false; }, 150);  // the popup settles at its place
    EXPECT_EQ(textOf("trailerLaunchTitle"), QStringLiteral("Deschide YouTube"));
    EXPECT_EQ(textOf("trailerLaunchQuestion"),
              QStringLiteral("Doriți să deschideți trailerul în YouTube?"));
    EXPECT_EQ(textOf("trailerLaunchNoLabel"), QStringLiteral("Nu"));
    EXPECT_EQ(textOf("trailerLaunchYesLabel"), QStringLiteral("Da"));
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      if (i + 1 == c.keys.size()) {
        EXPECT_EQ(focusedName(), c.focusBeforeLastKey);
      }
      test::pressKey(m_scene->window(), c.keys[i]);
    }
    ASSERT_TRUE(test::waitUntil([&] { return finished.count() == 1; }, 3000));
    EXPECT_EQ(finished.at(0).at(0).toBool(), c.yes);
    ASSERT_TRUE(test::waitUntil([&] { return !m_dialog->property("visible").toBool(); }, 3000));
  }
}

TEST_F(TrailerLaunchDialogTest, TheAnswerReachesTheLaunchAndFocusGoesBack) {
  auto* button = m_scene->root()->findChild<QQuickItem*>(QStringLiteral("trailerButton"));
  ASSERT_TRUE(button);
  button->forceActiveFocus();
  QmlTrailerLaunchDialog dialog(m_dialog);
  QTimer::singleShot(0, [this] {
    EXPECT_TRUE(test::waitUntil([&] { return focusedName() == u"trailerLaunchNo"; }, 3000));
    test::waitUntil([] { return false; }, 150);
    test::pressKey(m_scene->window(), Qt::Key_Right);
    test::pressKey(m_scene->window(), Qt::Key_Return);
  });
  EXPECT_TRUE(support::blockingWait(dialog.ask()));
  EXPECT_EQ(focusedName(), QStringLiteral("trailerButton"));
}

}  // namespace tarvio::ui

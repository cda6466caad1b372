/*
 * Drives the exit question with key presses on a real QML window and checks what is stored,
 * whether the program is told to end and where the focus goes. Each test shows a screen with one
 * focusable item, loads the preferences and builds an AppExit whose quit callback records its
 * code, so the test process keeps running. The preferences have to be loaded before the question
 * is asked, since they decide whether a dialog appears. The focused item's object name tells the
 * tests where they are.
 */
#include "frame/window/app_exit_question.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "data/local/app_preferences_dao.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/window/app_exit.h"
#include "frame/window/quick_desktop_window.h"
#include "support/quick/qml_test_util.h"

// The exit actions' question on a real window, over the real preferences and exit.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using support::blockingWait;

// "home" takes the focus by itself, which gives showScreen a sign that the scene is ready and the
// tests a place to find the focus again once the dialog has closed.
constexpr char kScreen[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  AppPaletteScope.themeId: "dark_premium"
  TvFocusable { objectName: "home"; width: 200; height: 100; autofocus: true }
}
)";

class AppExitQuestionTest : public ::testing::Test, public FrameFixture {
 protected:
  QString focused() const { return tarvio::test::activeFocusName(m_scene->window()); }
  void press(int key) { tarvio::test::pressKey(m_scene->window(), key); }
  void showScreen(int width) {
    m_scene = std::make_unique<tarvio::test::QmlScene>(kScreen, width, 720);
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    ASSERT_TRUE(FrameFixture::waitFor([&] { return focused() == QStringLiteral("home"); }));
  }

  // A QPointer turns null when its window is destroyed, so a test can wait for that end without
  // touching a dead object.
  QPointer<QQuickWindow> appWindow = new QQuickWindow;
  frame::QuickDesktopWindow desktop{appWindow};
  std::unique_ptr<tarvio::test::QmlScene> m_scene;
};

TEST_F(AppExitQuestionTest, TickedYesStoresTheChoiceThenEndsTheProgram) {
  showScreen(1280);
  auto container = makeContainer();
  blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
  std::vector<int> quits;
  frame::AppExit exit(desktop, database.get(), {}, [&](int code) { quits.push_back(code); });
  bool storedAtQuit = false;
  // Samples the preference at the moment the window is destroyed. A choice stored any later would
  // leave storedAtQuit false, so this checks the order and not only the result.
  QObject::connect(appWindow, &QObject::destroyed, [&] {
    storedAtQuit = container->read(frame::appPreferencesProvider).preferences.skipExitConfirm;
  });
  frame::AppExitQuestion question(*container, &exit);
  auto asking = question.requestAppExit(m_scene->root());
  ASSERT_TRUE(FrameFixture::waitFor([&] { return focused() == QStringLiteral("exitNo"); }))
      << "the question opens on its No button, not " << focused().toStdString();
  // The path goes from No up to the checkbox, where Return ticks it, then down and right to Yes.
  // Ticking alone ends nothing, which the check before the last Return confirms.
  press(Qt::Key_Up);
  ASSERT_EQ(focused(), QStringLiteral("exitDontAsk"));
  press(Qt::Key_Return);
  press(Qt::Key_Down);
  press(Qt::Key_Right);
  ASSERT_EQ(focused(), QStringLiteral("exitYes"));
  EXPECT_TRUE(quits.empty());
  press(Qt::Key_Return);
  blockingWait(std::move(asking));
  EXPECT_EQ(quits, std::vector<int>{0});
  EXPECT_TRUE(FrameFixture::waitFor([&] {
    // Qt holds deferred deletes back until control returns to a suitable event loop, so they are
    // sent by hand here to let the window go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return appWindow.isNull();
  }));
  EXPECT_TRUE(storedAtQuit);
  EXPECT_TRUE(m_scene->warnings().isEmpty()) << m_scene->warnings().join(u'\n').toStdString();
}

TEST_F(AppExitQuestionTest, EscapeKeepsTheProgramOpenAndTheFocusOnTheScreen) {
  showScreen(600);
  auto container = makeContainer();
  blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
  std::vector<int> quits;
  frame::AppExit exit(desktop, database.get(), {}, [&](int code) { quits.push_back(code); });
  frame::AppExitQuestion question(*container, &exit);
  // Asked directly, without requestAppExit around it, to get the dialog's answer: false when it is
  // dismissed.
  auto asking = question.showExitConfirmDialog(m_scene->root());
  ASSERT_TRUE(FrameFixture::waitFor([&] { return focused() == QStringLiteral("exitNo"); }));
  press(Qt::Key_Up);
  press(Qt::Key_Return);  // ticked, then dismissed: nothing is stored
  press(Qt::Key_Escape);
  EXPECT_FALSE(blockingWait(std::move(asking)));
  EXPECT_TRUE(quits.empty());
  // Read from the database and not from the container, so it shows what a later start would find.
  EXPECT_FALSE(blockingWait(data::AppPreferencesDao(*database).getPreferences()).skipExitConfirm);
  EXPECT_TRUE(FrameFixture::waitFor([&] { return focused() == QStringLiteral("home"); }))
      << "focus back on " << focused().toStdString();
}

TEST_F(AppExitQuestionTest, NarrowWindowWithTheQuestionSwitchedOffEndsAtOnce) {
  showScreen(600);
  auto container = makeContainer();
  blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
  blockingWait(container->notifier(frame::appPreferencesProvider).setConfirmExit(false));
  std::vector<int> quits;
  frame::AppExit exit(desktop, database.get(), {}, [&](int code) { quits.push_back(code); });
  frame::AppExitQuestion question(*container, &exit);
  blockingWait(question.requestAppExit(m_scene->root()));
  EXPECT_EQ(quits, std::vector<int>{0});
  // An opened dialog would have moved the focus to its No button, so focus still on "home" shows
  // that the question was skipped.
  EXPECT_EQ(focused(), QStringLiteral("home")) << "no dialog was shown";
}

}  // namespace

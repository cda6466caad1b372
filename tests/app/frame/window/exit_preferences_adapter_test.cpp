/*
 * Runs ui::ExitConfirmation over the frame's stored preferences and a real AppExit, with a
 * scripted dialog in the user's place. The confirmation reaches the preferences through one
 * adapter and the exit through the other, and the exit's last step is a lambda that records the
 * code instead of quitting. Both tests wait for the preferences to load before they use the
 * adapter, because current() is read without waiting.
 */
#include "frame/window/exit_preferences_adapter.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "data/local/app_preferences_dao.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/window/app_exit.h"
#include "frame/window/app_exit_adapter.h"
#include "frame/window/quick_desktop_window.h"

// The exit question over the frame's real preferences and exit.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using support::blockingWait;

// The user's answer, as the dialog would give it.
class AnsweringDialog : public ui::ExitConfirmation::Dialog {
 public:
  explicit AnsweringDialog(std::optional<ui::ExitConfirmation::Answer> answer) : m_answer(answer) {}
  QCoro::Task<std::optional<ui::ExitConfirmation::Answer>> ask() override {
    ++asked;
    const auto answer = m_answer;
    co_return answer;
  }
  int asked = 0;

 private:
  std::optional<ui::ExitConfirmation::Answer> m_answer;
};

class ExitAdaptersTest : public ::testing::Test, public FrameFixture {
 protected:
  // A QPointer turns null when the window is destroyed, which is how the first test sees that the
  // exit has let it go.
  QPointer<QQuickWindow> window = new QQuickWindow;
  // Declared after window because its constructor takes it, and members are built in the order
  // they are declared.
  frame::QuickDesktopWindow desktop{window};
};

TEST_F(ExitAdaptersTest, YesWithTheBoxStoresTheChoiceBeforeTheProgramEnds) {
  auto container = makeContainer();
  blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
  data::AppPreferencesDao dao(*database);
  bool storedAtQuit = false;
  std::vector<int> quits;
  frame::AppExit exit(desktop, database.get(), {}, [&](int code) { quits.push_back(code); });
  // The database is released once the exit ran: read what it holds when the window goes.
  QObject::connect(window, &QObject::destroyed, [&] {
    storedAtQuit = container->read(frame::appPreferencesProvider).preferences.skipExitConfirm;
  });
  frame::ExitPreferencesAdapter preferences(*container);
  frame::AppExitAdapter exitAdapter(exit);
  EXPECT_FALSE(preferences.current().skipExitConfirm);
  EXPECT_TRUE(preferences.current().confirmExitEnabled);

  AnsweringDialog dialog(ui::ExitConfirmation::Answer{.yes = true, .dontAskAgain = true});
  ui::ExitConfirmation confirmation(preferences, dialog, exitAdapter);
  blockingWait(confirmation.requestExit(600));
  EXPECT_EQ(dialog.asked, 1);
  EXPECT_EQ(quits, std::vector<int>{0});
  // A deferred deletion posted while no event loop runs is not carried out by plain event
  // processing, so each poll delivers those events itself until the window is gone.
  EXPECT_TRUE(FrameFixture::waitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
  }));
  EXPECT_TRUE(storedAtQuit);
  EXPECT_TRUE(preferences.current().skipExitConfirm);
}

TEST_F(ExitAdaptersTest, AStoredSkipLeavesANarrowWindowWithoutAskingAndNoKeepsItOpen) {
  auto container = makeContainer();
  blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
  frame::ExitPreferencesAdapter preferences(*container);
  blockingWait(preferences.setSkipExitConfirm(true));
  // Reads the row through a DAO of its own, so the check covers the database and not just the
  // provider's state.
  EXPECT_TRUE(blockingWait(data::AppPreferencesDao(*database).getPreferences()).skipExitConfirm);

  AnsweringDialog no(ui::ExitConfirmation::Answer{.yes = false, .dontAskAgain = true});
  std::vector<int> quits;
  frame::AppExit exit(desktop, database.get(), {}, [&](int code) { quits.push_back(code); });
  frame::AppExitAdapter exitAdapter(exit);
  ui::ExitConfirmation confirmation(preferences, no, exitAdapter);
  EXPECT_FALSE(blockingWait(confirmation.confirm(1280))) << "a wide window always asks";
  EXPECT_EQ(no.asked, 1);
  // This dialog would say no, so a true result can only come from the stored skip.
  EXPECT_TRUE(blockingWait(confirmation.confirm(600)));
  EXPECT_EQ(no.asked, 1) << "the narrow window honours the stored skip";
  EXPECT_TRUE(quits.empty());
}

}  // namespace

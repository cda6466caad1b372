/*
 * Drives the parental settings page by key presses and compares what it shows with what is stored.
 * The container holds the signed-in session and the parental state, the scene draws the page on
 * it, and the presenter opens PIN dialogs over the scene. Tests that need a PIN store it before
 * showing the page, then send keys and wait until the dialog is closed and the model idle. Results
 * are read from the model, the snack messages and the database, so a change that is shown but not
 * saved fails.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "data/local/parental_settings_dao.h"
#include "frame/common/service_scope.h"
#include "frame/parental/parental_providers.h"
#include "settings/parental_settings_view_model.h"
#include "support/quick/qml_test_util.h"
#include "ui/controls/qml_pin_entry_presenter.h"
#include "ui/controls/snack_messages.h"

// The parental settings page on an offscreen window, signed in to the loopback panel over a
// temporary database, driven by keys; the PIN dialogs are the real ones.
namespace {

using namespace tarvio;
using data::PinTimeout;
using frame::test::FrameFixture;
using support::blockingWait;

// The services arrive as an initial property of the root and reach the page through its binding.
// The object name is how the fixture finds the page.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0
Item {
  id: root
  property ServiceScope services
  AppPaletteScope.themeId: "dark_premium"
  ParentalSettingsScreen { objectName: "page"; anchors.fill: parent; services: root.services }
}
)";

class ParentalSettingsScreenTest : public ::testing::Test, public FrameFixture {
 protected:
  // Snack messages go to a list instead of the screen. The callback holds the fixture's pointer,
  // which is why TearDown has to replace it. The account id is taken after the login because the
  // PIN and settings are stored per account.
  void SetUp() override {
    ui::SnackMessages::setPresenter(
        [this](const QString& text, std::chrono::milliseconds) { snacks.push_back(text); });
    container = makeContainer();
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    accountId = container->read(frame::authProvider).session->account.id;
  }
  // Releases in the reverse order of building: the presenter hangs on the scene's root, the scene
  // uses the scope, and the scope refers to the container.
  void TearDown() override {
    presenter.reset();
    scene.reset();
    scope.reset();
    ui::SnackMessages::setPresenter({});
    container.reset();
  }
  // Writes the PIN straight to the database, past the providers, so the configuration must be
  // loaded again before the container knows of it.
  void storePin(const std::string& pin) {
    blockingWait(data::ParentalSettingsDao(*database).setPin(accountId, pin));
    blockingWait(container->notifier(frame::parentalConfigProvider).load());
  }
  void show() {
    scope = std::make_unique<frame::ServiceScope>(*container);
    scene = std::make_unique<tarvio::test::QmlScene>(kScene, 1280, 800,
                                                     frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
    // Needs the scene's root, so it can be made only after the scene has loaded.
    presenter = std::make_unique<ui::QmlPinEntryPresenter>(scene->root());
    page = scene->root()->findChild<QQuickItem*>("page");
    ASSERT_TRUE(page);
    model = page->property("model").value<settings::ParentalSettingsViewModel*>();
    ASSERT_TRUE(model);
    // Waits for the focus as well as the loading, since a key pressed before a row has the focus
    // would be lost.
    ASSERT_TRUE(waitFor([&] { return !model->loading() && !focused().isEmpty(); }));
  }
  QString focused() const { return tarvio::test::activeFocusName(scene->window()); }
  void press(int key) { tarvio::test::pressKey(scene->window(), key); }
  QQuickItem* row(const char* name) const {
    const auto found = tarvio::test::visualItemsNamed(page, QString::fromLatin1(name));
    return found.isEmpty() ? nullptr : found.first();
  }
  QString dialogTitle() const {
    QObject* dialog = presenter->openDialog();
    return dialog ? dialog->property("title").toString() : QString();
  }
  // Waits for the dialog, checks its title, then types the digits (a second time for the
  // confirmation step).
  void enter(const QString& title, const QString& digits, bool twice = false) {
    // Two dialogs can follow each other directly; checking the title as well as the open state
    // keeps the digits for the new PIN from going into the dialog for the current one.
    ASSERT_TRUE(waitFor([&] { return presenter->isOpen() && dialogTitle() == title; }))
        << "no dialog " << title.toStdString() << ", open: " << dialogTitle().toStdString();
    ASSERT_TRUE(waitFor([&] { return focused().startsWith(QStringLiteral("pinKey")); }));
    for (int round = 0; round < (twice ? 2 : 1); ++round) {
      // Qt numbers the digit keys in sequence, so '7' becomes Key_0 + 7, which is Key_7. No
      // confirming key is sent: the entry moves on by itself after the last digit.
      for (const QChar d : digits) press(Qt::Key_0 + d.digitValue());
    }
  }
  // A closed dialog is not enough, as the model may still be storing the result; checking then
  // could read the old state.
  bool settled() {
    return waitFor([&] { return !presenter->isOpen() && !model->busy(); });
  }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  std::unique_ptr<ui::QmlPinEntryPresenter> presenter;
  QQuickItem* page = nullptr;
  settings::ParentalSettingsViewModel* model = nullptr;
  std::int64_t accountId = 0;
  std::vector<QString> snacks;
};

TEST_F(ParentalSettingsScreenTest, SettingThePinThenWalkingTheRows) {
  show();
  EXPECT_EQ(focused(), QStringLiteral("navRow")) << "the PIN row takes the focus without a PIN";
  EXPECT_EQ(model->pinRowTitle(), QStringLiteral("Setează PIN"));
  EXPECT_EQ(model->lockSubtitle(), QStringLiteral("Setați PIN mai întâi"));
  EXPECT_FALSE(row("lockSwitch")->isEnabled());
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), QStringLiteral("navRow")) << "the disabled switch takes no focus";

  press(Qt::Key_Return);
  enter(QStringLiteral("Setare PIN"), QStringLiteral("1234"), true);
  ASSERT_TRUE(settled());
  EXPECT_EQ(snacks, std::vector<QString>{QStringLiteral("PIN setat")});
  EXPECT_EQ(model->pinRowTitle(), QStringLiteral("Schimbă PIN"));
  EXPECT_EQ(model->lockSubtitle(), QStringLiteral("Lock inactiv"));
  EXPECT_TRUE(row("lockSwitch")->isEnabled());
  EXPECT_TRUE(blockingWait(data::ParentalSettingsDao(*database).verifyPin(accountId, "1234")));
  EXPECT_EQ(focused(), QStringLiteral("navRow"));

  // The rows in the order Down visits them from the PIN row.
  const std::vector<QString> below = {"mode_hide",        "mode_pin",          "timeout_always",
                                      "timeout_minutes5", "timeout_minutes15", "timeout_minutes60",
                                      "settingsPinSwitch"};
  for (const QString& name : below) {
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), name);
  }
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("settingsPinSwitch")) << "the last row keeps the focus";
  // Eight presses are exactly the way up: six from the last row to the first of the list above,
  // one to the PIN row and one to the lock switch, which was skipped while disabled.
  for (int i = 0; i < 8; ++i) press(Qt::Key_Up);
  EXPECT_EQ(focused(), QStringLiteral("lockSwitch")) << "the switch is usable once a PIN exists";
  press(Qt::Key_Return);
  ASSERT_TRUE(settled());
  EXPECT_EQ(model->lockSubtitle(), QStringLiteral("Lock activ"));
}

TEST_F(ParentalSettingsScreenTest, ChoosingATimeOutStoresItAndLocksTheSession) {
  storePin("1234");
  blockingWait(container->notifier(frame::parentalConfigProvider).setEnabled(true));
  data::ParentalConfig timed;
  // The session is unlocked with a time-out of an hour so that it differs from a default one. The
  // assertion below secures this; otherwise the final comparison would pass without anything
  // having been locked.
  timed.pinTimeout = PinTimeout::minutes60;
  container->notifier(frame::parentalSessionProvider).unlock(timed);
  ASSERT_NE(container->read(frame::parentalSessionProvider), frame::ParentalSession{});
  show();
  EXPECT_EQ(focused(), QStringLiteral("lockSwitch")) << "with a PIN the lock switch has the focus";
  // Also stops at the last row, which keeps the focus on Down; without that a missing row would
  // make the loop endless.
  while (focused() != QStringLiteral("timeout_minutes15") && focused() != "settingsPinSwitch") {
    press(Qt::Key_Down);
  }
  press(Qt::Key_Return);
  ASSERT_TRUE(settled());
  EXPECT_EQ(model->pinTimeout(), QStringLiteral("minutes15"));
  // Reads the stored configuration too, since the model alone could show a choice that was never
  // saved.
  EXPECT_EQ(blockingWait(data::ParentalSettingsDao(*database).getConfig(accountId)).pinTimeout,
            PinTimeout::minutes15);
  EXPECT_EQ(container->read(frame::parentalSessionProvider), frame::ParentalSession{});
  ASSERT_TRUE(row("timeout_minutes15"));
  EXPECT_TRUE(row("timeout_minutes15")->property("selected").toBool());
}

TEST_F(ParentalSettingsScreenTest, AWrongOldPinIsToldOnlyAfterBothDialogs) {
  storePin("1234");
  show();
  press(Qt::Key_Down);
  ASSERT_EQ(focused(), QStringLiteral("navRow"));
  press(Qt::Key_Return);
  // The wrong PIN raises no message at this point: the dialog for the new PIN still opens, and the
  // single message comes after both. The stored PIN stays 1234.
  enter(QStringLiteral("PIN curent"), QStringLiteral("9999"));
  enter(QStringLiteral("PIN nou"), QStringLiteral("5555"), true);
  ASSERT_TRUE(settled());
  EXPECT_EQ(snacks, std::vector<QString>{QStringLiteral("PIN curent incorect")});
  EXPECT_TRUE(blockingWait(data::ParentalSettingsDao(*database).verifyPin(accountId, "1234")));

  // Cleared so that the next comparison sees the second attempt's message alone. Return is pressed
  // without moving first, so the focus must have come back to the PIN row.
  snacks.clear();
  press(Qt::Key_Return);
  enter(QStringLiteral("PIN curent"), QStringLiteral("1234"));
  enter(QStringLiteral("PIN nou"), QStringLiteral("5555"), true);
  ASSERT_TRUE(settled());
  EXPECT_EQ(snacks, std::vector<QString>{QStringLiteral("PIN schimbat")});
  EXPECT_TRUE(blockingWait(data::ParentalSettingsDao(*database).verifyPin(accountId, "5555")));
}

TEST_F(ParentalSettingsScreenTest, LeavingMidChangeShowsNothingAndBackCloses) {
  storePin("1234");
  show();
  int closed = 0;
  QObject::connect(model, &settings::ParentalSettingsViewModel::closed, [&] { ++closed; });
  press(Qt::Key_Down);
  press(Qt::Key_Return);
  enter(QStringLiteral("PIN curent"), QStringLiteral("1234"));
  // Makes sure the second dialog is open, so that the close falls in the middle of the change and
  // not before it.
  ASSERT_TRUE(waitFor([&] { return dialogTitle() == QStringLiteral("PIN nou"); }));
  model->close();  // the page goes while its dialog is open
  // The dialog belongs to the presenter and outlives the page's close, so the entry can be
  // finished. Its result must be dropped: no message, and 1234 remains the PIN.
  enter(QStringLiteral("PIN nou"), QStringLiteral("5555"), true);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(snacks.empty());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(blockingWait(data::ParentalSettingsDao(*database).verifyPin(accountId, "1234")));
}

TEST_F(ParentalSettingsScreenTest, BackClosesThePage) {
  show();
  int closed = 0;
  QObject::connect(model, &settings::ParentalSettingsViewModel::closed, [&] { ++closed; });
  press(Qt::Key_Escape);
  EXPECT_EQ(closed, 1);
}

}  // namespace

/*
 * Runs the adult, adult-category and settings gates from the call to the answer: a gate reads the
 * account's parental settings, looks at the unlock session and, where needed, opens the PIN
 * dialog, in which the test presses keys. configure() stores and reloads the settings, and run()
 * turns one gate call into an Outcome. Tests advance a manual clock, so unlocks and waits end at
 * exact moments; snack messages and the "Parental" log are captured for comparison. A second
 * fixture puts a database with a delayed or failing first open behind the same gates.
 */
#include "frame/parental/request_adult_access.h"

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "data/local/parental_settings_dao.h"
#include "frame/common/state_error.h"
#include "frame/parental/parental_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/log_capture.h"
#include "support/quick/qml_test_util.h"
#include "support/sqlite/statement.h"
#include "support/time/clock.h"
#include "ui/controls/qml_pin_entry_presenter.h"
#include "ui/controls/snack_messages.h"

// The three parental gates over the real settings store, unlock session and PIN dialog (on an
// offscreen window, driven by digit keys), with a pinned clock.
namespace {

using namespace tarvio;
using namespace std::chrono_literals;
using data::AdultContentMode;
using data::PinTimeout;
using frame::test::FrameFixture;
using support::blockingWait;

// The item named "screen" takes the focus at the start, and run() waits for the focus to come back
// to it after each gate.
constexpr char kWindow[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  AppPaletteScope.themeId: "dark_premium"
  TvFocusable { objectName: "screen"; width: 200; height: 100; autofocus: true }
}
)";
constexpr std::int64_t kMinute = 60'000;
const QString kHidden = QStringLiteral("Conținut adult ascuns (Parental Lock activ)");
const QString kWrong = QStringLiteral("PIN incorect");

// Runs a gate's task and leaves the result in shared storage, so the test can keep the event loop
// turning and press keys while the gate waits. The pointers are taken by value: the coroutine
// keeps its own copies and can outlive the caller's.
QCoro::Task<void> into(QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> out,
                       std::shared_ptr<std::exception_ptr> error) {
  try {
    out->emplace(co_await std::move(task));
  } catch (...) {
    *error = std::current_exception();
    // A failed task counts as answered too, with false, or a wait for has_value() would run out.
    // The error is stored first, so whoever sees the answer can also read the error.
    out->emplace(false);
  }
}

// What one gate did: its answer, whether it showed the PIN dialog and what that dialog said.
struct Outcome {
  bool answer = false;
  bool asked = false;
  QString title;
  // Null unless the gate threw. The answer is false then, as for a refusal, so this field tells
  // the two apart.
  std::exception_ptr error;
};

class ParentalGatesTest : public ::testing::Test, public FrameFixture {
 protected:
  // The PIN presenter needs the scene's root, so the scene comes first. extra() is virtual and is
  // called from here rather than from a constructor, so a derived fixture's version runs with its
  // members ready.
  void SetUp() override {
    ui::SnackMessages::setPresenter([this](const QString& text, std::chrono::milliseconds shown) {
      snacks.push_back(text);
      // Checked for each message in each test of this fixture.
      EXPECT_EQ(shown, 4s);
    });
    scene = std::make_unique<tarvio::test::QmlScene>(kWindow, 800, 600);
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    presenter = std::make_unique<ui::QmlPinEntryPresenter>(scene->root());
    container = std::make_unique<support::state::ProviderContainer>(overrides(extra()));
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    accountId = container->read(frame::authProvider).session->account.id;
  }
  void TearDown() override {
    // The presenter callback captures the fixture, so it is taken out before anything is
    // destroyed. The PIN presenter then goes before the scene whose root it was given.
    ui::SnackMessages::setPresenter({});
    presenter.reset();
    container.reset();
    scene.reset();
  }
  // A derived fixture replaces this list as a whole, so it has to name the clock again.
  virtual std::vector<support::state::ProviderOverride> extra() {
    return {frame::clockProvider.overrideWithValue(&clock)};
  }

  // Stores the account's settings (and PIN) as another writer would, then reloads them.
  void configure(data::ParentalConfig config, std::optional<std::string> pin = "1234") {
    // This DAO writes past the container, whose loaded settings are stale until load() has run.
    // Without the reload the gates would answer on the settings of the step before.
    data::ParentalSettingsDao dao(*database);
    blockingWait(dao.saveConfig(accountId, config));
    // A nullopt skips the PIN write. The default argument stores "1234", which the tests type as
    // the right PIN.
    if (pin) blockingWait(dao.setPin(accountId, *pin));
    blockingWait(container->notifier(frame::parentalConfigProvider).load());
  }
  static data::ParentalConfig on(AdultContentMode mode, PinTimeout timeout) {
    return {.enabled = true, .adultMode = mode, .pinTimeout = timeout};
  }

  // Runs the gate; when it opens the PIN dialog, types `keys` into it (Escape when none).
  Outcome run(QCoro::Task<bool> task, std::optional<QString> keys = std::nullopt) {
    auto out = std::make_shared<std::optional<bool>>();
    auto error = std::make_shared<std::exception_ptr>();
    // Started without being awaited: the task runs up to the first point where the gate has to
    // wait, and the waitFor calls below drive the rest.
    into(std::move(task), out, error);
    Outcome outcome;
    // Ends either way: a gate that needs no PIN delivers its answer, and one that asks opens the
    // dialog and holds the answer back.
    EXPECT_TRUE(waitFor([&] { return out->has_value() || presenter->isOpen(); }));
    if (presenter->isOpen()) {
      outcome.asked = true;
      // Digits pressed before the focus has reached the PIN keys would go to something else.
      EXPECT_TRUE(waitFor([&] { return focused().startsWith(QStringLiteral("pinKey")); }));
      outcome.title = dialogTitle();
      if (keys) {
        // Adds the digit to Qt::Key_0, so "1234" becomes Key_1 to Key_4. A character that is no
        // digit has the value -1 and would press a different key. No confirming key follows: the
        // last digit brings the answer.
        for (const QChar digit : *keys) press(Qt::Key_0 + digit.digitValue());
      } else {
        press(Qt::Key_Escape);
      }
    }
    EXPECT_TRUE(waitFor([&] { return out->has_value(); }));
    outcome.answer = out->value_or(false);
    outcome.error = *error;
    EXPECT_TRUE(waitFor([&] { return focused() == QStringLiteral("screen"); }))
        << "the focus goes back to the screen, not " << focused().toStdString();
    return outcome;
  }
  // Marks the item itself as adult and gives no category name, so the answer depends on the
  // settings and the session. The label is what turns up as the context in the log.
  Outcome adult(const std::string& label, std::optional<QString> keys = std::nullopt,
                frame::GateCaller caller = {}) {
    return run(frame::requestAdultAccess(*container, label, true, std::nullopt, caller), keys);
  }
  Outcome settingsGate(std::optional<QString> keys = std::nullopt) {
    return run(frame::requestSettingsPin(*container), keys);
  }

  QString focused() const { return tarvio::test::activeFocusName(scene->window()); }
  void press(int key) { tarvio::test::pressKey(scene->window(), key); }
  QString dialogTitle() const {
    QObject* dialog = presenter->openDialog();
    return dialog ? dialog->property("title").toString() : QString();
  }
  // Returned by value, so a test can keep the session from before a gate and compare it with the
  // one after.
  frame::ParentalSession session() const { return container->read(frame::parentalSessionProvider); }

  // Stands still until a test calls advance(), which takes milliseconds.
  support::ManualClock clock{1'800'000'000'000};
  std::unique_ptr<tarvio::test::QmlScene> scene;
  std::unique_ptr<ui::QmlPinEntryPresenter> presenter;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::int64_t accountId = 0;
  std::vector<QString> snacks;
};

TEST_F(ParentalGatesTest, TimedUnlockLastsTheTimeOutExactly) {
  configure(on(AdultContentMode::pin, PinTimeout::minutes5));
  const Outcome first = adult("live:1", QStringLiteral("1234"));
  EXPECT_TRUE(first.asked);
  EXPECT_EQ(first.title, QStringLiteral("Conținut adult"));
  EXPECT_TRUE(first.answer);
  // One second short of the limit: 5 × 60,000 − 1,000 = 299,000 ms after the PIN. The access made
  // at this moment must not prolong the unlock, as the next step shows.
  clock.advance(5 * kMinute - 1000);
  const Outcome within = adult("live:2");
  EXPECT_FALSE(within.asked);
  EXPECT_TRUE(within.answer);
  // Now exactly 300,000 ms have passed and the dialog comes back, so the limit itself is already
  // outside the unlock. No keys are given, so run() closes the dialog with Escape and the answer
  // is false.
  clock.advance(1000);
  const Outcome after = adult("live:3");
  EXPECT_TRUE(after.asked);
  EXPECT_FALSE(after.answer);
  EXPECT_TRUE(snacks.empty()) << "a closed dialog says nothing";
}

TEST_F(ParentalGatesTest, AlwaysGivesOneFurtherAccessOnly) {
  configure(on(AdultContentMode::pin, PinTimeout::always));
  tarvio::test::LogCapture log("Parental");
  // The PIN lets live:1 through and leaves one unlock behind. live:2 uses it up without a dialog,
  // so live:3 is asked again.
  const Outcome first = adult("live:1", QStringLiteral("1234"));
  EXPECT_TRUE(first.asked && first.answer);
  const Outcome second = adult("live:2");
  EXPECT_FALSE(second.asked);
  EXPECT_TRUE(second.answer);
  const Outcome third = adult("live:3");
  EXPECT_TRUE(third.asked);
  EXPECT_FALSE(third.answer);
  // Three gates give two lines: neither using up the unlock nor closing the dialog logs anything.
  // The "always" time-out is logged as 0 minutes.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"pin_success context=live:1", "session_unlocked minutes=0"}));
}

TEST_F(ParentalGatesTest, AnAdultCategoryUnlocksItsFirstChannelOnly) {
  configure(on(AdultContentMode::pin, PinTimeout::always));
  const std::string name = "Adult XXX";
  const Outcome category =
      run(frame::requestAdultCategoryAccess(*container, name), QStringLiteral("1234"));
  EXPECT_TRUE(category.asked && category.answer);
  // The channel is not marked adult itself; its category name is what restricts it. It uses up the
  // unlock that the category's PIN left, which is why the next channel has to ask.
  const Outcome firstChannel = run(frame::requestAdultAccess(*container, "live:10", false, name));
  EXPECT_FALSE(firstChannel.asked);
  EXPECT_TRUE(firstChannel.answer);
  const Outcome secondChannel = run(frame::requestAdultAccess(*container, "live:11", false, name));
  EXPECT_TRUE(secondChannel.asked);
  EXPECT_FALSE(secondChannel.answer);
}

TEST_F(ParentalGatesTest, WhatPassesWithoutAsking) {
  struct Case {
    const char* name;
    data::ParentalConfig config;
    bool answer;
    std::vector<QString> snacks;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"control off lets adult items through unlogged", {}, true, {}, {}},
      {"hide mode never asks, even with a PIN",
       on(AdultContentMode::hide, PinTimeout::minutes60),
       false,
       {kHidden},
       {"content_blocked context=vod:7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    configure(c.config);
    // Cleared for each case, so a message from the case before does not count.
    snacks.clear();
    // The capture starts after configure(), which keeps lines from loading the settings out of the
    // comparison.
    tarvio::test::LogCapture log("Parental");
    const Outcome outcome = adult("vod:7");
    EXPECT_FALSE(outcome.asked);
    EXPECT_EQ(outcome.answer, c.answer);
    EXPECT_EQ(snacks, c.snacks);
    EXPECT_EQ(log.lines(), c.log);
  }
  // Not restricted: passes before the settings are even looked at.
  EXPECT_TRUE(run(frame::requestAdultAccess(*container, "live:1", false, "Sport")).answer);
}

TEST_F(ParentalGatesTest, WrongPinOrCancelLeavesTheSessionAsItWas) {
  configure(on(AdultContentMode::pin, PinTimeout::minutes15));
  // Taken while still locked: neither a closed dialog nor a wrong PIN may change it.
  const frame::ParentalSession before = session();
  tarvio::test::LogCapture log("Parental");
  const Outcome cancelled = adult("live:1");
  EXPECT_TRUE(cancelled.asked);
  EXPECT_FALSE(cancelled.answer);
  EXPECT_EQ(session(), before);
  EXPECT_TRUE(log.lines().empty());
  const Outcome wrong = adult("live:1", QStringLiteral("9999"));
  EXPECT_FALSE(wrong.answer);
  EXPECT_EQ(session(), before);
  EXPECT_EQ(snacks, std::vector<QString>{kWrong});
  // One wrong PIN gives two lines, first the mismatch and then one with the gate's label as the
  // reason. The closed dialog before it added none.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"pin_failed reason=verify_mismatch",
                                                   "pin_failed reason=live:1"}));
}

TEST_F(ParentalGatesTest, SettingsGateAsksOnlyWithControlOnAPinAndTheSwitch) {
  struct Case {
    const char* name;
    data::ParentalConfig config;
    std::optional<std::string> pin;
    bool asks;
  };
  // Control is on, the mode is pin and a PIN gets stored, so the switch alone is what lets this
  // case through without asking.
  data::ParentalConfig noSwitch = on(AdultContentMode::pin, PinTimeout::always);
  noSwitch.requirePinForSettings = false;
  const std::vector<Case> cases = {
      {"control off", {}, "1234", false},
      {"settings PIN not required", noSwitch, "1234", false},
      {"no PIN stored", on(AdultContentMode::pin, PinTimeout::always), std::nullopt, false},
      {"hide mode asks", on(AdultContentMode::hide, PinTimeout::always), "1234", true},
      {"PIN mode asks", on(AdultContentMode::pin, PinTimeout::always), "1234", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh account row each time, so "no PIN stored" really has none.
    blockingWait(data::ParentalSettingsDao(*database).saveConfig(accountId, {}));
    configure(c.config, c.pin);
    // No keys are given, so a dialog is closed with Escape. A gate that asks therefore answers
    // false and one that does not ask answers true, hence !c.asks below.
    const Outcome cancelled = settingsGate();
    EXPECT_EQ(cancelled.asked, c.asks);
    EXPECT_EQ(cancelled.answer, !c.asks);
    if (!c.asks) continue;
    EXPECT_EQ(cancelled.title, QStringLiteral("Setări Parental Lock"));
    tarvio::test::LogCapture log("Parental");
    EXPECT_TRUE(settingsGate(QStringLiteral("1234")).answer);
    // Unlike the adult gate, the settings gate logs no pin_success line, just the unlock.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"session_unlocked minutes=0"});
    // The one-shot unlock lets the next gate through, adult or settings.
    EXPECT_FALSE(settingsGate().asked);
    snacks.clear();
    // The call before used up the one-shot unlock, so this one asks again and refuses the wrong
    // PIN with a message.
    EXPECT_FALSE(settingsGate(QStringLiteral("0000")).answer);
    EXPECT_EQ(snacks, std::vector<QString>{kWrong});
  }
}

TEST_F(ParentalGatesTest, DisablingLogsTheChangeTheLockAndTheEvent) {
  configure(on(AdultContentMode::pin, PinTimeout::minutes15));
  // Unlocks first, so that turning control off has a session to end; otherwise session_expired
  // would have no cause.
  ASSERT_TRUE(adult("live:1", QStringLiteral("1234")).answer);
  tarvio::test::LogCapture log("Parental");
  blockingWait(container->notifier(frame::parentalConfigProvider).setEnabled(false));
  // The order is part of the check: the changed settings, the end of the session, then the event.
  // Mode and time-out stay as stored; switching off changes the enabled flag alone.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"config_updated mode=pin timeout=minutes15",
                                                   "session_expired", "lock_disabled"}));
  EXPECT_EQ(session(), frame::ParentalSession{});
  EXPECT_FALSE(container->read(frame::parentalConfigProvider).config.enabled);
}

TEST_F(ParentalGatesTest, EnablingWithoutAPinFailsAndStoresNothing) {
  configure({}, std::nullopt);
  auto& notifier = container->notifier(frame::parentalConfigProvider);
  try {
    blockingWait(notifier.setEnabled(true));
    // Reached when setEnabled returns normally. An exception of another type is not caught here
    // and fails the test too.
    ADD_FAILURE() << "enabling without a PIN went through";
  } catch (const frame::StateError& e) {
    EXPECT_STREQ(e.what(), "Setați un PIN înainte de activare");
  }
  // Asks the table through a separate DAO, not the notifier's state, so a value written before the
  // exception would show.
  EXPECT_EQ(blockingWait(data::ParentalSettingsDao(*database).getConfig(accountId)),
            data::ParentalConfig{});
}

TEST_F(ParentalGatesTest, FiveWrongPinsCloseTheDialogsForAGrowingWhile) {
  configure(on(AdultContentMode::pin, PinTimeout::always));
  // Each round opens the dialog and types a wrong PIN; the fifth one starts the first wait, of 30
  // s.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(adult("live:1", QStringLiteral("0000")).answer);
  snacks.clear();
  const Outcome closed = adult("live:1");
  EXPECT_FALSE(closed.asked);
  EXPECT_FALSE(closed.answer);
  EXPECT_EQ(snacks, std::vector<QString>{
                        QStringLiteral("Prea multe încercări greșite. Reîncercați peste 30 s.")});
  // The settings gate and the change of PIN count the same wrong PINs.
  EXPECT_FALSE(settingsGate().asked);
  // After exactly 30 s the wait is over, so changePin gets to check its old PIN. That is the sixth
  // wrong one in a row, and the next wait is 60 s.
  clock.advance(30'000);
  EXPECT_FALSE(
      blockingWait(container->notifier(frame::parentalConfigProvider).changePin("0000", "5555")));
  snacks.clear();
  EXPECT_FALSE(adult("live:1").asked);
  EXPECT_EQ(snacks, std::vector<QString>{
                        QStringLiteral("Prea multe încercări greșite. Reîncercați peste 60 s.")});
  clock.advance(60'000);
  EXPECT_TRUE(adult("live:1", QStringLiteral("1234")).answer);
  EXPECT_TRUE(adult("live:2").answer);  // uses up the one-shot unlock
  // A right PIN starts the count over: one wrong PIN closes nothing.
  EXPECT_FALSE(adult("live:1", QStringLiteral("0000")).answer);
  EXPECT_TRUE(adult("live:1").asked);
}

TEST_F(ParentalGatesTest, TheLongestWaitIsTenMinutes) {
  // A guard of its own, separate from the container's. The clock is not moved, so remainingMs()
  // gives the full wait and nothing has run off it.
  frame::ParentalPinGuard guard(clock);
  // The test above sees waits of 30 s and then 60 s after the fifth and sixth failure; by the
  // twentieth the growth has to have stopped at the limit.
  for (int i = 0; i < 20; ++i) guard.failed();
  EXPECT_EQ(guard.remainingMs(), frame::ParentalPinGuard::kLongestWaitMs);
  guard.succeeded();
  EXPECT_EQ(guard.remainingMs(), 0);
}

TEST_F(ParentalGatesTest, AnotherAccountStartsLocked) {
  panel.addAccount({.username = "second", .password = "pw2"});
  configure(on(AdultContentMode::pin, PinTimeout::minutes60));
  ASSERT_TRUE(adult("live:1", QStringLiteral("1234")).answer);
  // Makes sure there is an unlock to lose. Without it the comparison after the switch would pass
  // for no reason.
  ASSERT_NE(session(), frame::ParentalSession{});
  // Started after the PIN was typed, so the lines of the unlock are left out and session_expired
  // belongs to the switch.
  tarvio::test::LogCapture log("Parental");
  ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                               .loginFromResolvedCredentials(credentialsOf("second", "pw2"))));
  const auto second = container->read(frame::authProvider).session->account.id;
  ASSERT_NE(second, accountId);
  EXPECT_EQ(session(), frame::ParentalSession{});
  EXPECT_EQ(log.lines(), std::vector<std::string>{"session_expired"});
  // The second account has no settings of its own: control off there.
  EXPECT_TRUE(waitFor([&] { return !container->read(frame::parentalConfigProvider).isLoading; }));
  // A running load shows its defaults, which have control off as well, so this read means
  // something after the wait above and not before it.
  EXPECT_FALSE(container->read(frame::parentalConfigProvider).config.enabled);
}

TEST_F(ParentalGatesTest, AGoneCallerGetsNoDialogAndNoMessage) {
  // The two modes cover both things that must not happen: with a living caller, pin mode would
  // open the dialog and hide mode would show a message.
  for (const auto mode : {AdultContentMode::pin, AdultContentMode::hide}) {
    SCOPED_TRACE(data::toStored(mode).data());
    configure(on(mode, PinTimeout::always));
    snacks.clear();
    auto* screen = new QObject;
    frame::GateCaller caller(screen);
    // Deleted after the caller was made from it and before the gate runs, as when a screen closes
    // in between.
    delete screen;
    const Outcome outcome = adult("live:1", std::nullopt, caller);
    EXPECT_FALSE(outcome.asked);
    EXPECT_FALSE(outcome.answer);
    EXPECT_TRUE(snacks.empty());
  }
}

TEST_F(ParentalGatesTest, BadStoredRowsAndDatabaseErrors) {
  configure(on(AdultContentMode::pin, PinTimeout::minutes15));
  // Plain SQL puts the row into states that the typed settings of this test have no value for: a
  // time-out of 7 minutes, no salt, then no table. Each step builds on the one before, so their
  // order counts.
  auto db = blockingWait(database->database());
  // A time-out no member stands for reads as "always".
  db->execute("UPDATE parental_settings SET pin_timeout_minutes = 7");
  blockingWait(container->notifier(frame::parentalConfigProvider).load());
  EXPECT_EQ(container->read(frame::parentalConfigProvider).config.pinTimeout, PinTimeout::always);
  // No salt: the right PIN no longer verifies.
  db->execute("UPDATE parental_settings SET pin_salt = NULL");
  // There is no load() after the change, so this refusal shows that the check takes the salt from
  // the table and not from the loaded settings.
  EXPECT_FALSE(adult("live:1", QStringLiteral("1234")).answer);
  // A database error during the check reaches the caller: no message, no unlock.
  db->execute("DROP TABLE parental_settings");
  snacks.clear();
  // The gate still asks, because the loaded settings say so; the missing table is met when the PIN
  // is checked.
  const Outcome failed = adult("live:1", QStringLiteral("1234"));
  EXPECT_TRUE(failed.asked);
  EXPECT_FALSE(failed.answer);
  EXPECT_TRUE(failed.error) << "the error reaches the caller";
  EXPECT_TRUE(snacks.empty());
  EXPECT_EQ(session(), frame::ParentalSession{});
}

TEST_F(ParentalGatesTest, ADialogWhoseWindowGoesAnswersFalse) {
  configure(on(AdultContentMode::pin, PinTimeout::always));
  auto out = std::make_shared<std::optional<bool>>();
  auto error = std::make_shared<std::exception_ptr>();
  // Calls into() directly, because run() would press keys and then wait for the focus to return to
  // a window that is gone by then.
  into(frame::requestAdultAccess(*container, "live:1", true), out, error);
  ASSERT_TRUE(waitFor([&] { return presenter->isOpen(); }));
  // Destroys the window under the open dialog. The gate still has to get an answer, or its
  // coroutine would wait on.
  scene.reset();
  ASSERT_TRUE(waitFor([&] { return out->has_value(); }));
  EXPECT_FALSE(out->value());
  EXPECT_EQ(session(), frame::ParentalSession{});
}

// The gates over settings that load slowly, or fail to: another database owner whose first open
// waits for the test (or fails) in its schema step.
class SlowParentalSettingsTest : public ParentalGatesTest {
 protected:
  std::vector<support::state::ProviderOverride> extra() override {
    slow->setStepHook([this](int) {
      // Holds the opening thread until release(). If nobody calls it, the wait ends after 10 s and
      // the hook returns without failing.
      if (released.wait_for(10s) != std::future_status::ready) return;
      if (failOpen) throw std::runtime_error("no settings today");
    });
    // The factory captures this copy of the pointer and not the fixture, so it keeps the helper
    // alive for as long as the container holds the factory.
    auto helper = slow;
    return {frame::clockProvider.overrideWithValue(&clock),
            frame::parentalLoadWaitProvider.overrideWithValue(wait),
            frame::parentalSettingsDaoProvider.overrideWith([helper](support::state::Ref&) {
              return std::make_shared<data::ParentalSettingsDao>(*helper);
            })};
  }
  void TearDown() override {
    // A test may end with the open still held, so it is let go before the wait for the load; the
    // other way round the wait could run out.
    release();
    // The worker's open ends before the helper goes.
    waitFor([&] { return !container->read(frame::parentalConfigProvider).isLoading; });
    ParentalGatesTest::TearDown();
  }
  void release() {
    // Called by some tests and again by TearDown, and a second set_value on the same promise would
    // throw.
    if (!releasedOnce) gate.set_value();
    releasedOnce = true;
  }

  // Declared before the helper that opens a database in it, so the directory is the last of the
  // two to go.
  QTemporaryDir slowDir;
  std::shared_ptr<data::DatabaseHelper> slow =
      std::make_shared<data::DatabaseHelper>(slowDir.path());
  std::promise<void> gate;
  // Takes its state from `gate`, so it has to be declared after it.
  std::shared_future<void> released = gate.get_future().share();
  bool releasedOnce = false;
  // Has to be set before release(): the hook reads it as soon as its wait ends, on the thread that
  // opens the database.
  bool failOpen = false;
  // extra() reads this during SetUp, so a derived fixture has to change it in its constructor; a
  // change in a test body comes too late.
  std::chrono::milliseconds wait{2000};
};

TEST_F(SlowParentalSettingsTest, AGateWaitsForTheLoad) {
  auto out = std::make_shared<std::optional<bool>>();
  auto error = std::make_shared<std::exception_ptr>();
  into(frame::requestAdultAccess(*container, "live:1", true), out, error);
  // 200 ms is well inside the 2 s wait, so the gate must have neither passed nor refused yet.
  spin(200);
  EXPECT_FALSE(out->has_value()) << "answered on the defaults of a running load";
  release();
  ASSERT_TRUE(waitFor([&] { return out->has_value(); }));
  EXPECT_TRUE(out->value()) << "the account has no settings: control is off";
}

TEST_F(SlowParentalSettingsTest, AFailedLoadRefuses) {
  failOpen = true;
  release();
  // After a failed load it is unknown whether control is on. Both gates have to answer false
  // rather than fall back to the defaults, under which they would pass.
  EXPECT_FALSE(run(frame::requestAdultAccess(*container, "live:1", true)).answer);
  EXPECT_FALSE(run(frame::requestSettingsPin(*container)).answer);
}

class SlowerThanTheWaitTest : public SlowParentalSettingsTest {
 protected:
  // The base members are already initialised when this body runs and SetUp comes later, so the 100
  // ms take the place of the 2 s in time.
  SlowerThanTheWaitTest() { wait = 100ms; }
};

TEST_F(SlowerThanTheWaitTest, ALoadPastTheWaitRefuses) {
  // Nothing releases the open in this test, so the gate's wait runs out after 100 ms and it
  // refuses.
  EXPECT_FALSE(run(frame::requestAdultAccess(*container, "live:1", true)).answer);
  // The gate gave up by itself: the load behind it is still running, and TearDown lets it finish.
  EXPECT_TRUE(container->read(frame::parentalConfigProvider).isLoading);
}

}  // namespace

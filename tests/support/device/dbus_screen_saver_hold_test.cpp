#include "support/device/dbus_screen_saver_hold.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/device/loopback_session_bus.h"

namespace tarvio::support::device {
namespace {

// Runs the event loop a while, so that a call nobody should make would have arrived.
void spin(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

const QString kInhibit = QStringLiteral("Inhibit");
const QString kUnInhibit = QStringLiteral("UnInhibit");

// A private bus of the test and the program's hold on it; `serve()` puts the recording
// inhibit service there.
class DbusScreenSaverHoldTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bus.started()); }
  std::vector<QString> methods() const {
    std::vector<QString> names;
    for (const auto& call : bus.service().calls) names.push_back(call.method);
    return names;
  }

  test::LoopbackSessionBus bus;
  std::unique_ptr<DbusScreenSaverHold> hold = std::make_unique<DbusScreenSaverHold>(
      bus.client(), QStringLiteral("Tarvio Pro"), QStringLiteral("Playing video"));
};

TEST_F(DbusScreenSaverHoldTest, InhibitsOnceWhileHeldAndGivesTheCookieBack) {
  ASSERT_TRUE(bus.serve());
  hold->hold(true);
  ASSERT_TRUE(bus.waitForCalls(1));
  const auto inhibit = bus.service().calls[0];
  EXPECT_EQ(inhibit.method, kInhibit);
  EXPECT_EQ(inhibit.application, QStringLiteral("Tarvio Pro"));
  EXPECT_EQ(inhibit.reason, QStringLiteral("Playing video"));
  spin(100);  // the answer comes back
  EXPECT_TRUE(hold->holding());
  hold->hold(true);  // held already: nothing more
  spin(200);
  EXPECT_EQ(bus.service().calls.size(), 1u);
  hold->hold(false);
  ASSERT_TRUE(bus.waitForCalls(2));
  EXPECT_EQ(bus.service().calls[1].method, kUnInhibit);
  EXPECT_EQ(bus.service().calls[1].cookie, inhibit.cookie);
  EXPECT_FALSE(hold->holding());

  hold->hold(true);  // held again, then the hold goes while it holds
  ASSERT_TRUE(bus.waitForCalls(3));
  spin(100);
  hold.reset();
  ASSERT_TRUE(bus.waitForCalls(4));
  EXPECT_EQ(methods(), (std::vector<QString>{kInhibit, kUnInhibit, kInhibit, kUnInhibit}));
  EXPECT_TRUE(bus.service().held().empty());
}

TEST_F(DbusScreenSaverHoldTest, AReleaseBeforeTheAnswerGivesTheCookieBackOnceItArrives) {
  ASSERT_TRUE(bus.serve());
  // No event loop turn in between: the Inhibit is still on its way.
  hold->hold(true);
  hold->hold(false);
  hold->hold(true);
  hold->hold(false);
  ASSERT_TRUE(bus.waitForCalls(2));
  spin(200);
  EXPECT_EQ(methods(), (std::vector<QString>{kInhibit, kUnInhibit}));
  EXPECT_TRUE(bus.service().held().empty());
  EXPECT_FALSE(hold->holding());
}

TEST_F(DbusScreenSaverHoldTest, ABusWithoutTheServiceHoldsNothingAndTheNextHoldAsksAgain) {
  hold->hold(true);
  spin(300);  // refused: the name has no owner
  EXPECT_FALSE(hold->holding());
  // The service comes; the next hold (the wake service asserts it every minute) reaches it.
  ASSERT_TRUE(bus.serve());
  hold->hold(true);
  ASSERT_TRUE(bus.waitForCalls(1));
  spin(100);
  EXPECT_TRUE(hold->holding());
  hold->hold(false);
  ASSERT_TRUE(bus.waitForCalls(2));
  EXPECT_TRUE(bus.service().held().empty());
}

TEST(DbusScreenSaverHold, NoBusHoldsNothing) {
  DbusScreenSaverHold hold(QDBusConnection(QStringLiteral("tarvio-test-no-such-bus")),
                           QStringLiteral("Tarvio Pro"), QStringLiteral("Playing video"));
  hold.hold(true);
  spin(50);
  EXPECT_FALSE(hold.holding());
  hold.hold(false);
}

}  // namespace
}  // namespace tarvio::support::device

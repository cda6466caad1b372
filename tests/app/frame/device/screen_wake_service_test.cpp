#include "frame/device/screen_wake_service.h"

#include <memory>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "playback/global_playback_gate.h"
#include "support/coro/blocking_wait.h"
#include "support/device/dbus_screen_saver_hold.h"
#include "support/device/loopback_session_bus.h"

namespace tarvio::frame {
namespace {

using support::blockingWait;

void spin(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The wake service over the desktop's inhibit service on a private bus: held off while a player
// plays or the wide shell browses, given back when neither does.
TEST(ScreenWakeServiceOverTheSessionBus, TheScreenSaverIsHeldOffWhileEitherRequestHolds) {
  test::LoopbackSessionBus bus;
  ASSERT_TRUE(bus.started());
  ASSERT_TRUE(bus.serve());
  auto& calls = bus.service().calls;
  ScreenWakeService wake;
  playback::GlobalPlaybackGate gate(&wake);
  wake.setHold(std::make_unique<support::device::DbusScreenSaverHold>(
      bus.client(), QStringLiteral("Tarvio Pro"), QStringLiteral("Playing video")));
  spin(100);
  EXPECT_TRUE(calls.empty());  // nothing asked for it yet

  blockingWait(gate.claim(playback::ActivePlayerKind::live, QString("News"), std::nullopt));
  ASSERT_TRUE(bus.waitForCalls(1));
  blockingWait(wake.setBrowseAwake(true));
  blockingWait(wake.reapply());  // the minute's re-assertion: held already
  blockingWait(gate.release(playback::ActivePlayerKind::live));
  spin(200);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(bus.service().held().size(), 1u);

  blockingWait(wake.setBrowseAwake(false));
  ASSERT_TRUE(bus.waitForCalls(2));
  EXPECT_EQ(calls[1].method, QStringLiteral("UnInhibit"));
  EXPECT_TRUE(bus.service().held().empty());

  // A hold replaced while it holds gives its cookie back.
  blockingWait(wake.setBrowseAwake(true));
  ASSERT_TRUE(bus.waitForCalls(3));
  spin(100);
  wake.setHold(nullptr);
  ASSERT_TRUE(bus.waitForCalls(4));
  EXPECT_TRUE(bus.service().held().empty());
  blockingWait(wake.setBrowseAwake(false));
}

}  // namespace
}  // namespace tarvio::frame

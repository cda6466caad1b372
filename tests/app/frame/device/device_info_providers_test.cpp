/*
 * Checks how device facts and the screen's wake state are derived. A given platform reading passes
 * through DeviceInfoService into its diagnostics, and from there into the flag providers, which a
 * reader sees as false while the diagnostics are pending or after they fail. The last two tests
 * drive ScreenWakeService, first by its own requests and then through a playback gate that points
 * to it.
 */
#include "frame/device/device_info_providers.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/device/android_tv_detector.h"
#include "frame/device/fire_tv_detector.h"
#include "frame/device/screen_wake_service.h"
#include "playback/global_playback_gate.h"
#include "support/coro/wakeup.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;
using support::blockingWait;
using support::device::DeviceInformation;

namespace {

// A platform answer given by the test, or a failure.
class GivenDeviceInformation final : public DeviceInformation {
 public:
  explicit GivenDeviceInformation(Reading reading, bool fails = false)
      : m_reading(std::move(reading)), m_fails(fails) {}
  Reading read() const override {
    // Thrown before the reading is looked at, so a failing service can be given an empty one.
    if (m_fails) throw std::runtime_error("no device information");
    return m_reading;
  }

 private:
  Reading m_reading;
  bool m_fails;
};

std::shared_ptr<DeviceInfoService> serviceOf(DeviceInformation::Reading reading,
                                             bool fails = false) {
  return std::make_shared<DeviceInfoService>(
      std::make_shared<GivenDeviceInformation>(std::move(reading), fails));
}

TEST(DeviceInfoService, DescribesTheComputerAsATvDevice) {
  const auto named = blockingWait(serviceOf({"studio", "23H2", "22631"})->collect());
  EXPECT_EQ(named.deviceName, "studio");
  EXPECT_EQ(named.deviceKind, "Windows TV");
  EXPECT_TRUE(named.isTvDevice);
  EXPECT_FALSE(named.isFireTv);
  // The version joins the second and third fields of the reading: "23H2" and "22631" give "23H2
  // (build 22631)".
  EXPECT_EQ(named.osVersion, "23H2 (build 22631)");
  EXPECT_FALSE(named.playbackUserAgent);
  EXPECT_NE(named.decoderLabel.find("libmpv"), std::string::npos);

  const auto unnamed =
      blockingWait(serviceOf({"", "23H2", "22631"})->collect({.playbackUserAgent = "UA"}));
  // An empty computer name falls back to a fixed one, and the user agent passed to collect() does
  // not show up in the result.
  EXPECT_EQ(unnamed.deviceName, "Windows PC");
  EXPECT_FALSE(unnamed.playbackUserAgent);

  // The real platform answers without failing.
  const auto here = blockingWait(DeviceInfoService(DeviceInformation::platform()).collect());
  // The values depend on the machine running the test, so only their shape is checked.
  EXPECT_FALSE(here.deviceName.empty());
  EXPECT_NE(here.osVersion.find(" (build "), std::string::npos);
}

TEST(DeviceDetectors, AnswerFalseWithoutError) {
  EXPECT_FALSE(blockingWait(FireTvDetector::isFireTv()));
  EXPECT_FALSE(blockingWait(AndroidTvDetector::isAndroidTv()));
}

class DeviceFlagsTest : public ::testing::Test, public FrameFixture {};

TEST_F(DeviceFlagsTest, FlagsAreFalseUntilCollectedAndOnFailure) {
  {
    // The diagnostics arrive when the test lets them.
    auto arrive = std::make_shared<support::Wakeup>();
    support::state::ProviderContainer c(overrides({deviceDiagnosticsProvider.overrideWith(
        [arrive](support::state::Ref&) -> QCoro::Task<DeviceDiagnosticsInfo> {
          // A coroutine lambda's captures live in the closure, not in the coroutine's frame. The
          // local copy keeps the wakeup alive across the suspension.
          auto wait = arrive;
          co_await *wait;
          co_return DeviceDiagnosticsInfo{.isTvDevice = true};
        })}));
    EXPECT_FALSE(deviceFlag(c.read(isAndroidTvDeviceProvider)));
    // Gives the event loop time to run, so a flag that turned true before the notify would show
    // here.
    spin(20);
    EXPECT_FALSE(deviceFlag(c.read(isAndroidTvDeviceProvider)));
    arrive->notify();
    EXPECT_TRUE(blockingWait(c.future(isAndroidTvDeviceProvider)));
    EXPECT_TRUE(deviceFlag(c.read(isAndroidTvDeviceProvider)));
  }
  {
    support::state::ProviderContainer c(
        overrides({deviceInfoServiceProvider.overrideWithValue(serviceOf({"pc", "x", "1"}))}));
    // One reading decides all four flags: a TV device that is neither a Fire TV nor a phone, with
    // offline downloads on.
    EXPECT_TRUE(blockingWait(c.future(isAndroidTvDeviceProvider)));
    EXPECT_FALSE(blockingWait(c.future(isFireTvDeviceProvider)));
    EXPECT_FALSE(blockingWait(c.future(isAndroidPhoneProvider)));
    EXPECT_TRUE(blockingWait(c.future(offlineDownloadFeatureEnabledProvider)));
  }
  support::state::ProviderContainer failing(
      overrides({deviceInfoServiceProvider.overrideWithValue(serviceOf({}, true))}));
  for (const auto* flag : {&isFireTvDeviceProvider, &isAndroidTvDeviceProvider,
                           &isAndroidPhoneProvider, &offlineDownloadFeatureEnabledProvider}) {
    // The future passes the error on, while deviceFlag() turns the same failed value into false.
    EXPECT_THROW(blockingWait(failing.future(*flag)), std::runtime_error);
    EXPECT_FALSE(deviceFlag(failing.read(*flag)));
  }
}

TEST(ScreenWakeService, OneTimerWhileEitherRequestHolds) {
  ScreenWakeService wake;
  int notified = 0;
  auto listener = wake.addListener([&] { ++notified; });
  blockingWait(wake.setBrowseAwake(true));
  // A repeated request changes nothing, so both the timer starts and the notifications stay at
  // one.
  blockingWait(wake.setBrowseAwake(true));
  EXPECT_EQ(wake.timerStarts(), 1);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(wake.timerRunning());

  blockingWait(wake.setPlaybackAwake(true));
  // Ending playback leaves the browse request in force, so the timer has to keep running until
  // that one is withdrawn too.
  blockingWait(wake.setPlaybackAwake(false));
  EXPECT_TRUE(wake.awake());
  EXPECT_TRUE(wake.timerRunning());
  blockingWait(wake.setBrowseAwake(false));
  EXPECT_FALSE(wake.awake());
  EXPECT_FALSE(wake.timerRunning());
  // The listener refers to `notified`, which is destroyed before `wake`, so it is taken off first.
  wake.removeListener(listener);
}

TEST(ScreenWakeService, ALiveClaimOnTheGateKeepsTheScreenAwake) {
  ScreenWakeService wake;
  // Declared after `wake`, so the gate goes first and its pointer stays valid for its whole life.
  playback::GlobalPlaybackGate gate(&wake);
  blockingWait(gate.claim(playback::ActivePlayerKind::live, QString("News"), std::nullopt));
  EXPECT_TRUE(wake.playbackAwake());
  blockingWait(gate.release(playback::ActivePlayerKind::live));
  EXPECT_FALSE(wake.playbackAwake());
  EXPECT_FALSE(wake.timerRunning());
}

}  // namespace

/*
 * Turns account data into display labels, first by calling fromUserInfo directly and then through
 * accountSnapshotProvider after a sign-in. Both tests hold a BucharestTime throughout, since
 * expiry labels are written in the process's local time, and both fix the current time so that day
 * counts are repeatable. The second test also makes the device diagnostics hang, to show that the
 * summary arrives without them.
 */
#include "frame/session/account_snapshot_provider.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "app/frame/frame_test_fixture.h"
#include "frame/common/state_error.h"
#include "frame/device/device_info_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/wakeup.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;
using support::blockingWait;

namespace {

constexpr std::int64_t kExpiry = 1'893'456'000;  // 2030-01-01 00:00 UTC

// Local time in Bucharest for the test's span.
class BucharestTime {
 public:
  // TZ belongs to the whole process, so the old value is kept for the destructor; tzset makes the
  // C library read the new one.
  BucharestTime() {
    if (const char* tz = std::getenv("TZ")) m_previous = tz;
    setenv("TZ", "Europe/Bucharest", 1);
    tzset();
  }
  ~BucharestTime() {
    if (m_previous.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", m_previous.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string m_previous;
};

TEST(AccountSnapshot, LabelsOfExpiryPackageAndConnections) {
  BucharestTime tz;
  struct Case {
    std::int64_t expDate;
    bool trial;
    std::int64_t nowMs;
    std::string expiry;
    std::optional<std::int64_t> days;
    std::string package;
  };
  const std::int64_t day = 86'400'000;
  // Expiry is in seconds and now in milliseconds, hence the factor 1000. Midnight UTC reads 02:00
  // in Bucharest in winter. With 10.5 days left the count is 10, and a day past expiry it is 0,
  // not -1. An expiry of 0 means no date, so there is no day count either.
  const std::vector<Case> cases = {
      {kExpiry, false, kExpiry * 1000 - 10 * day - day / 2, "01-01-2030 02:00", 10, "Standard"},
      {kExpiry, true, kExpiry * 1000 + day, "01-01-2030 02:00", 0, "Trial"},
      {0, true, 0, "Trial", std::nullopt, "Trial"},
      {0, false, 0, "Unlimited", std::nullopt, "Standard"},
      {1, false, 0, "01-01-1970 02:00", 0, "Standard"},
  };
  for (const auto& c : cases) {
    data::UserInfo info;
    info.status = "Active";
    info.expDate = c.expDate;
    info.isTrial = c.trial;
    info.activeCons = 1;
    info.maxConnections = 3;
    const auto s = AccountSnapshot::fromUserInfo(info, c.nowMs, "300.2.179+3257", "stable");
    EXPECT_EQ(s.expiryLabel, c.expiry) << c.expDate;
    EXPECT_EQ(s.daysUntilExpiry, c.days) << c.expDate;
    EXPECT_EQ(s.packageLabel, c.package);
    EXPECT_EQ(s.connections, "1 / 3");
  }
}

class AccountSnapshotProviderTest : public ::testing::Test, public FrameFixture {};

TEST_F(AccountSnapshotProviderTest, TheSignedInSummaryWaitsForTheDiagnosticsOnlyUpToTheCap) {
  BucharestTime tz;
  support::ManualClock clock(kExpiry * 1000 - 3 * 86'400'000LL);
  auto hang = std::make_shared<support::Wakeup>();
  auto c = std::make_unique<support::state::ProviderContainer>(overrides({
      clockProvider.overrideWithValue(&clock),
      accountSnapshotDiagnosticsCap.overrideWithValue(std::chrono::milliseconds(200)),
      deviceDiagnosticsProvider.overrideWith(
          [hang](support::state::Ref&) -> QCoro::Task<DeviceDiagnosticsInfo> {
            // The coroutine needs its own copy: captures live in the lambda object, which may be
            // gone before the wait ends, while locals live in the coroutine frame.
            auto wait = hang;
            co_await *wait;
            co_return DeviceDiagnosticsInfo{};
          }),
  }));
  // Without a signed-in account the provider fails; the read after the login must then recompute
  // instead of repeating this error.
  EXPECT_THROW(blockingWait(c->future(accountSnapshotProvider)), StateError);

  ASSERT_TRUE(blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
  QElapsedTimer timer;
  timer.start();
  const auto s = blockingWait(c->future(accountSnapshotProvider));
  EXPECT_LT(timer.elapsed(), 2500);  // the cap, not the 3 s default nor the hang
  EXPECT_EQ(s.panelStatus, "Active");
  EXPECT_EQ(s.expiryLabel, "01-01-2030 02:00");
  EXPECT_EQ(s.daysUntilExpiry, 3);
  EXPECT_EQ(s.connections, "0 / 1");
  EXPECT_EQ(s.appVersion, "300.2.179+3257");
  EXPECT_EQ(s.updateChannel, "stable");
  EXPECT_EQ(s.packageLabel, "Standard");

  // Releases the suspended diagnostics coroutine and lets it finish while the container still
  // exists.
  hang->notify();
  spin(50);
}

}  // namespace

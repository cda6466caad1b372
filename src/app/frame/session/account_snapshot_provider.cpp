/*
 * Builds the account summary from the session, the clock and the stored update settings, after
 * giving the device diagnostics a limited time to run. The inputs are taken from the ref before
 * the first co_await, and later steps use only the coroutine's own copies and pointers. The
 * session check comes before the waiting, so a signed-out user gets the error without delay.
 */
#include "frame/session/account_snapshot_provider.h"

#include <exception>
#include <string>

#include <QCoro/QCoroTask>

#include "data/app_version.h"
#include "data/local/update_settings_dao.h"
#include "frame/common/frame_log.h"
#include "frame/common/state_error.h"
#include "frame/device/device_info_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/with_timeout.h"

namespace tarvio::frame {

using support::state::Ref;

// A provider rather than a constant, so a container can be given another limit.
const support::state::Provider<std::chrono::milliseconds> accountSnapshotDiagnosticsCap(
    "accountSnapshotDiagnosticsCap", [](Ref&) { return std::chrono::milliseconds(3000); });

const support::state::FutureProvider<AccountSnapshot> accountSnapshotProvider(
    "accountSnapshotProvider", [](Ref& ref) -> QCoro::Task<AccountSnapshot> {
      const auto auth = ref.watch(authProvider);
      const auto* clock = ref.watch(clockProvider);
      const auto cap = ref.watch(accountSnapshotDiagnosticsCap);
      auto database = ref.watch(databaseHelperProvider);
      auto& container = ref.container();
      if (!auth.session) throw StateError("Not authenticated");
      // A copy, so the summary describes the account that was signed in when the build began.
      const auto info = auth.session->auth.userInfo;
      // The summary does not depend on the diagnostics; they are only given their time.
      try {
        auto diagnostics = container.future(deviceDiagnosticsProvider);
        // The result is dropped; only the time spent matters. An exception derived from
        // std::exception is logged and the summary goes on without the diagnostics.
        co_await support::withTimeout(std::move(diagnostics), cap);
      } catch (const std::exception& e) {
        qCInfo(lcFrameSettings) << "Account summary without device diagnostics:" << e.what();
      }
      data::UpdateSettingsDao updates(*database);
      const auto settings = co_await updates.getSettings();
      // The clock is read after the waits, so the days left are counted from the moment the
      // summary is made.
      co_return AccountSnapshot::fromUserInfo(info, clock->nowMs(), std::string(data::kAppVersion),
                                              settings.channel);
    });

}  // namespace tarvio::frame

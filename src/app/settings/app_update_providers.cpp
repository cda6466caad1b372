/*
 * Wires the update repository to the container's database and the update notifier to that
 * repository. Asking for the notifier is enough: its provider watches the repository's, which in
 * turn watches the database's.
 */
#include "settings/app_update_providers.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "frame/common/service_providers.h"
#include "frame/device/android_tv_detector.h"
#include "frame/device/fire_tv_detector.h"
#include "support/state/shared_with.h"

namespace tarvio::settings {

using support::state::Ref;

namespace {

// The tasks are named before their awaits (GCC 12 leaks a temporary's frame there).
QCoro::Task<bool> isTvDevice() {
  auto fireTv = frame::FireTvDetector::isFireTv();
  // A yes from the first detector ends the question; the second is asked only after a no.
  if (co_await std::move(fireTv)) co_return true;
  auto androidTv = frame::AndroidTvDetector::isAndroidTv();
  co_return co_await std::move(androidTv);
}

}  // namespace

const support::state::Provider<std::shared_ptr<AppUpdateRepository>> appUpdateRepositoryProvider(
    "appUpdateRepositoryProvider", [](Ref& ref) {
      auto db = ref.watch(frame::databaseHelperProvider);
      auto options = AppUpdateRepositoryOptions::standard();
      options.isTvDevice = isTvDevice;
      // The repository is built on a reference to the database, which therefore has to live as
      // long as it does; db is handed to sharedWith together with it.
      return support::state::sharedWith(std::make_unique<AppUpdateRepository>(*db, options), db);
    });

const support::state::StateNotifierProvider<AppUpdateNotifier> appUpdateProvider(
    "appUpdateProvider", [](Ref& ref) {
      return std::make_unique<AppUpdateNotifier>(ref.watch(appUpdateRepositoryProvider));
    });

}  // namespace tarvio::settings

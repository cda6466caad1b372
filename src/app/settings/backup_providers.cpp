/*
 * Wires the backup repository and its notifier to the container's database, the signed-in account
 * and the settings PIN.
 */
#include "settings/backup_providers.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/session/auth_state.h"
#include "support/state/shared_with.h"

namespace tarvio::settings {

using support::state::Ref;

const support::state::Provider<std::shared_ptr<BackupRepository>> backupRepositoryProvider(
    "backupRepositoryProvider", [](Ref& ref) {
      auto db = ref.watch(frame::databaseHelperProvider);
      return std::make_shared<BackupRepository>(db);
    });

const support::state::StateNotifierProvider<BackupNotifier> backupProvider(
    "backupProvider", [](Ref& ref) {
      // Both functions below capture the container by reference, so it must outlive the notifier
      // that holds them.
      auto& container = ref.container();
      // Read at each call, not watched: a later sign-in or sign-out is seen by the next export or
      // import without building a new notifier.
      BackupNotifier::AccountId accountId = [&container] {
        return frame::accountIdOf(container.read(frame::authProvider));
      };
      BackupNotifier::ImportGate gate = [&container](frame::GateCaller caller) {
        return frame::requestSettingsPin(container, std::move(caller));
      };
      return std::make_unique<BackupNotifier>(ref.watch(backupRepositoryProvider),
                                              std::move(accountId), std::move(gate));
    });

}  // namespace tarvio::settings

/*
 * Drives the backup notifier through an export and then a failing import, in that order, so that
 * its state holds both a path and an error.
 */
#include "backup_shot.h"

#include "settings/backup_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"

namespace tarvio::shot {

bool runBackupSteps(support::state::ProviderContainer& c, QString* error) {
  auto& backup = c.notifier(settings::backupProvider);
  support::blockingWait(backup.exportBackup());
  if (!backup.state().lastExportPath) {
    *error = QStringLiteral("no export: %1")
                 .arg(QString::fromStdString(backup.state().error.value_or("signed out")));
    return false;
  }
  // The result is not checked because this import is meant to fail.
  support::blockingWait(backup.importBackup(QStringLiteral("/nu/exista/backup.json")));
  return true;
}

}  // namespace tarvio::shot

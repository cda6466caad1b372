#pragma once

#include <memory>

#include "settings/backup_notifier.h"
#include "settings/backup_repository.h"
#include "support/state/provider.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::settings {

// The backup file's repository over the container's database and the user's documents folder.
extern const support::state::Provider<std::shared_ptr<BackupRepository>> backupRepositoryProvider;
// The backup screen's export and import; lives as long as the container.
extern const support::state::StateNotifierProvider<BackupNotifier> backupProvider;

}  // namespace tarvio::settings

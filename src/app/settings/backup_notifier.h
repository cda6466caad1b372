#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroFwd>

#include <QString>

#include "frame/parental/request_adult_access.h"
#include "settings/backup_repository.h"
#include "settings/backup_state.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::settings {

// Runs the backup file's export and import for the signed-in account; without one both do
// nothing. A failure ends as "Exception: " and its text. While parental control guards the
// settings an import asks for the PIN first; refused, nothing changes and nothing is shown.
// UI thread only.
class BackupNotifier : public support::state::StateNotifier<BackupState> {
 public:
  using AccountId = std::function<std::optional<std::int64_t>()>;
  // True when the import may go on (the settings PIN, when one guards them).
  using ImportGate = std::function<QCoro::Task<bool>(frame::GateCaller)>;

  BackupNotifier(std::shared_ptr<BackupRepository> repository, AccountId accountId,
                 ImportGate gate);
  ~BackupNotifier() override;

  QCoro::Task<void> exportBackup();
  // `path` is trimmed of surrounding white space.
  QCoro::Task<void> importBackup(QString path, frame::GateCaller caller = {});

 private:
  // Not busy; the failure's text, or on success the path written (an export's).
  void finish(const std::exception_ptr& failure, std::optional<std::string> exportPath);

  std::shared_ptr<BackupRepository> m_repository;
  AccountId m_accountId;
  ImportGate m_gate;
  support::LifeToken m_life;
};

}  // namespace tarvio::settings

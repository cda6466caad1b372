#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "settings/user_sync_service.h"
#include "settings/user_sync_state.h"
#include "support/coro/life_token.h"
#include "support/secure_store/secure_store.h"
#include "support/state/state_notifier.h"

namespace tarvio::settings {

// The entry through which the start-up, the program's pause and the backup screen sync: one
// full sync at a time (pull, then push), the pause push, and the automatic-sync switch. After a
// pull it has the settings of the replaced sections read again. It reads the stored last sync
// time and switch when made. UI thread only.
class UserSyncNotifier : public support::state::StateNotifier<UserSyncState> {
 public:
  using AccountId = std::function<std::optional<std::int64_t>()>;
  // Reads again the settings of the given sections, in the fixed order.
  using ReloadApplied = std::function<QCoro::Task<void>(std::vector<std::string>)>;

  UserSyncNotifier(std::shared_ptr<UserSyncService> service,
                   support::secure_store::SecureStore& store, AccountId accountId,
                   ReloadApplied reloadApplied);
  ~UserSyncNotifier() override;

  // Pull and push for the signed-in account; nothing without one or while a sync runs. A
  // failure clears the busy flag, keeps the time and is kept as the state's error.
  QCoro::Task<void> syncNow();
  // The pause push for the signed-in account; its failure reaches the caller.
  QCoro::Task<void> pushOnPause();
  // Stores the switch; turning it on starts nothing.
  QCoro::Task<void> setAutoSyncEnabled(bool enabled);

  // The signed-in account changed: a new one is bound to the service, a sign-out unbinds.
  void accountChanged(std::optional<std::int64_t> accountId);

  const std::shared_ptr<UserSyncService>& service() const { return m_service; }
  support::LifeToken::Watch lifeToken() const { return m_life.watch(); }

 private:
  QCoro::Task<void> loadLastSync();
  QCoro::Task<void> loadAutoSyncEnabled();
  QCoro::Task<std::optional<QDateTime>> shownSyncTime();

  std::shared_ptr<UserSyncService> m_service;
  support::secure_store::SecureStore& m_store;
  panel::DeviceSecureStore m_deviceStore;
  AccountId m_accountId;
  ReloadApplied m_reloadApplied;
  support::LifeToken m_life;
};

}  // namespace tarvio::settings

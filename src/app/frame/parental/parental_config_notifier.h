#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroFwd>

#include "data/local/parental_settings_dao.h"
#include "frame/parental/parental_config_state.h"
#include "frame/parental/parental_pin_guard.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// The signed-in account's parental settings and the PIN operations on them. Loaded at creation
// and on every account change; every change that succeeds marks the synced table and ends with
// a full reload, so the last reload decides the state. The PIN checks feed the PIN guard.
// Database errors of the operations reach the caller; a failed load sets loadFailed. UI thread
// only.
class ParentalConfigNotifier : public support::state::StateNotifier<ParentalConfigState> {
 public:
  static constexpr const char* kSyncedTable = "parental_settings";
  static constexpr const char* kNoPinMessage = "Setați un PIN înainte de activare";
  using AccountId = std::function<std::optional<std::int64_t>()>;
  using ClearSession = std::function<void()>;

  // The settings updateSettings may replace; one left out keeps its stored value.
  struct SettingsChange {
    std::optional<data::AdultContentMode> adultMode{};
    std::optional<data::PinTimeout> pinTimeout{};
    std::optional<bool> requirePinForSettings{};
  };

  ParentalConfigNotifier(std::shared_ptr<data::ParentalSettingsDao> dao, AccountId accountId,
                         std::shared_ptr<ParentalPinGuard> guard, ClearSession clearSession);
  ~ParentalConfigNotifier() override;

  // False without an account.
  QCoro::Task<bool> verifyPin(std::string pin);
  // Nothing without an account; a PIN of the wrong form throws std::invalid_argument.
  QCoro::Task<void> setPin(std::string pin);
  // False without an account or with a wrong old PIN.
  QCoro::Task<bool> changePin(std::string oldPin, std::string newPin);
  // Enabling without a stored PIN throws StateError(kNoPinMessage) and changes nothing;
  // disabling also locks the unlock session.
  QCoro::Task<void> setEnabled(bool enabled);
  // Also locks the unlock session.
  QCoro::Task<void> updateSettings(SettingsChange change);

  // Never throws: a failed read sets loadFailed. A load overtaken by a newer one publishes
  // nothing.
  QCoro::Task<void> load();
  void reload();

  std::weak_ptr<int> lifeToken() const { return m_life; }

 private:
  QCoro::Task<void> markAndReload();

  std::shared_ptr<data::ParentalSettingsDao> m_dao;
  AccountId m_accountId;
  std::shared_ptr<ParentalPinGuard> m_guard;
  ClearSession m_clearSession;
  std::uint64_t m_generation = 0;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace tarvio::frame

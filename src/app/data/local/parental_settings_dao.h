#pragma once

#include <cstdint>
#include <string>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/parental_config.h"
#include "support/sqlite/database.h"
#include "support/time/clock.h"

namespace tarvio::data {

// Per-account parental settings (table parental_settings) and the PIN operations. The PIN is
// kept only as a random salt and its salted hash; every change and every failed check is
// written to the "Parental" log. Marks no sync section: its caller does. Database errors reach
// the caller. Each operation awaits the database once and then runs without a further await,
// so a read-modify-write (setPin) never interleaves with another change of the table.
class ParentalSettingsDao {
 public:
  static constexpr const char* kBadPinMessage = "PIN must be 4 digits";

  explicit ParentalSettingsDao(DatabaseHelper& helper,
                               const support::Clock& clock = support::Clock::system());

  // The defaults when the account has no row; nothing is written.
  QCoro::Task<ParentalConfig> getConfig(std::int64_t accountId);
  // Replaces the account's row whole; logs config_updated.
  QCoro::Task<void> saveConfig(std::int64_t accountId, ParentalConfig config);
  // Stores a new salt and the hash of the PIN, every other setting kept; logs config_updated
  // and pin_set. A PIN that is not four ASCII digits throws std::invalid_argument with
  // kBadPinMessage and writes nothing.
  QCoro::Task<void> setPin(std::int64_t accountId, std::string pin);
  // False without a stored hash or salt (nothing logged); a mismatch logs
  // pin_failed reason=verify_mismatch.
  QCoro::Task<bool> verifyPin(std::int64_t accountId, std::string pin);
  // True when the old PIN was right and the new one is stored (logs pin_changed); a wrong old PIN
  // logs pin_failed reason=change_pin_wrong_old and writes nothing. A new PIN of the wrong form
  // throws as setPin does.
  QCoro::Task<bool> changePin(std::int64_t accountId, std::string oldPin, std::string newPin);
  // Control is on and adult content is hidden: the one test the catalogue repositories use
  // before removing adult categories and items.
  QCoro::Task<bool> shouldHideAdultVod(std::int64_t accountId);

 private:
  static ParentalConfig readConfig(support::sqlite::Database& db, std::int64_t accountId);
  void writeConfig(support::sqlite::Database& db, std::int64_t accountId,
                   const ParentalConfig& config);
  void storePin(support::sqlite::Database& db, std::int64_t accountId, const std::string& pin);
  static bool checkPin(support::sqlite::Database& db, std::int64_t accountId,
                       const std::string& pin);

  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

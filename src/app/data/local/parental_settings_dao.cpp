/*
 * Keeps an account's parental settings and checks PINs against them. The public coroutines fetch
 * the database and pass it to synchronous private helpers, which do the reading, hashing and
 * writing. Saving a config and storing a PIN both end in writeConfig, which replaces the row
 * whole, so a PIN change first reads the current config and copies it with a new hash and salt.
 */
#include "data/local/parental_settings_dao.h"

#include <stdexcept>

#include "data/local/row_fields.h"
#include "data/parental/parental_diagnostics.h"
#include "data/parental/parental_pin_hash.h"

namespace tarvio::data {

using support::sqlite::Database;

ParentalSettingsDao::ParentalSettingsDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

ParentalConfig ParentalSettingsDao::readConfig(Database& db, std::int64_t accountId) {
  const auto rows =
      db.query("SELECT * FROM parental_settings WHERE account_id = ? LIMIT 1", accountId);
  return rows.empty() ? kDefaultParentalConfig : ParentalConfig::fromRow(rows.front());
}

void ParentalSettingsDao::writeConfig(Database& db, std::int64_t accountId,
                                      const ParentalConfig& config) {
  // The config's pinHash and pinSalt are replaced with the rest, so a caller who wants to keep the
  // PIN must start from the stored config. The log entry follows the write, so a write that throws
  // logs nothing.
  insertOrReplaceRow(db, "parental_settings", config.toRow(accountId, m_clock));
  ParentalDiagnostics::configUpdated(toStored(config.adultMode), pinTimeoutName(config.pinTimeout));
}

void ParentalSettingsDao::storePin(Database& db, std::int64_t accountId, const std::string& pin) {
  if (!ParentalPinHash::isValidPinFormat(pin)) throw std::invalid_argument(kBadPinMessage);
  const ParentalConfig config = readConfig(db, accountId);
  // A new salt on each call gives the same PIN a different hash. The hash has to be computed
  // before the salt is moved from below.
  std::string salt = ParentalPinHash::generateSalt();
  std::string hash = ParentalPinHash::hashPin(pin, salt);
  writeConfig(db, accountId,
              config.copyWith({.pinHash = std::move(hash), .pinSalt = std::move(salt)}));
  ParentalDiagnostics::pinSet();
}

bool ParentalSettingsDao::checkPin(Database& db, std::int64_t accountId, const std::string& pin) {
  const ParentalConfig config = readConfig(db, accountId);
  // Guards the two dereferences below; without a stored PIN no input matches.
  if (!config.hasPin() || !config.pinSalt) return false;
  const bool ok = ParentalPinHash::verifyPin(pin, *config.pinSalt, *config.pinHash);
  if (!ok) ParentalDiagnostics::pinFailed("verify_mismatch");
  return ok;
}

QCoro::Task<ParentalConfig> ParentalSettingsDao::getConfig(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  co_return readConfig(*db, accountId);
}

QCoro::Task<void> ParentalSettingsDao::saveConfig(std::int64_t accountId, ParentalConfig config) {
  auto db = co_await m_helper.database();
  writeConfig(*db, accountId, config);
}

QCoro::Task<void> ParentalSettingsDao::setPin(std::int64_t accountId, std::string pin) {
  auto db = co_await m_helper.database();
  storePin(*db, accountId, pin);
}

QCoro::Task<bool> ParentalSettingsDao::verifyPin(std::int64_t accountId, std::string pin) {
  auto db = co_await m_helper.database();
  co_return checkPin(*db, accountId, pin);
}

QCoro::Task<bool> ParentalSettingsDao::changePin(std::int64_t accountId, std::string oldPin,
                                                 std::string newPin) {
  auto db = co_await m_helper.database();
  // checkPin is also false when no PIN is stored, so a first PIN has to go through setPin. A
  // mismatch logs two failures: verify_mismatch, then this one.
  if (!checkPin(*db, accountId, oldPin)) {
    ParentalDiagnostics::pinFailed("change_pin_wrong_old");
    co_return false;
  }
  // The form of the new PIN is tested only here, so a wrong old PIN gives false even when the new
  // one is malformed.
  storePin(*db, accountId, newPin);
  ParentalDiagnostics::pinChanged();
  co_return true;
}

QCoro::Task<bool> ParentalSettingsDao::shouldHideAdultVod(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  const ParentalConfig config = readConfig(*db, accountId);
  co_return config.enabled&& config.adultMode == AdultContentMode::hide;
}

}  // namespace tarvio::data

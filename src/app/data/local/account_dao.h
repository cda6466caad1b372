#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/account.h"
#include "support/time/clock.h"

namespace tarvio::data {

// What a successful sign-in stores of an account. The password is not among it: it goes to the
// secure store only.
struct AccountUpsert {
  std::int64_t expDate = 0;
  std::int64_t maxConnections = 0;
  std::string serverUrl;
  std::string username;
  std::optional<std::string> displayName;
  // The row's password column stays: the secure store could not take the password.
  bool keepStoredPassword = false;
};

// The rows of accounts. At most one row is active: the signed-in account.
class AccountDao {
 public:
  explicit AccountDao(DatabaseHelper& helper = DatabaseHelper::instance(),
                      const support::Clock& clock = support::Clock::system());

  QCoro::Task<std::optional<Account>> getActiveAccount();
  QCoro::Task<void> deactivateAll();
  // Exact comparison of both texts.
  QCoro::Task<std::optional<Account>> findByServerAndUser(std::string serverUrl,
                                                          std::string username);
  // Makes the account the only active one, inserting it or refreshing its row (id, created_at
  // and, unless a display name is given, the display name stay), and empties its password
  // column unless told to keep it. All of it in one transaction: a failure leaves the rows as they
  // were.
  QCoro::Task<Account> upsertAccount(AccountUpsert account);
  // The password column of an older file; none when there is no such row.
  QCoro::Task<std::optional<std::string>> getStoredPassword(std::int64_t accountId);
  QCoro::Task<void> clearStoredPassword(std::int64_t accountId);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

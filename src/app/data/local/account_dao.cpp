/*
 * Stores sign-ins in the accounts table and looks them up. Each method waits for the helper's
 * database first and then runs its SQL with no further suspension. Reads that give an Account go
 * through firstAccount, while the password column is touched only by upsertAccount and the two
 * stored-password methods.
 */
#include "data/local/account_dao.h"

#include <variant>

#include "support/sqlite/transaction.h"

namespace tarvio::data {

namespace {

using support::sqlite::Database;

// The password column is left out, so no row handed to Account::fromMap carries it.
constexpr const char* kColumns =
    "id, server_url, username, display_name, is_active, last_login_at, exp_date, max_connections";

// The condition in `where` is pasted into the SQL, so it must be fixed text; values go through
// `args`, in the order of its question marks.
std::optional<Account> firstAccount(Database& db, const std::string& where, const auto&... args) {
  const auto rows = db.query(
      std::string("SELECT ") + kColumns + " FROM accounts WHERE " + where + " LIMIT 1", args...);
  if (rows.empty()) return std::nullopt;
  return Account::fromMap(rows.front());
}

}  // namespace

AccountDao::AccountDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<std::optional<Account>> AccountDao::getActiveAccount() {
  auto db = co_await m_helper.database();
  co_return firstAccount(*db, "is_active = 1");
}

QCoro::Task<void> AccountDao::deactivateAll() {
  auto db = co_await m_helper.database();
  db->execute("UPDATE accounts SET is_active = 0");
}

QCoro::Task<std::optional<Account>> AccountDao::findByServerAndUser(std::string serverUrl,
                                                                    std::string username) {
  auto db = co_await m_helper.database();
  co_return firstAccount(*db, "server_url = ? AND username = ?", serverUrl, username);
}

QCoro::Task<Account> AccountDao::upsertAccount(AccountUpsert a) {
  const std::int64_t now = m_clock.nowMs();
  auto db = co_await m_helper.database();
  // An immediate transaction takes the write lock at once, so no other connection can add the same
  // account between the lookup and the insert.
  support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::immediate);
  db->execute("UPDATE accounts SET is_active = 0");
  const auto existing =
      firstAccount(*db, "server_url = ? AND username = ?", a.serverUrl, a.username);
  std::int64_t id = 0;
  if (!existing) {
    db->execute(
        "INSERT INTO accounts (server_url, username, password, display_name, is_active, "
        "last_login_at, "
        "created_at, exp_date, max_connections) VALUES (?, ?, '', ?, 1, ?, ?, ?, ?)",
        a.serverUrl, a.username, a.displayName.value_or(a.username), now, now, a.expDate,
        a.maxConnections);
    id = db->lastInsertRowId();
  } else {
    id = existing->id;
    // The flag is bound as 1 or 0 and picks between the old password and empty text; a null
    // display name makes COALESCE keep the stored one.
    db->execute(
        "UPDATE accounts SET password = CASE WHEN ? THEN password ELSE '' END, is_active = 1, "
        "last_login_at = ?, exp_date = ?, max_connections = ?, "
        "display_name = COALESCE(?, display_name) WHERE id = ?",
        static_cast<std::int64_t>(a.keepStoredPassword), now, a.expDate, a.maxConnections,
        a.displayName, id);
  }
  // Read back inside the transaction, so the result shows the kept display name and the row's real
  // id.
  auto stored = firstAccount(*db, "id = ?", id);
  tx.commit();
  co_return *stored;
}

QCoro::Task<std::optional<std::string>> AccountDao::getStoredPassword(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare("SELECT password FROM accounts WHERE id = ? LIMIT 1");
  stmt.bindAll(accountId);
  if (!stmt.step()) co_return std::nullopt;
  co_return stmt.columnOptionalText(0);
}

QCoro::Task<void> AccountDao::clearStoredPassword(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  db->execute("UPDATE accounts SET password = '' WHERE id = ?", accountId);
}

}  // namespace tarvio::data

/*
 * Keeps the User-Agent choice and the sort switch in one row. Both saves follow the same path:
 * open a transaction, read the whole row, change their own fields, write the whole row and commit.
 * The first save creates the row, because readRow gives default settings when there is none.
 */
#include "data/local/app_settings_dao.h"

#include <variant>

#include "support/sqlite/transaction.h"

namespace tarvio::data {

namespace {

using support::sqlite::Database;

UserAgentSettings readRow(Database& db) {
  UserAgentSettings settings;
  auto stmt = db.prepare(
      "SELECT mode, custom_value, alphabetical_sort FROM user_agent_settings WHERE id = 1 LIMIT 1");
  if (!stmt.step()) return settings;
  settings.mode = fromStored<UserAgentMode>(stmt.columnOptionalText(0));
  settings.customValue = stmt.columnOptionalText(1);
  // Only a stored 1 means on; NULL and other numbers mean off.
  settings.alphabeticalSort = stmt.columnOptionalInt(2).value_or(0) == 1;
  return settings;
}

// REPLACE removes the old row before inserting, so a column not named here would lose its value; a
// new setting has to be added both here and in readRow.
void writeRow(Database& db, const UserAgentSettings& s, std::int64_t now) {
  db.execute(
      "INSERT OR REPLACE INTO user_agent_settings (id, mode, custom_value, alphabetical_sort, "
      "updated_at) "
      "VALUES (1, ?, ?, ?, ?)",
      toStored(s.mode), s.customValue, s.alphabeticalSort ? 1 : 0, now);
}

}  // namespace

AppSettingsDao::AppSettingsDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<UserAgentSettings> AppSettingsDao::getUserAgentSettings() {
  auto db = co_await m_helper.database();
  co_return readRow(*db);
}

QCoro::Task<void> AppSettingsDao::saveUserAgentSettings(std::optional<std::string> customValue,
                                                        UserAgentMode mode) {
  auto db = co_await m_helper.database();
  // The write lock is taken before the read; otherwise another connection could save between
  // readRow and writeRow and have its change overwritten.
  support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::immediate);
  UserAgentSettings settings = readRow(*db);
  settings.mode = mode;
  settings.customValue = std::move(customValue);
  writeRow(*db, settings, m_clock.nowMs());
  tx.commit();
}

QCoro::Task<void> AppSettingsDao::saveAlphabeticalSort(bool enabled) {
  auto db = co_await m_helper.database();
  support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::immediate);
  UserAgentSettings settings = readRow(*db);
  settings.alphabeticalSort = enabled;
  writeRow(*db, settings, m_clock.nowMs());
  tx.commit();
}

}  // namespace tarvio::data

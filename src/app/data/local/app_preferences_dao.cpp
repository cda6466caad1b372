/*
 * Loads and stores the single preferences row; a missing row is not created by reading, and saving
 * does not merge with what is stored, so changing one setting means reading, altering and saving
 * the whole record.
 */
#include "data/local/app_preferences_dao.h"

#include "data/local/row_fields.h"

namespace tarvio::data {

AppPreferencesDao::AppPreferencesDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<AppPreferences> AppPreferencesDao::getPreferences() {
  auto db = co_await m_helper.database();
  const auto rows = db->query("SELECT * FROM app_preferences WHERE id = 1 LIMIT 1");
  co_return rows.empty() ? AppPreferences{} : AppPreferences::fromRow(rows.front());
}

QCoro::Task<void> AppPreferencesDao::savePreferences(AppPreferences preferences) {
  auto db = co_await m_helper.database();
  insertOrReplaceRow(*db, "app_preferences", preferences.toRow(m_clock));
}

}  // namespace tarvio::data

/*
 * Reads and writes the update settings as one fixed row, with the columns named in the SQL of both
 * methods. Values are matched to columns by position, so a new column must be added at the same
 * place in the SQL and in the C++ list.
 */
#include "data/local/update_settings_dao.h"

namespace tarvio::data {

UpdateSettingsDao::UpdateSettingsDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<UpdateSettings> UpdateSettingsDao::getSettings() {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT auto_check, auto_download_wifi, update_channel, last_check_at, "
      "last_installed_version, snoozed_update_version FROM app_update_settings WHERE id = 1 "
      "LIMIT 1");
  if (!stmt.step()) co_return UpdateSettings{};
  // value_or covers NULL only: a NULL auto_check becomes 1 and so true, while a stored 2 stays 2
  // and reads as false. The last three fields keep NULL as an absent value.
  co_return UpdateSettings{
      .autoCheck = stmt.columnOptionalInt(0).value_or(1) == 1,
      .autoDownloadWifi = stmt.columnOptionalInt(1).value_or(0) == 1,
      .channel = stmt.columnOptionalText(2).value_or("stable"),
      .lastCheckAt = stmt.columnOptionalInt(3),
      .lastInstalledVersion = stmt.columnOptionalText(4),
      .snoozedUpdateVersion = stmt.columnOptionalText(5),
  };
}

QCoro::Task<void> UpdateSettingsDao::saveSettings(UpdateSettings s) {
  auto db = co_await m_helper.database();
  db->execute(
      "INSERT OR REPLACE INTO app_update_settings (id, auto_check, auto_download_wifi, "
      "update_channel, last_check_at, last_installed_version, snoozed_update_version, updated_at) "
      "VALUES (1, ?, ?, ?, ?, ?, ?, ?)",
      s.autoCheck, s.autoDownloadWifi, s.channel, s.lastCheckAt, s.lastInstalledVersion,
      s.snoozedUpdateVersion, m_clock.nowMs());
}

}  // namespace tarvio::data

/*
 * Loads and stores the guide settings as one database row with the fixed id 1, leaving the mapping
 * of columns to the record's own fromRow and toRow.
 */
#include "data/local/epg_settings_dao.h"

namespace tarvio::data {

EpgSettingsDao::EpgSettingsDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<EpgSettings> EpgSettingsDao::getSettings() {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT xmltv_url, xmltv_local_path, internet_epg_enabled, last_xmltv_refresh_at "
      "FROM epg_settings WHERE id = 1 LIMIT 1");
  // Nothing is written here: the row first appears with saveSettings.
  if (!stmt.step()) co_return EpgSettings{};
  co_return EpgSettings::fromRow(stmt.row());
}

QCoro::Task<void> EpgSettingsDao::saveSettings(EpgSettings settings) {
  auto db = co_await m_helper.database();
  const auto row = settings.toRow(m_clock.nowMs());
  auto stmt = db->prepare(
      "INSERT OR REPLACE INTO epg_settings (id, xmltv_url, xmltv_local_path, internet_epg_enabled, "
      "last_xmltv_refresh_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)");
  // SQLite numbers parameters from 1. Binding goes by position alone, so row.values() has to
  // follow the column list above.
  int index = 1;
  for (const auto& value : row.values()) stmt.bind(index++, value);
  stmt.run();
}

}  // namespace tarvio::data

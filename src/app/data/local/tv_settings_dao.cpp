/*
 * Loads and saves an account's TV settings as one table row. The mapping between columns and
 * fields lives in the record's fromRow and toRow, so a changed field is handled there; the methods
 * here only get the database and run one statement.
 */
#include "data/local/tv_settings_dao.h"

#include "data/local/row_fields.h"

namespace tarvio::data {

TvSettingsDao::TvSettingsDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<TvExperienceSettings> TvSettingsDao::getSettings(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  const auto rows =
      db->query("SELECT * FROM tv_experience_settings WHERE account_id = ? LIMIT 1", accountId);
  co_return rows.empty() ? kDefaultTvExperienceSettings
                         : TvExperienceSettings::fromRow(rows.front());
}

QCoro::Task<void> TvSettingsDao::saveSettings(std::int64_t accountId,
                                              TvExperienceSettings settings) {
  auto db = co_await m_helper.database();
  insertOrReplaceRow(*db, "tv_experience_settings", settings.toRow(accountId, m_clock));
}

}  // namespace tarvio::data

#pragma once

#include <cstdint>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/tv_experience_settings.h"
#include "support/time/clock.h"

namespace tarvio::data {

// Each account's row of tv_experience_settings. Keeps no state and marks no sync section (its
// notifier does); database errors and values of the wrong kind reach the caller.
class TvSettingsDao {
 public:
  explicit TvSettingsDao(DatabaseHelper& helper,
                         const support::Clock& clock = support::Clock::system());

  // The default record when the account has no row; nothing is written.
  QCoro::Task<TvExperienceSettings> getSettings(std::int64_t accountId);
  // Creates or replaces the account's row whole; its updated_at becomes now.
  QCoro::Task<void> saveSettings(std::int64_t accountId, TvExperienceSettings settings);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

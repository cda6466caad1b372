#pragma once

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/update_settings.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The single row (id 1) of app_update_settings. Database errors reach the caller.
class UpdateSettingsDao {
 public:
  explicit UpdateSettingsDao(DatabaseHelper& helper,
                             const support::Clock& clock = support::Clock::system());

  // The defaults without a row; NULL flags read as their defaults, a flag is true only as 1.
  QCoro::Task<UpdateSettings> getSettings();
  // Replaces row 1, stamped with the current time.
  QCoro::Task<void> saveSettings(UpdateSettings settings);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

#pragma once

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/app_preferences.h"
#include "support/time/clock.h"

namespace tarvio::data {

// Row 1 of the global table app_preferences. Keeps no state and marks no sync section (its
// notifier does); database errors and values of the wrong kind reach the caller.
class AppPreferencesDao {
 public:
  explicit AppPreferencesDao(DatabaseHelper& helper,
                             const support::Clock& clock = support::Clock::system());

  // The default record when the row is missing.
  QCoro::Task<AppPreferences> getPreferences();
  // Replaces row 1 whole; its updated_at becomes now.
  QCoro::Task<void> savePreferences(AppPreferences preferences);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

#pragma once

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/epg_settings.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The single row of epg_settings. Catches nothing: a database error fails the returned task.
class EpgSettingsDao {
 public:
  explicit EpgSettingsDao(DatabaseHelper& helper = DatabaseHelper::instance(),
                          const support::Clock& clock = support::Clock::system());

  // Row 1; without it, the default record (internet guide on, no XMLTV source).
  QCoro::Task<EpgSettings> getSettings();
  // Writes row 1 whole; updated_at is now.
  QCoro::Task<void> saveSettings(EpgSettings settings);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

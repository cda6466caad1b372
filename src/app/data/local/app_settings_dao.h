#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/user_agent_settings.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The single row of user_agent_settings: the User-Agent choice and the name-sort switch. Keeps no
// state; catches nothing (a database error fails the returned task). Each save reads the row and
// writes it back in one step, so the two saves never undo each other.
class AppSettingsDao {
 public:
  explicit AppSettingsDao(DatabaseHelper& helper = DatabaseHelper::instance(),
                          const support::Clock& clock = support::Clock::system());

  // No row gives automatic, no custom value, sorting off.
  QCoro::Task<UserAgentSettings> getUserAgentSettings();
  // Stores the mode and the custom value exactly as given (blank or untrimmed too); keeps the sort
  // flag.
  QCoro::Task<void> saveUserAgentSettings(std::optional<std::string> customValue,
                                          UserAgentMode mode);
  // Stores the sort flag; keeps the mode and the custom value.
  QCoro::Task<void> saveAlphabeticalSort(bool enabled);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tarvio::data {

// One key=value detail of a parental event; an absent value is written as "null".
struct ParentalLogDetail {
  std::string_view key;
  std::optional<std::string> value;
};

// The parental event log: one developer-log line per event under "Parental". Never fails.
class ParentalDiagnostics {
 public:
  // The event name, then, when details are given, a blank and the details as key=value in the
  // given order, separated by blanks.
  static std::string line(std::string_view event,
                          std::initializer_list<ParentalLogDetail> details = {});
  static void log(std::string_view event, std::initializer_list<ParentalLogDetail> details = {});

  static void pinSuccess(std::string_view context);
  static void pinFailed(std::string_view reason);
  static void contentBlocked(std::string_view context);
  static void sessionUnlocked(int minutes);
  static void sessionExpired();
  // The member names of the adult mode (hide, pin) and of the PIN timeout (always, minutes5, ...).
  static void configUpdated(std::string_view mode, std::string_view timeout);
  static void pinSet();
  static void pinChanged();
  // "lock_enabled" or "lock_disabled".
  static void enabledChanged(bool enabled);
};

}  // namespace tarvio::data

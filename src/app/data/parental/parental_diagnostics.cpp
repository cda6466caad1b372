/*
 * Writes parental events as single log lines. Each named event method only chooses an event name
 * and its details, then calls log, which has line build the text and sends it to the parental
 * logging category. Keeping line apart from log means the text can be had without writing
 * anything.
 */
#include "data/parental/parental_diagnostics.h"

#include <QString>

#include "data/data_log.h"

namespace tarvio::data {

std::string ParentalDiagnostics::line(std::string_view event,
                                      std::initializer_list<ParentalLogDetail> details) {
  std::string text(event);
  for (const auto& detail : details) {
    // The blank goes before each detail, so an event without details has none at its end. With
    // mode "pin" and timeout "minutes5" the result is "config_updated mode=pin timeout=minutes5".
    text += ' ';
    text += detail.key;
    text += '=';
    text += detail.value.value_or("null");
  }
  return text;
}

void ParentalDiagnostics::log(std::string_view event,
                              std::initializer_list<ParentalLogDetail> details) {
  // Without noquote, Qt would put the QString in quotation marks and escape characters in it.
  qCInfo(lcParental).noquote() << QString::fromStdString(line(event, details));
}

void ParentalDiagnostics::pinSuccess(std::string_view context) {
  log("pin_success", {{"context", std::string(context)}});
}

void ParentalDiagnostics::pinFailed(std::string_view reason) {
  log("pin_failed", {{"reason", std::string(reason)}});
}

void ParentalDiagnostics::contentBlocked(std::string_view context) {
  log("content_blocked", {{"context", std::string(context)}});
}

void ParentalDiagnostics::sessionUnlocked(int minutes) {
  log("session_unlocked", {{"minutes", std::to_string(minutes)}});
}

void ParentalDiagnostics::sessionExpired() { log("session_expired"); }

void ParentalDiagnostics::configUpdated(std::string_view mode, std::string_view timeout) {
  log("config_updated", {{"mode", std::string(mode)}, {"timeout", std::string(timeout)}});
}

void ParentalDiagnostics::pinSet() { log("pin_set"); }

void ParentalDiagnostics::pinChanged() { log("pin_changed"); }

void ParentalDiagnostics::enabledChanged(bool enabled) {
  log(enabled ? "lock_enabled" : "lock_disabled");
}

}  // namespace tarvio::data

/*
 * Changes the unlock session by replacing the whole state value, taking the time for a new unlock
 * from the notifier's clock.
 */
#include "frame/parental/parental_session_notifier.h"

#include "data/parental/parental_diagnostics.h"

namespace tarvio::frame {

void ParentalSessionNotifier::unlock(const data::ParentalConfig& config) {
  setState(ParentalSession::unlock(config, m_clock.nowMs()));
  data::ParentalDiagnostics::sessionUnlocked(data::pinTimeoutMinutes(config.pinTimeout));
}

void ParentalSessionNotifier::clear() {
  setState(ParentalSession{});
  data::ParentalDiagnostics::sessionExpired();
}

void ParentalSessionNotifier::consumeIfNeeded(const data::ParentalConfig& config) {
  // A timed unlock is left alone here, so one PIN serves repeated accesses until it runs out.
  if (config.pinTimeout == data::PinTimeout::always && state().oneShotUnlocked) {
    setState(ParentalSession{});
  }
}

}  // namespace tarvio::frame

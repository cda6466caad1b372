#pragma once

#include "data/records/parental_config.h"
#include "frame/parental/parental_session.h"
#include "support/state/state_notifier.h"
#include "support/time/clock.h"

namespace tarvio::frame {

// The one unlock session of the container, starting locked. UI thread only.
class ParentalSessionNotifier : public support::state::StateNotifier<ParentalSession> {
 public:
  explicit ParentalSessionNotifier(const support::Clock& clock)
      : StateNotifier(ParentalSession{}), m_clock(clock) {}

  // The session a right PIN gives under the config's time-out; logs session_unlocked.
  void unlock(const data::ParentalConfig& config);
  // Locked again; logs session_expired.
  void clear();
  // Uses up a one-shot unlock under "always"; anything else stays. Logs nothing.
  void consumeIfNeeded(const data::ParentalConfig& config);

  bool canAccess(const data::ParentalConfig& config) const {
    return state().canAccess(config, m_clock.nowMs());
  }
  bool isValid(const data::ParentalConfig& config) const {
    return state().isValid(config, m_clock.nowMs());
  }

 private:
  const support::Clock& m_clock;
};

}  // namespace tarvio::frame

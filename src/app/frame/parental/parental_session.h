#pragma once

#include <cstdint>
#include <optional>

#include "data/records/live_stream.h"
#include "data/records/parental_config.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The parental unlock of this run: a one-shot unlock (PIN time-out "always") or an expiry.
struct ParentalSession {
  bool oneShotUnlock = false;
  std::optional<std::int64_t> unlockedUntilMs{};

  // Control off or a mode other than PIN: true; else the one-shot flag with the time-out
  // "always", otherwise whether the expiry lies after now.
  bool canAccess(const data::ParentalConfig& config, std::int64_t nowMs) const;
};

extern const support::state::StateProvider<ParentalSession> parentalSessionProvider;

// A channel that plays only after the gate grants it: control on, restricted content, and the
// hide mode or no unlock now.
bool isLockedChannel(const data::ParentalConfig& config, const ParentalSession& session,
                     const data::LiveStream& stream, std::int64_t nowMs);

}  // namespace tarvio::frame

#pragma once

#include <cstdint>
#include <optional>

#include "data/records/live_stream.h"
#include "data/records/parental_config.h"

namespace tarvio::frame {

// The parental unlock of this run, one for the process and never stored: locked, one-shot (a
// right PIN under the time-out "always", good for one further access) or open until a moment.
struct ParentalSession {
  std::optional<std::int64_t> unlockedUntil{};  // epoch ms on the frame's clock
  bool oneShotUnlocked = false;

  // Control off or a mode other than PIN: true; else the one-shot flag under "always",
  // otherwise whether now lies strictly before the end of the unlock.
  bool canAccess(const data::ParentalConfig& config, std::int64_t nowMs) const;
  // Whether a right PIN still counts, whatever the adult mode: the settings gate's test.
  bool isValid(const data::ParentalConfig& config, std::int64_t nowMs) const;
  // The session a right PIN gives now: one-shot under "always", else now plus the time-out. It
  // replaces this one, never extends it.
  static ParentalSession unlock(const data::ParentalConfig& config, std::int64_t nowMs);

  bool operator==(const ParentalSession&) const = default;
};

// A channel that plays only after the gate grants it: control on, restricted content, and the
// hide mode or no unlock now.
bool isLockedChannel(const data::ParentalConfig& config, const ParentalSession& session,
                     const data::LiveStream& stream, std::int64_t nowMs);

}  // namespace tarvio::frame

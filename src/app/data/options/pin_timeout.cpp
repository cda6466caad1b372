/*
 * Converts the PIN timeout to and from its stored minutes, and to a name.
 */
#include "data/options/pin_timeout.h"

namespace tarvio::data {

int pinTimeoutMinutes(PinTimeout timeout) {
  switch (timeout) {
    case PinTimeout::minutes5:
      return 5;
    case PinTimeout::minutes15:
      return 15;
    case PinTimeout::minutes60:
      return 60;
    case PinTimeout::always:
      break;
  }
  return 0;
}

PinTimeout pinTimeoutFromMinutes(std::optional<std::int64_t> minutes) {
  for (const PinTimeout timeout : kPinTimeouts) {
    // An empty optional equals no number, so a missing value leaves the loop without a match, as 7
    // does; 0 also ends at the always below.
    if (timeout != PinTimeout::always && minutes == pinTimeoutMinutes(timeout)) return timeout;
  }
  return PinTimeout::always;
}

std::string_view pinTimeoutName(PinTimeout timeout) {
  switch (timeout) {
    case PinTimeout::minutes5:
      return "minutes5";
    case PinTimeout::minutes15:
      return "minutes15";
    case PinTimeout::minutes60:
      return "minutes60";
    case PinTimeout::always:
      break;
  }
  return "always";
}

}  // namespace tarvio::data

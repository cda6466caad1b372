/*
 * Turns the overlay timeout choice into a duration, with an empty optional standing for no
 * automatic hiding.
 */
#include "data/options/overlay_timeout.h"

namespace tarvio::data {

std::optional<std::chrono::seconds> overlayTimeoutDelay(OverlayTimeout timeout) {
  switch (timeout) {
    case OverlayTimeout::sec3:
      return std::chrono::seconds(3);
    case OverlayTimeout::sec5:
      return std::chrono::seconds(5);
    case OverlayTimeout::sec10:
      return std::chrono::seconds(10);
    case OverlayTimeout::never:
      break;
  }
  // Callers must test for this before using the delay.
  return std::nullopt;
}

}  // namespace tarvio::data

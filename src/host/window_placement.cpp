/*
 * Turns a logical window rectangle into physical pixels, with one factor for position and size.
 */
#include "host/window_placement.h"

namespace tarvio::host {

WindowPlacement scaledPlacement(int x, int y, int width, int height, unsigned dpi) {
  // The cast keeps the division fractional: 144 / 96 gives 1.5, where integers would give 1.
  const double scale = static_cast<double>(dpi) / kBaseDpi;
  const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
  return {scaled(x), scaled(y), scaled(width), scaled(height)};
}

}  // namespace tarvio::host

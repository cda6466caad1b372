#pragma once

#include <optional>
#include <vector>

#include <QRectF>

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

// Picks where an arrow key moves focus among candidate rectangles (one coordinate space): only
// candidates wholly beyond the current item's edge in that direction; those overlapping its beam
// (its extent across the direction) before the others; then the nearer gap along the
// direction, then the nearer gap across it, then reading order (top to bottom, then left to
// right, or right to left). No wrapping. With nothing focused, the first in reading order.
class DirectionalFocusPicker {
 public:
  // The index of the chosen candidate, or none; none for a key that is not an arrow.
  static std::optional<int> pick(const std::optional<QRectF>& current, TvKey key,
                                 const std::vector<QRectF>& candidates, bool rightToLeft);
  // The first candidate in reading order, or none.
  static std::optional<int> first(const std::vector<QRectF>& candidates, bool rightToLeft);
};

}  // namespace tarvio::ui

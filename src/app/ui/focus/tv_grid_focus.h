#pragma once

#include <optional>

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

// Where a grid's scroll view stands: offset, visible extent and the largest offset.
struct GridScrollPosition {
  double offset = 0;
  double viewportExtent = 0;
  double maxExtent = 0;
};

// Index arithmetic of poster grids filled row by row.
class TvGridFocus {
 public:
  static constexpr int kNoMove = -1;
  static constexpr int kToRail = -2;

  // The index an arrow leads to; kNoMove, or kToRail from the first column. No wrapping, and no
  // move down into a shorter last row.
  static int gridArrow(int columns, int index, int count, TvKey key);
  // The offset that brings the row of `index` into view (rows of `rowHeight`, 8 top padding,
  // 10 row gap); none when the row shows (1 px of overhang allowed), when the view is not
  // attached (no position), or when the jump would be half a pixel or less.
  static std::optional<double> scrollIndexIntoView(
      int columns, const std::optional<GridScrollPosition>& position, int index, double rowHeight);
};

}  // namespace tarvio::ui

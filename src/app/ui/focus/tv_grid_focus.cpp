/*
 * Works out moves and scroll offsets for a row-by-row grid from plain numbers, without any state
 * or view. A caller gets either a new index or offset, or a value that says to do nothing.
 */
#include "ui/focus/tv_grid_focus.h"

#include <algorithm>
#include <cmath>

namespace tarvio::ui {

// With 5 columns and 12 items, down from 6 gives 11, but down from 7 would give 12 and is kNoMove.
int TvGridFocus::gridArrow(int columns, int index, int count, TvKey key) {
  if (count <= 0 || columns <= 0) return kNoMove;
  const int column = ((index % columns) + columns) % columns;
  switch (key) {
    case TvKey::arrowRight:
      return column < columns - 1 && index + 1 < count ? index + 1 : kNoMove;
    case TvKey::arrowLeft:
      return column == 0 ? kToRail : index - 1;
    case TvKey::arrowDown:
      return index + columns < count ? index + columns : kNoMove;
    case TvKey::arrowUp:
      return index - columns >= 0 ? index - columns : kNoMove;
    default:
      return kNoMove;
  }
}

std::optional<double> TvGridFocus::scrollIndexIntoView(
    int columns, const std::optional<GridScrollPosition>& position, int index, double rowHeight) {
  if (!position || columns <= 0) return std::nullopt;
  constexpr double kTopPadding = 8;
  constexpr double kRowGap = 10;
  const int row = index / columns;
  const double top = kTopPadding + row * (rowHeight + kRowGap);
  const double bottom = top + rowHeight;
  const double o = position->offset;
  const double v = position->viewportExtent;
  if (top >= o - 1 && bottom <= o + v + 1) return std::nullopt;
  // A row above the view aligns to its top, one below to its bottom. With rows of 200, row 2 spans
  // 428 to 628, so a 500 px view at offset 0 scrolls to 128 if maxExtent allows it.
  const double target =
      std::clamp(top < o ? top : bottom - v, 0.0, std::max(0.0, position->maxExtent));
  if (std::abs(target - o) <= 0.5) return std::nullopt;
  return target;
}

}  // namespace tarvio::ui

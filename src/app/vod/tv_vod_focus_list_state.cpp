/*
 * Finds the focused row by multiplying its index by a fixed stride, and uses that for both the
 * ring and the scroll, so no row item has to be consulted.
 */
#include "vod/tv_vod_focus_list_state.h"

#include "ui/focus/tv_vod_grid_layout.h"

namespace tarvio::vod {

TvVodFocusListState::TvVodFocusListState(QObject* parent) : TvVodFocusViewState(parent) {}

double TvVodFocusListState::padding() const {
  return ui::TvVodGridLayout::gridPaddingFor(tvLayout());
}

std::optional<QRectF> TvVodFocusListState::ringFor() const {
  if (focusedIndex() < 0 || focusedIndex() >= itemCount() || !attached()) return std::nullopt;
  return QRectF(padding(), padding() + focusedIndex() * rowStride() - offset(),
                boxWidth() - 2 * padding(), rowHeight());
}

std::optional<double> TvVodFocusListState::scrollTarget() const {
  if (focusedIndex() < 0 || itemCount() == 0 || !attached()) return std::nullopt;
  const double top = padding() + focusedIndex() * rowStride();
  if (top < offset()) return settle(top - padding());
  const double bottom = top + rowHeight();
  // With rows of 88, gaps of 10 and padding 20, row 5 spans 510 to 598; a view 400 high at offset
  // 0 moves to 218 if the content reaches that far.
  if (bottom > offset() + viewportHeight()) return settle(bottom - viewportHeight() + padding());
  return std::nullopt;
}

}  // namespace tarvio::vod

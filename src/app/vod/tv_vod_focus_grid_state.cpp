/*
 * Works out equal cells from the width, columns and aspect ratio, then places the focus ring and
 * the scroll target with those same metrics. A change arrives as inputsChanged(), on which the
 * base class refreshes the ring and this class reports new cell sizes. Ring positions are relative
 * to the view, scroll targets are content offsets.
 */
#include "vod/tv_vod_focus_grid_state.h"

#include "ui/focus/tv_focus_ring_painter.h"
#include "ui/focus/tv_vod_grid_layout.h"

namespace tarvio::vod {

TvVodFocusGridState::TvVodFocusGridState(QObject* parent) : TvVodFocusViewState(parent) {
  // The cells follow the width, columns and ratio only: told apart from the other inputs, the
  // grid's content height (which follows the cells) never loops back into them.
  connect(this, &TvVodFocusViewState::inputsChanged, this, [this] {
    const double width = cellWidth();
    const double height = cellHeight();
    // Exact comparison is enough: unchanged inputs repeat the same arithmetic and give the same
    // doubles. The initial 0 matches a grid without metrics, which therefore emits nothing.
    if (width == m_shownCellWidth && height == m_shownCellHeight) return;
    m_shownCellWidth = width;
    m_shownCellHeight = height;
    emit cellsChanged();
  });
}

void TvVodFocusGridState::setColumns(int columns) {
  if (columns == m_columns) return;
  m_columns = columns;
  emit inputsChanged();
  // New columns can put the focused cell in another row, so the view follows unless scrollTarget()
  // finds no move is needed.
  if (const auto target = scrollTarget()) jumpTo(*target);
}

void TvVodFocusGridState::setChildAspectRatio(double ratio) {
  if (ratio == m_childAspectRatio) return;
  m_childAspectRatio = ratio;
  emit inputsChanged();
}

QColor TvVodFocusGridState::ringColor() { return ui::TvFocusRingPainter::grid().color(); }

QColor TvVodFocusGridState::ringGlowColor() { return ui::TvFocusRingPainter::grid().glowColor(); }

double TvVodFocusGridState::padding() const {
  return ui::TvVodGridLayout::gridPaddingFor(tvLayout());
}

double TvVodFocusGridState::spacing() const { return tvLayout() ? 14 : 6; }

std::optional<TvVodFocusGridState::CellMetrics> TvVodFocusGridState::cellMetrics(
    double width) const {
  if (width <= 0 || m_columns <= 0 || m_childAspectRatio <= 0) return std::nullopt;
  // The padding on both sides and one gap fewer than there are columns come off first. With width
  // 1000, padding 20, gaps of 14 and 5 columns, 904 remain, so each cell is 180.8 wide.
  const double cell = (width - 2 * padding() - spacing() * (m_columns - 1)) / m_columns;
  if (cell <= 0) return std::nullopt;
  return CellMetrics{cell, cell / m_childAspectRatio};
}

double TvVodFocusGridState::cellWidth() const {
  const auto metrics = cellMetrics(boxWidth());
  return metrics ? metrics->width : 0;
}

double TvVodFocusGridState::cellHeight() const {
  const auto metrics = cellMetrics(boxWidth());
  return metrics ? metrics->height : 0;
}

std::optional<QRectF> TvVodFocusGridState::ringFor() const {
  if (focusedIndex() < 0 || focusedIndex() >= itemCount() || !attached()) return std::nullopt;
  const auto metrics = cellMetrics(boxWidth());
  if (!metrics) return std::nullopt;
  const int row = focusedIndex() / m_columns;
  const int column = focusedIndex() % m_columns;
  return QRectF(padding() + column * (metrics->width + spacing()),
                padding() + row * (metrics->height + spacing()) - offset(), metrics->width,
                metrics->height);
}

std::optional<double> TvVodFocusGridState::scrollTarget() const {
  if (focusedIndex() < 0 || itemCount() == 0 || !attached()) return std::nullopt;
  const auto metrics = cellMetrics(boxWidth());
  if (!metrics) return std::nullopt;
  const int row = focusedIndex() / m_columns;
  // The pair's top row sits one padding below the view's top, as the first row at offset 0.
  const int pairRow = (row / 2) * 2;
  // Rows 2 and 3 share pair row 2, so moving between them asks for no scroll once the view has
  // settled there.
  return settle(pairRow * (metrics->height + spacing()));
}

}  // namespace tarvio::vod

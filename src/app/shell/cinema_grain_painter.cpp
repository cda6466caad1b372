/*
 * Derives the grain from cell indices alone, with no random source or stored state, so repeated
 * paints of one size put the specks in the same places. Counting and painting share the same grid
 * and the same test, so they agree.
 */
#include "shell/cinema_grain_painter.h"

#include <cmath>
#include <vector>

#include <QPainter>
#include <QRectF>

namespace tarvio::shell {

QSize CinemaGrainPainter::cells(const QSizeF& size) {
  if (size.width() <= 0 || size.height() <= 0) return {0, 0};
  // Rounds up so that a partial cell still covers the edge: a width of 12 gives 3 columns.
  return {static_cast<int>(std::ceil(size.width() / kCell)),
          static_cast<int>(std::ceil(size.height() / kCell))};
}

bool CinemaGrainPainter::speckAt(int row, int column) {
  const double h = std::sin(12.9898 * column + 78.233 * row) * 43758.5453;
  // Subtracting the floor leaves a fraction from 0 up to 1 for negative values too. Cell (0, 0)
  // hashes to 0 and stays empty.
  return h - std::floor(h) > 0.62;
}

int CinemaGrainPainter::speckCount(const QSizeF& size) {
  const QSize grid = cells(size);
  int count = 0;
  for (int i = 0; i < grid.height(); ++i) {
    for (int j = 0; j < grid.width(); ++j) count += speckAt(i, j) ? 1 : 0;
  }
  return count;
}

void CinemaGrainPainter::paint(QPainter& painter, const QSizeF& size, double opacity) {
  const QSize grid = cells(size);
  if (grid.isEmpty()) return;
  std::vector<QRectF> specks;
  // Room for half the cells, above the expected share, so the list seldom has to grow.
  specks.reserve(static_cast<std::size_t>(grid.width() * grid.height() / 2));
  for (int i = 0; i < grid.height(); ++i) {
    for (int j = 0; j < grid.width(); ++j) {
      if (speckAt(i, j)) specks.emplace_back(kCell * j, kCell * i, kSpeck, kSpeck);
    }
  }
  QColor white(Qt::white);
  white.setAlphaF(opacity);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(white);
  painter.drawRects(specks.data(), static_cast<int>(specks.size()));
  painter.restore();
}

}  // namespace tarvio::shell

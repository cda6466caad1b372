#pragma once

#include <QSize>
#include <QSizeF>

class QPainter;

namespace tarvio::shell {

// The cinema backdrop's fixed film grain: a 5 px grid whose cells carry a 1.2 px speck where a
// hash of the cell passes 0.62 (about 38 % of them). It depends only on the size.
class CinemaGrainPainter {
 public:
  static constexpr double kCell = 5;
  static constexpr double kSpeck = 1.2;

  // Columns and rows of the grid; none for an empty box.
  static QSize cells(const QSizeF& size);
  static bool speckAt(int row, int column);
  // The number of specks a box carries.
  static int speckCount(const QSizeF& size);
  static void paint(QPainter& painter, const QSizeF& size, double opacity);
};

}  // namespace tarvio::shell

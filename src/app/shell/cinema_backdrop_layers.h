#pragma once

#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace tarvio::shell {

// The warm cinema backdrop under the pages: a near-black base, two amber glows, a vignette and
// a thin amber light line along the left edge. Plain gradients, painted once per size.
class CinemaBackdropLayers : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit CinemaBackdropLayers(QQuickItem* parent = nullptr);

  // A point of the box given in alignment coordinates (-1..1 across each side).
  static QPointF aligned(const QSizeF& size, double x, double y);
  static void paintLayers(QPainter& painter, const QSizeF& size);
  void paint(QPainter* painter) override;
};

}  // namespace tarvio::shell

#pragma once

#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace tarvio::home {

// The classic home's own backdrop while cinema backdrops are off: a deep blue base, a diagonal
// violet-to-navy-to-plum gradient and three soft glows (cyan-blue at the upper left, violet at
// the right, a faint red at the bottom). Painted once per size; takes no input.
class TvHomeContentBackdrop : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit TvHomeContentBackdrop(QQuickItem* parent = nullptr);

  static void paintBackdrop(QPainter& painter, const QSizeF& size);
  void paint(QPainter* painter) override;
};

}  // namespace tarvio::home

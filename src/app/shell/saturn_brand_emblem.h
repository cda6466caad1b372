#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// The ringed-planet mark as an item: 1.42 times as wide as it is high, glowing from 36 px.
class SaturnBrandEmblem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool glow READ glow NOTIFY glowChanged)

 public:
  explicit SaturnBrandEmblem(QQuickItem* parent = nullptr);
  bool glow() const;
  void paint(QPainter* painter) override;

 signals:
  void glowChanged();

 private:
  void followHeight();
  bool m_glow = false;
};

}  // namespace tarvio::shell

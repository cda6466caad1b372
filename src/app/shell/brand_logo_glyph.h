#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// The painted brand mark as an item; the glow follows its size.
class BrandLogoGlyph : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool glow READ glow NOTIFY glowChanged)

 public:
  explicit BrandLogoGlyph(QQuickItem* parent = nullptr);
  bool glow() const;
  void paint(QPainter* painter) override;

 signals:
  void glowChanged();
};

}  // namespace tarvio::shell

#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::radio {

// One still layer of the full-screen view's nebula: the ground (the dark fill, a blue and a
// magenta cloud and the nebula picture), the accent's pulse or level glow (their strength is
// the item's opacity, their reach its scale), or the vignette. Painted once per size;
// animating it never repaints.
class RadioNebulaLayer : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Layer kind READ kind WRITE setKind NOTIFY kindChanged)
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
  // The centre of the layer's gradient in the item, for a scale about it.
  Q_PROPERTY(QPointF centre READ centre NOTIFY geometryChanged)

 public:
  enum class Layer { Ground, Pulse, Glow, Vignette };
  Q_ENUM(Layer)

  explicit RadioNebulaLayer(QQuickItem* parent = nullptr);

  Layer kind() const { return m_layer; }
  void setKind(Layer kind);
  const QColor& accent() const { return m_accent; }
  void setAccent(const QColor& accent);
  QPointF centre() const;

  void paint(QPainter* painter) override;

 signals:
  void kindChanged();
  void accentChanged();
  void geometryChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  Layer m_layer = Layer::Ground;
  QColor m_accent = Qt::red;
};

}  // namespace tarvio::radio

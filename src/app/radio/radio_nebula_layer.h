#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::radio {

// One still layer of the full-screen view's nebula: the ground (the dark fill, a blue and a
// magenta cloud, the nebula picture and the vignette, opaque), or the accent's pulse or level
// glow, each a circle filling its square item (their strength is the item's opacity, their
// reach its scale). Painted once per size; animating it never repaints.
class RadioNebulaLayer : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Layer kind READ kind WRITE setKind NOTIFY kindChanged)
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)

 public:
  enum class Layer { Ground, Pulse, Glow };
  Q_ENUM(Layer)

  explicit RadioNebulaLayer(QQuickItem* parent = nullptr);

  Layer kind() const { return m_layer; }
  void setKind(Layer kind);
  const QColor& accent() const { return m_accent; }
  void setAccent(const QColor& accent);

  void paint(QPainter* painter) override;

 signals:
  void kindChanged();
  void accentChanged();

 private:
  Layer m_layer = Layer::Ground;
  QColor m_accent = Qt::red;
};

}  // namespace tarvio::radio

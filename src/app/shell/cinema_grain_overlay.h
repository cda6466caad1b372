#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// The film grain as an item: painted into its own texture once per size, never per frame, and
// blind to the pointer.
class CinemaGrainOverlay : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double grainOpacity READ grainOpacity WRITE setGrainOpacity NOTIFY grainOpacityChanged)
  Q_PROPERTY(int paints READ paints NOTIFY painted)

 public:
  explicit CinemaGrainOverlay(QQuickItem* parent = nullptr);
  double grainOpacity() const { return m_opacity; }
  void setGrainOpacity(double opacity);
  // How often it has painted (a new size paints once).
  int paints() const { return m_paints; }
  void paint(QPainter* painter) override;

 signals:
  void grainOpacityChanged();
  void painted();

 private:
  double m_opacity = 0.028;
  int m_paints = 0;
};

}  // namespace tarvio::shell

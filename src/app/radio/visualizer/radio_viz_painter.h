#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include "radio/visualizer/radio_visualizer_mode.h"

class QPainter;

namespace tarvio::radio {

// Everything one picture of the visualizer follows from; the painter keeps nothing else.
struct RadioVizScene {
  RadioVisualizerMode mode = RadioVisualizerMode::spectrumBars;
  int variant = 0;  // clamped to the mode's variants
  QList<qreal> levels;
  bool playing = false;
  QColor accent;
};

// Draws the radio levels in one of the visualizer's modes. A new scene repaints only when
// something visible changed (shouldRepaint). Blurred shapes are drawn as soft radial gradients.
class RadioVizPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY sceneChanged)
  Q_PROPERTY(int variant READ variant WRITE setVariant NOTIFY sceneChanged)
  Q_PROPERTY(QList<qreal> levels READ levels WRITE setLevels NOTIFY sceneChanged)
  Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY sceneChanged)
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY sceneChanged)

 public:
  static constexpr double kRepaintThreshold = 0.012;

  explicit RadioVizPainter(QQuickItem* parent = nullptr);

  int mode() const { return static_cast<int>(m_scene.mode); }
  void setMode(int mode);
  int variant() const { return m_scene.variant; }
  void setVariant(int variant);
  const QList<qreal>& levels() const { return m_scene.levels; }
  void setLevels(const QList<qreal>& levels);
  bool playing() const { return m_scene.playing; }
  void setPlaying(bool playing);
  QColor accent() const { return m_scene.accent; }
  void setAccent(const QColor& accent);

  void paint(QPainter* painter) override;

  // True when mode, variant or the playing flag differ, the level lists differ in length, or a
  // level moved by more than kRepaintThreshold.
  static bool shouldRepaint(const RadioVizScene& old, const RadioVizScene& next);
  // Draws the scene into a box of that size; nothing when it has no area.
  static void paintScene(QPainter& painter, QSizeF size, const RadioVizScene& scene);

 signals:
  void sceneChanged();

 private:
  void changeTo(RadioVizScene next);

  RadioVizScene m_scene;
  RadioVizScene m_painted;
  bool m_hasPainted = false;
};

}  // namespace tarvio::radio

#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSize>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "shell/premium_boot_orbital_field.h"

namespace tarvio::shell {

// The splash's animated sky: a dark veil and an amber glow around the focal point that grows
// during the exit, over the orbital field. Its own clock runs while it exists; a stalled frame
// (0.12 s or more) does not make the scene jump.
class PremiumBootBackground : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double exitProgress READ exitProgress WRITE setExitProgress NOTIFY changed)
  Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
  Q_PROPERTY(QPointF focalPoint READ focalPoint WRITE setFocalPoint NOTIFY changed)
  Q_PROPERTY(double time READ time NOTIFY changed)

 public:
  static constexpr double kLongestStep = 0.12;

  explicit PremiumBootBackground(QQuickItem* parent = nullptr);

  double exitProgress() const { return m_exit; }
  void setExitProgress(double v);
  double progress() const { return m_progress; }
  void setProgress(double v);
  QPointF focalPoint() const { return m_focal; }
  void setFocalPoint(QPointF v);
  double time() const { return m_time; }

  // One tick of the clock at that elapsed time (seconds since the start).
  void tick(double elapsedSeconds);
  // The glow's radius (fraction of the shorter side) and amber opacity.
  static double glowRadius(double exit) { return 0.55 + 0.2 * exit; }
  static double glowAmber(double exit) { return 0.12 + 0.14 * exit; }

  // The dark veil and the amber glow around the focal point.
  static void paintGround(QPainter& painter, const QSizeF& size, QPointF focal, double exit);
  // `top` laid over `bottom` (source-over), unpremultiplied.
  static QColor over(const QColor& top, const QColor& bottom);

  void paint(QPainter* painter) override;

 signals:
  void changed();

 private:
  PremiumBootOrbitalField m_field;
  QTimer m_ticker;
  QElapsedTimer m_clock;
  double m_time = 0;
  double m_lastElapsed = 0;
  double m_exit = 0;
  double m_progress = 0;
  QPointF m_focal;
  struct GroundKey {
    QSize pixels;
    QPointF focal;
    double exit = -1;
    bool operator==(const GroundKey&) const = default;
  };
  QImage m_ground;
  GroundKey m_groundKey;
  GroundKey m_lastGroundKey;
};

}  // namespace tarvio::shell

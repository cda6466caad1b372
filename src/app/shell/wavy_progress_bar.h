#pragma once

#include <QLinearGradient>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// The boot panel's progress bar: a sine wave stroked with a sliding warm gradient and a soft
// glow, shown up to the filled width (never less than a 2 % stub), with a faint end mark. The
// item reaches kGlowReach above and below the bar so the glow fades out instead of being cut.
class WavyProgressBar : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
  Q_PROPERTY(double seconds READ seconds WRITE setSeconds NOTIFY changed)

 public:
  static constexpr double kGlowSigma = 3;
  static constexpr double kGlowReach = 3 * kGlowSigma;

  explicit WavyProgressBar(QQuickItem* parent = nullptr);

  // The wave through x = 0, 3, 6, … ≤ width.
  static QPainterPath wave(const QSizeF& size, double progress, double seconds);
  // The width shown: width·progress within 0.02..1 of the width.
  static double filledWidth(double width, double progress);
  // The bar's colours over the whole width, sliding one width every 4 s.
  static QLinearGradient colours(double width, double seconds);
  // The end mark shows only past 6 px.
  static bool showsEndMark(double filled) { return filled > 6; }
  // The bar of `size` at the painter's origin; the glow spills kGlowReach past it.
  static void paintBar(QPainter& painter, const QSizeF& size, double progress, double seconds,
                       double pixelRatio);

  double progress() const { return m_progress; }
  void setProgress(double progress);
  double seconds() const { return m_seconds; }
  void setSeconds(double seconds);

  void paint(QPainter* painter) override;

 signals:
  void changed();

 private:
  double m_progress = 0;
  double m_seconds = 0;
};

}  // namespace tarvio::shell

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// The slow scroll of a long hero overview: idle while the text overflows its area by 8 px or
// less; otherwise 0.175 px every 50 ms tick (3.5 px a second) to the end, a 6 s rest there, back
// to the top and again. The panel's 50 ms timer calls tick() while `active`.
class CosmicPlotAutoScroll : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)

 public:
  static constexpr int kTickMs = 50;
  static constexpr double kStepPx = 0.175;
  static constexpr double kStillWithinPx = 8;
  static constexpr int kRestMs = 6000;

  using QObject::QObject;

  qreal offset() const { return m_offset; }
  bool active() const { return m_phase != Phase::idle; }

  // A new overview (or area) with this much overflow: from the top.
  Q_INVOKABLE void restart(qreal maxExtent);
  Q_INVOKABLE void stop();
  Q_INVOKABLE void tick();

 signals:
  void offsetChanged();
  void activeChanged();

 private:
  enum class Phase { idle, scrolling, resting };
  void setPhase(Phase phase);
  void setOffset(double offset);

  Phase m_phase = Phase::idle;
  double m_extent = 0;
  double m_offset = 0;
  int m_restLeftMs = 0;
};

}  // namespace tarvio::home

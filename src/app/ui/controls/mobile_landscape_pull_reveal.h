#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The players' pull-down gesture: a pointer pressed within the top band of the area that has
// moved down far enough in total (only downward moves count) reveals once per press; the count
// starts again on release or cancel. Any pointer counts, the mouse included. UI thread only.
class MobileLandscapePullReveal : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MobileLandscapePullRevealState)

 public:
  static constexpr double kTopBand = 72;
  static constexpr double kPullDistance = 44;

  explicit MobileLandscapePullReveal(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE void pressed(double y);
  // True once, on the move that completes the pull (reveal() is emitted with it).
  Q_INVOKABLE bool moved(double y);
  Q_INVOKABLE void released();

 signals:
  void reveal();

 private:
  // The last height of the current pointer; negative: no pointer, or it pressed below the band.
  double m_lastY = -1;
  double m_pulled = 0;
  bool m_revealed = false;
};

}  // namespace tarvio::ui

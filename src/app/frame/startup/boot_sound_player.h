#pragma once

#include <QCoro/QCoroTask>

#include <QUrl>

namespace tarvio::frame {

// One short sound of the boot scene. Every call fails by throwing; the boot sound service
// swallows the failures.
class BootSoundPlayer {
 public:
  virtual ~BootSoundPlayer() = default;
  // The sample, looping without end or stopping at its end.
  virtual QCoro::Task<void> setSource(QUrl source, bool loop) = 0;
  // 0 .. 1.
  virtual QCoro::Task<void> setVolume(double volume) = 0;
  // From the start of the sample.
  virtual QCoro::Task<void> restart() = 0;
  virtual QCoro::Task<void> stop() = 0;
};

}  // namespace tarvio::frame

#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include <QCoro/QCoroTask>

namespace tarvio::playback {

class AppVideoController;

// Waits for a started player's first picture.
class PlayerFirstFrame {
 public:
  // One wait with one deadline: done as soon as the engine knows a picture size above 0, now
  // or at a later video-parameter change, or when `timeout` has passed. Initialises the
  // controller when it is not yet. Answers the milliseconds since the call, also after a
  // time-out: the caller reads value().hasPicture() to know whether a picture came. Fails with
  // PlayerDisposedError when the controller is (or gets) disposed.
  static QCoro::Task<std::int64_t> waitVideo(
      std::shared_ptr<AppVideoController> controller,
      std::chrono::milliseconds timeout = std::chrono::seconds(30));
};

}  // namespace tarvio::playback

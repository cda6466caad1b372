#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "playback/controllers/controller_runtime.h"

namespace tarvio::playback {

class AppVideoController;

// How the wait for a started player's media ended.
enum class MediaOpenOutcome {
  opened,  // the engine knows the media's tracks (untilPicture: a picture size is known)
  failed,  // the engine reported an error first (value().hasError)
  ended,   // the stream ended before it opened, or before its first picture
};

// The player's initialize() never waits for the stream, so every start waits here, within its
// own limit, until the engine has opened the media or reported an error.
class PlayerStartWait {
 public:
  static constexpr std::chrono::milliseconds kPoll{10};

  // Fails with support::TimeoutError(timeoutMessage) when `timeout` passes first and with
  // PlayerDisposedError when the player is (or gets) disposed.
  static QCoro::Task<MediaOpenOutcome> untilOpened(const ControllerRuntime& runtime,
                                                   std::shared_ptr<AppVideoController> player,
                                                   std::chrono::milliseconds timeout,
                                                   std::string timeoutMessage);
  // Waits up to `timeout` for a picture size above 0 in the player's value. Answers `opened`
  // with one, `failed` or `ended` at once when the engine reports an error or the end first,
  // and none at the time-out. Fails with PlayerDisposedError when the player is disposed.
  static QCoro::Task<std::optional<MediaOpenOutcome>> untilPicture(
      const ControllerRuntime& runtime, std::shared_ptr<AppVideoController> player,
      std::chrono::milliseconds timeout);
};

}  // namespace tarvio::playback

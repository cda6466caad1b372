/*
 * Polls a started player until its state is decided, taking both the time and the delay from
 * ControllerRuntime. Each wait fixes a deadline, then loops: read the player's state, return or
 * throw if it settles the matter, else sleep for a short slice. The state is read before the
 * deadline, so a player found ready on the last pass still counts.
 */
#include "playback/controllers/player_start_wait.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "playback/app_video_controller.h"
#include "playback/player_errors.h"
#include "support/errors/timeout_error.h"

namespace tarvio::playback {

QCoro::Task<MediaOpenOutcome> PlayerStartWait::untilOpened(
    const ControllerRuntime& runtime, std::shared_ptr<AppVideoController> player,
    std::chrono::milliseconds timeout, std::string timeoutMessage) {
  const std::int64_t deadline = runtime.nowMs() + timeout.count();
  while (true) {
    if (player->isDisposed()) throw PlayerDisposedError();
    if (player->value().hasError) co_return MediaOpenOutcome::failed;
    if (player->hasReachedEnd()) co_return MediaOpenOutcome::ended;
    if (player->hasOpenedMedia()) co_return MediaOpenOutcome::opened;
    const std::int64_t left = deadline - runtime.nowMs();
    if (left <= 0) throw support::TimeoutError(timeoutMessage);
    // With 4 ms left this sleeps 4 ms, not the full kPoll of 10 ms.
    co_await runtime.wait(std::min(kPoll, std::chrono::milliseconds(left)));
  }
}

QCoro::Task<std::optional<MediaOpenOutcome>> PlayerStartWait::untilPicture(
    const ControllerRuntime& runtime, std::shared_ptr<AppVideoController> player,
    std::chrono::milliseconds timeout) {
  const std::int64_t deadline = runtime.nowMs() + timeout.count();
  while (true) {
    if (player->isDisposed()) throw PlayerDisposedError();
    const AppVideoValue value = player->value();
    if (value.hasError) co_return MediaOpenOutcome::failed;
    // Tested before the end, so media that has a picture size and has already ended still answers
    // opened.
    if (value.hasPicture()) co_return MediaOpenOutcome::opened;
    if (player->hasReachedEnd()) co_return MediaOpenOutcome::ended;
    const std::int64_t left = deadline - runtime.nowMs();
    if (left <= 0) co_return std::nullopt;
    co_await runtime.wait(std::min(kPoll, std::chrono::milliseconds(left)));
  }
}

}  // namespace tarvio::playback

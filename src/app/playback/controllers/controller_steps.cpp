/*
 * Coroutine helpers for steps whose failure or completion nobody handles, plus the text form of a
 * caught error.
 */
#include "playback/controllers/controller_steps.h"

#include <stdexcept>
#include <utility>

namespace tarvio::playback {

QCoro::Task<void> ignoringFailure(QCoro::Task<void> step) {
  try {
    co_await std::move(step);
  } catch (...) {
  }
}

QCoro::Task<void> afterWait(PlaybackDelay delay, std::chrono::milliseconds after,
                            std::function<void()> action) {
  co_await delay(after);
  action();
}

std::string controllerErrorText(const std::exception_ptr& error) {
  if (!error) return "Playback failed";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Eroare necunoscută a playerului";
  }
}

// Dropping the returned task does not cancel it: a QCoro coroutine runs on until its own end.
void runDetached(QCoro::Task<void> step) { ignoringFailure(std::move(step)); }

}  // namespace tarvio::playback

#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <string>

#include <QCoro/QCoroTask>

#include "playback/playback_audio.h"

namespace tarvio::playback {

// The text of a caught error for logs and attempt records (callers redact it); a foreign
// throw gets the player's generic text.
std::string controllerErrorText(const std::exception_ptr& error);

// Starts a step nobody waits for; its failure is dropped (the steps log their own).
void runDetached(QCoro::Task<void> step);
// Awaits a step and drops its failure.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> step);
// Runs the action once the wait is over.
QCoro::Task<void> afterWait(PlaybackDelay delay, std::chrono::milliseconds after,
                            std::function<void()> action);

}  // namespace tarvio::playback

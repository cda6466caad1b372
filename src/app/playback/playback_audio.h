#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

namespace tarvio::playback {

class AppVideoController;
class TimerDelayEnd;

// Waits the given time on the event loop; tests pass a fake that moves a manual clock.
using PlaybackDelay = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;
// With `end`, the waits also end with that owner's end (TimerDelayEnd::end()).
PlaybackDelay timerDelay(std::shared_ptr<TimerDelayEnd> end = {});

// The wait before attempt `attempt` (0-based) of ensurePlaybackAudio: 0, then 150 + 200 × i ms
// (350, 550, 750, ...).
std::chrono::milliseconds audioAttemptDelay(int attempt);

// Makes a started player audible: full volume, playing, and the audio output confirmed, in up to
// maxAttempts spaced attempts. A failing step ends its attempt only; a disposed controller ends
// the whole call quietly. Never fails.
QCoro::Task<void> ensurePlaybackAudio(std::shared_ptr<AppVideoController> controller,
                                      int maxAttempts = 3, bool fireTvVolumeOnly = false,
                                      PlaybackDelay delay = timerDelay());

// Runs ensurePlaybackAudio with 2 attempts 0.6 s, 2.4 s and 5.9 s after the call, skipping a pass
// while the player is neither initialised nor playing, and never playing a paused player again
// (the viewer's pause stays). Never fails.
QCoro::Task<void> ensurePlaybackAudioDeferred(std::shared_ptr<AppVideoController> controller,
                                              PlaybackDelay delay = timerDelay());

}  // namespace tarvio::playback

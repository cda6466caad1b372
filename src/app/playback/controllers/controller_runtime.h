#pragma once

#include <chrono>
#include <cstdint>

#include <QCoro/QCoroTask>

#include "playback/controllers/controller_services.h"
#include "playback/controllers/player_factory.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_audio.h"
#include "support/time/clock.h"

namespace tarvio::playback {

// What every player controller borrows from its surroundings: the player factory, the waits,
// "now" and the shared records it reports to. The standard runtime opens libmpv players, waits on
// event-loop timers and reads the wall clock; tests give scripted players and a manual timeline.
struct ControllerRuntime {
  PlayerFactory players = PlayerFactory::standard();
  PlaybackDelay delay = timerDelay();
  const support::Clock* clock = &support::Clock::system();
  // Null: the process-wide gate.
  GlobalPlaybackGate* gate = nullptr;
  ControllerServices services = ControllerServices::programWide();

  QCoro::Task<void> wait(std::chrono::milliseconds duration) const { return delay(duration); }
  std::int64_t nowMs() const { return clock->nowMs(); }
  GlobalPlaybackGate& playbackGate() const { return gate ? *gate : GlobalPlaybackGate::instance(); }
};

// The decoder label the controllers give the playback gate.
inline constexpr const char* kDecoderLabel = "libmpv";

}  // namespace tarvio::playback

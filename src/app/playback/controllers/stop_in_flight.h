#pragma once

#include <chrono>
#include <memory>

#include <QCoro/QCoroTask>

#include "playback/playback_audio.h"

namespace tarvio::playback {

// The last stop of a kind of player screen: the playback gate's stop callback of that kind
// stays on it, so a later claim waits for a stop that outlives its screen. UI thread only.
template <class Controller>
struct StopInFlight {
  std::shared_ptr<Controller> controller;
  bool stopping = false;
};

// Waits while the stop is in flight, at most `limit`.
template <class Controller>
QCoro::Task<void> awaitStopInFlight(std::shared_ptr<StopInFlight<Controller>> state,
                                    PlaybackDelay delay, std::chrono::milliseconds limit) {
  using namespace std::chrono_literals;
  for (auto waited = 0ms; state->stopping && waited < limit; waited += 20ms) co_await delay(20ms);
}

// The stop of a screen that has gone: stops, then disposes the controller, its failure dropped.
template <class Controller>
QCoro::Task<void> stopThenDispose(std::shared_ptr<StopInFlight<Controller>> state,
                                  std::shared_ptr<Controller> controller) {
  state->stopping = true;
  try {
    co_await controller->stopImmediately();
  } catch (...) {
  }
  controller->dispose();
  if (state->controller == controller) state->controller.reset();
  state->stopping = false;
}

}  // namespace tarvio::playback

/*
 * Owns the process-wide prefetch slot and connects it to the playback gate, whose stop callback
 * empties it.
 */
#include "playback/vod_playback_prefetch_service.h"

#include <QCoro/QCoroTask>

#include "playback/global_playback_gate.h"

namespace tarvio::playback {

VodPlaybackPrefetchService& VodPlaybackPrefetchService::instance() {
  static VodPlaybackPrefetchService service;
  return service;
}

void VodPlaybackPrefetchService::cancel() { m_pending.reset(); }

void registerVodPlaybackPrefetchStopCallback() {
  registerVodPlaybackPrefetchStopCallback(GlobalPlaybackGate::instance());
}

void registerVodPlaybackPrefetchStopCallback(GlobalPlaybackGate& gate) {
  // The service is looked up when the callback runs and nothing is captured, so the coroutine
  // holds no reference that could dangle.
  gate.setVodPrefetchStopCallback([]() -> QCoro::Task<void> {
    VodPlaybackPrefetchService::instance().cancel();
    co_return;
  });
}

}  // namespace tarvio::playback

/*
 * Checks that a pending VOD prefetch is dropped when the playback gate stops or is claimed for
 * another kind, and survives when VOD or the prefetch itself is spared. Each gate is local and
 * gets the stop callback registered on it, while the service is one shared instance.
 */
#include "playback/vod_playback_prefetch_service.h"

#include <optional>

#include <gtest/gtest.h>

#include "playback/global_playback_gate.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::playback {
namespace {

using K = ActivePlayerKind;
using support::blockingWait;

TEST(VodPlaybackPrefetchService, TheGateCancelsThePendingPrefetchUnlessVodIsKept) {
  struct Case {
    const char* name;
    std::optional<K> except;
    bool cancelled;
  };
  const Case cases[] = {
      {"stop everything", std::nullopt, true},
      {"live starts", K::live, true},
      {"preview starts", K::livePreview, true},
      {"radio starts", K::radio, true},
      {"vod starts", K::vod, false},
      {"prefetch kept", K::vodPrefetch, false},
  };
  auto& service = VodPlaybackPrefetchService::instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalPlaybackGate gate;
    registerVodPlaybackPrefetchStopCallback(gate);
    service.setPending({.streamId = 42});
    blockingWait(gate.stopAll(c.except));
    EXPECT_EQ(service.pending().has_value(), !c.cancelled);
  }
  // The last case leaves stream 42 pending, so the shared instance is emptied here.
  service.cancel();
}

TEST(VodPlaybackPrefetchService, AClaimOfAnotherKindCancelsIt) {
  auto& service = VodPlaybackPrefetchService::instance();
  GlobalPlaybackGate gate;
  registerVodPlaybackPrefetchStopCallback(gate);
  // The prefetch claims first and sets its item afterwards, so only the live claim can clear it.
  blockingWait(gate.claim(K::vodPrefetch, std::nullopt, std::nullopt));
  service.setPending({.streamId = 7});
  blockingWait(gate.claim(K::live, QStringLiteral("TS"), std::nullopt));
  EXPECT_FALSE(service.pending().has_value());
}

}  // namespace
}  // namespace tarvio::playback

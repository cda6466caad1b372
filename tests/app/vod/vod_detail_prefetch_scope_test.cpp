#include "vod/vod_detail_prefetch_scope.h"

#include <memory>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "playback/global_playback_gate.h"
#include "playback/vod_playback_prefetch_service.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::vod {
namespace {

using playback::VodPlaybackPrefetchService;

TEST(VodDetailPrefetchScope, TiesThePreparedStartToThePage) {
  auto& prefetch = VodPlaybackPrefetchService::instance();
  auto& gate = playback::GlobalPlaybackGate::instance();
  auto scope = std::make_unique<VodDetailPrefetchScope>();

  // Made: another playback's stop pass drops the prepared start.
  prefetch.setPending({.streamId = 7});
  support::blockingWait(gate.stopAll(playback::ActivePlayerKind::live));
  EXPECT_FALSE(prefetch.pending());

  // Removed: the prepared start goes with it.
  prefetch.setPending({.streamId = 8});
  scope.reset();
  EXPECT_FALSE(prefetch.pending());
}

}  // namespace
}  // namespace tarvio::vod

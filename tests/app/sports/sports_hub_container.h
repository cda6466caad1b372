#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/live_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/startup/startup_providers.h"
#include "sports/sports_hub_diagnostics.h"
#include "sports/sports_hub_providers.h"
#include "sports_hub_seeder.h"
#include "sports_test_support.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "support/time/clock.h"

namespace tarvio::sports::test {

// The program's container over the frame fixture (temporary application database beside which
// sports_hub.db lives, the loopback panel counting requests), in Bucharest, at a pinned "now"
// inside the World Cup window, with a diagnostics recorder of its own.
class SportsHubContainer {
 public:
  static constexpr std::int64_t kSec = 1000;

  explicit SportsHubContainer(test_panel::CatalogueSize size = {}) : fixture(size, atMs / kSec) {}
  ~SportsHubContainer() {
    if (c) frame::test::FrameFixture::endAndSettle(c);
  }

  ScopedTimeZone zone{"Europe/Bucharest"};
  const std::int64_t atMs = localMs(2026, 6, 11, 20);
  support::ManualClock clock{atMs};
  std::shared_ptr<SportsHubDiagnostics> diagnostics = std::make_shared<SportsHubDiagnostics>(clock);
  frame::test::FrameFixture fixture;
  std::unique_ptr<support::state::ProviderContainer> c;

  void make(std::vector<support::state::ProviderOverride> extra = {}) {
    extra.push_back(frame::clockProvider.overrideWithValue(&clock));
    extra.push_back(sportsHubDiagnosticsProvider.overrideWithValue(diagnostics));
    c = fixture.catalogueContainer(std::move(extra));
  }
  // The sports cache beside the container's application database.
  test_panel::SportsHubSeeder seeder() { return test_panel::SportsHubSeeder(fixture.dir.path()); }
  // Signs in and fills the guide cache of every live channel, as the player's guide would.
  bool signInWithGuide() {
    if (!fixture.signInAndSettle(*c, fixture.credentials(), frame::liveCategoriesProvider)) {
      return false;
    }
    auto live = c->read(frame::liveRepositoryProvider);
    auto guide = c->read(frame::epgRepositoryProvider);
    if (!live || !guide) return false;
    const auto all = support::blockingWait(live->getAllLiveStreams(false));
    for (const auto& stream : all) {
      support::blockingWait(guide->getGridForStream(stream.streamId, stream));
    }
    return !all.empty();
  }
  // The settled value of an async provider, listened to meanwhile; false when it never settles.
  template <typename P>
  bool settle(const P& provider, typename P::Data* out, int limitMs = 5000) {
    auto subscription = c->listen(provider, [](const auto&, const auto&) {});
    const bool settled =
        frame::test::FrameFixture::waitFor([&] { return !c->read(provider).isLoading(); }, limitMs);
    if (settled && out) {
      const auto value = c->read(provider);
      if (!value.hasValue()) return false;
      *out = *value.value();
    }
    return settled;
  }
};

}  // namespace tarvio::sports::test

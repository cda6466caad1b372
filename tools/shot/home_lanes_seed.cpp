#include "home_lanes_seed.h"

#include <exception>

#include "catalogue/live_repository.h"
#include "catalogue/vod_repository.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"

namespace tarvio::shot {

void seedHomeLanes(support::state::ProviderContainer& c) {
  try {
    if (auto live = c.read(frame::liveRepositoryProvider)) {
      const auto channels = support::blockingWait(live->getAllLiveStreams());
      const auto toggle = c.read(frame::favoriteToggleProvider);
      for (std::size_t i = 0; i < channels.size() && i < 3; ++i) {
        support::blockingWait(toggle(channels[i]));
      }
      // Newest last: the card offers the one before the newest.
      for (std::size_t i = 3; i < channels.size() && i < 5; ++i) {
        support::blockingWait(live->recordWatch(channels[i]));
      }
    }
    if (auto vod = c.read(frame::vodRepositoryProvider)) {
      const auto movies = support::blockingWait(vod->getRecentlyAddedMovies());
      if (!movies.empty())
        support::blockingWait(c.read(frame::vodFavoriteToggleProvider)(movies[0]));
    }
  } catch (const std::exception&) {
    // A picture without the seeded lanes still shows the rest of the home.
  }
}

}  // namespace tarvio::shot

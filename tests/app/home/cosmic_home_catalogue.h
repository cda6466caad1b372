#pragma once

#include "app/frame/frame_test_fixture.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::home::test {

// Waits until the signed-in account's whole movie and series catalogue is in the local cache
// (the sign-in's own loads may still be on their way), so the home's lanes read all of it.
inline bool cacheCatalogue(support::state::ProviderContainer& c) {
  return frame::test::FrameFixture::waitFor(
      [&] {
        const auto movies = c.read(frame::vodRepositoryProvider);
        const auto series = c.read(frame::seriesRepositoryProvider);
        return movies && series &&
               !support::blockingWait(
                    movies->getMoviesForCategory(catalogue::VodRepository::kAllId))
                    .empty() &&
               !support::blockingWait(
                    series->getSeriesForCategory(catalogue::SeriesRepository::kAllId))
                    .empty();
      },
      8000);
}

}  // namespace tarvio::home::test

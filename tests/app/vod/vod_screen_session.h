#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/frame_test_fixture.h"
#include "data/records/series_episode.h"
#include "frame/common/service_scope.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::vod::test {

// Episode `number` of season 1 of the panel's first series ("Series 30001"), as the player
// stores its progress.
inline data::SeriesEpisode firstSeriesEpisode(std::int64_t id, int number) {
  return data::SeriesEpisode{.id = id,
                             .episodeNumber = number,
                             .title = "Series 30001 S01E0" + std::to_string(number),
                             .seasonNumber = 1,
                             .seriesId = 30001,
                             .seriesName = "Series 30001"};
}

// A signed-in container on the loopback panel's movies and series, counted as a TV device, its
// movie and series categories listed, and the frame's container set for screens QML makes.
class VodScreenSession {
 public:
  struct Options {
    test_panel::CatalogueSize size{.vodCategories = 2,
                                   .moviesPerCategory = 300,
                                   .seriesCategories = 2,
                                   .seriesPerCategory = 6};
    std::function<void(test_panel::TestPanel&)> preparePanel{};
    // Stored before the screen opens.
    std::optional<std::string> rememberedMovieCategory{};
    std::optional<std::int64_t> rememberedMovie{};
    std::optional<std::string> rememberedSeriesCategory{};
    std::vector<support::state::ProviderOverride> overrides{};
  };
  explicit VodScreenSession(Options options);
  // An override whose plots come from the panel and the cache alone: no lookup leaves the
  // machine.
  static support::state::ProviderOverride localMetadata();
  ~VodScreenSession();

  bool ready() const { return m_ready; }
  support::state::ProviderContainer& container() { return *m_container; }
  support::router::Router& router() { return *m_router; }
  // A scene's `services` over the session's container.
  QVariantMap services() { return frame::test::servicesOf(*m_scope); }
  frame::test::FrameFixture& fixture() { return *m_fixture; }

 private:
  std::unique_ptr<frame::test::FrameFixture> m_fixture;
  std::unique_ptr<support::state::ProviderContainer> m_container;
  std::shared_ptr<support::router::Router> m_router;
  std::unique_ptr<frame::ServiceScope> m_scope;
  bool m_ready = false;
};

}  // namespace tarvio::vod::test

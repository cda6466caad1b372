/*
 * Makes the movie version of the shared catalogue screen. Both constructors end in the base class,
 * handing it an environment and a factory that builds a catalogue source on the movie traits.
 */
#include "vod/movies_screen_view_model.h"

#include <memory>
#include <utility>

#include "vod/catalogue_screen_source.h"
#include "vod/movie_catalogue_traits.h"

namespace tarvio::vod {

MoviesScreenViewModel::MoviesScreenViewModel(QObject* parent)
    : MoviesScreenViewModel(Environment{nullptr, {}, {}, false, QStringLiteral("movies")}, parent) {
}

MoviesScreenViewModel::MoviesScreenViewModel(Environment environment, QObject* parent)
    : VodCatalogueScreenViewModel(
          [&] {
            // These two fields are overwritten whatever the caller passed; the other environment
            // fields go through as given.
            environment.backStep = false;
            environment.labelPrefix = QStringLiteral("movies");
            return std::move(environment);
          }(),
          [](support::state::ProviderContainer& container, playback::ControllerRuntime runtime) {
            return std::make_unique<CatalogueScreenSource<MovieCatalogueTraits>>(
                container, std::move(runtime));
          },
          parent) {}

}  // namespace tarvio::vod

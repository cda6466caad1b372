/*
 * Configures the shared catalogue view model for series. Both constructors end in the one taking
 * an `Environment`, which hands the base class the adjusted environment and a factory that builds
 * the series source from a container and a runtime.
 */
#include "vod/series_screen_view_model.h"

#include <memory>
#include <utility>

#include "vod/catalogue_screen_source.h"
#include "vod/series_catalogue_traits.h"

namespace tarvio::vod {

SeriesScreenViewModel::SeriesScreenViewModel(QObject* parent)
    : SeriesScreenViewModel(Environment{nullptr, {}, {}, true, QStringLiteral("series")}, parent) {}

SeriesScreenViewModel::SeriesScreenViewModel(Environment environment, QObject* parent)
    : VodCatalogueScreenViewModel(
          [&] {
            // Done inside the base's argument because the base is constructed before this
            // constructor's body runs. Whatever the caller set in these two fields is overwritten.
            environment.backStep = true;
            environment.labelPrefix = QStringLiteral("series");
            return std::move(environment);
          }(),
          [](support::state::ProviderContainer& container, playback::ControllerRuntime runtime) {
            return std::make_unique<CatalogueScreenSource<SeriesCatalogueTraits>>(
                container, std::move(runtime));
          },
          parent) {}

}  // namespace tarvio::vod

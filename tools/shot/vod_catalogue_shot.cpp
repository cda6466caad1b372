/*
 * Helps a shot of the movie or series catalogue through its steps: recognise the scene, find its
 * route, store the layout, then wait for titles. The layout goes in before the route opens and the
 * wait comes after.
 */
#include "vod_catalogue_shot.h"

#include "data/options/vod_category_browse_layout.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/settings/settings_providers.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"

namespace tarvio::shot {

bool isVodCatalogueScene(const QString& scene) {
  return scene == QLatin1String("movies") || scene == QLatin1String("series");
}

// Anything but "series" gets the movies route, so check the scene name first.
std::string vodCatalogueRoute(const QString& scene) {
  return scene == QLatin1String("series") ? "/series" : "/movies";
}

bool chooseVodLayout(support::state::ProviderContainer& container, const QString& layout,
                     QString* error) {
  const auto chosen = data::parseStored<data::VodCategoryBrowseLayout>(layout.toStdString());
  if (!chosen) {
    *error = "--vod-layout wants grid or list, not " + layout;
    return false;
  }
  auto& notifier = container.notifier(frame::tvSettingsProvider);
  // A full copy with one field changed, because update() takes the whole settings and the other
  // choices must stay.
  data::TvExperienceSettings settings = notifier.state().settings;
  settings.vodCategoryBrowseLayout = *chosen;
  support::blockingWait(notifier.update(settings));
  return true;
}

bool settleVodCatalogue(support::state::ProviderContainer& container, const QString& scene,
                        QString* error) {
  // A selected category alone is not enough: its titles may still be loading or the filtered list
  // may be empty.
  const auto shown = [&] {
    if (scene == QLatin1String("series")) {
      const auto& s = container.notifier(frame::seriesListProvider).state();
      return s.selectedCategoryId && !s.isLoading && !s.filtered.empty();
    }
    const auto& s = container.notifier(frame::vodMoviesProvider).state();
    return s.selectedCategoryId && !s.isLoading && !s.filtered.empty();
  };
  spinUntil(shown, 8000);
  if (shown()) return true;
  *error = QStringLiteral("the catalogue showed no titles");
  return false;
}

}  // namespace tarvio::shot

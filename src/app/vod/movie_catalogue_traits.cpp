/*
 * Supplies a catalogue screen with what is specific to movies, as static functions without state
 * of their own: the tile for a record, the place to remember and the way to a movie's page. The
 * store functions wait for the preferences, while opening a movie starts its save and goes on. The
 * whole record travels with the route, so the detail page has something to show when its details
 * cannot be read.
 */
#include "vod/movie_catalogue_traits.h"

#include <utility>

#include <QCoro/QCoroTask>

#include <QStringList>

#include "frame/parental/request_adult_access.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::vod {

VodBrowseTile MovieCatalogueTraits::tile(const Item& item, bool) {
  VodBrowseTile tile;
  tile.itemId = item.streamId;
  tile.title = QString::fromStdString(item.name);
  tile.poster = QString::fromStdString(item.streamIcon);
  tile.year = QString::fromStdString(item.displayYearLabel());
  tile.subtitle = subtitle(item);
  tile.rating = QString::fromStdString(item.ratingLabel());
  return tile;
}

QString MovieCatalogueTraits::subtitle(const Item& item) {
  QStringList parts;
  // A missing category becomes an empty string and is skipped like one, so no stray separator
  // appears: "2019" and "Drama" give "2019 · Drama", and "Drama" alone stays "Drama".
  for (const std::string& part : {item.displayYearLabel(), item.categoryName.value_or("")}) {
    if (!part.empty()) parts << QString::fromStdString(part);
  }
  return parts.join(QStringLiteral(" · "));
}

bool MovieCatalogueTraits::isRestorable(const std::string& id) {
  return frame::isVodBrowseRestoreCategoryId(id);
}

std::size_t MovieCatalogueTraits::indexIn(const frame::NavigationMemory& memory,
                                          const std::vector<Item>& list) {
  return memory.indexForVodMovies(list, [](const Item& item) { return item.streamId; });
}

QCoro::Task<void> MovieCatalogueTraits::storeBrowse(frame::AppPreferencesNotifier& preferences,
                                                    std::string id,
                                                    std::optional<std::int64_t> item) {
  co_await preferences.setLastVodMovieBrowse(std::move(id), item);
}

QCoro::Task<void> MovieCatalogueTraits::storeOffset(frame::AppPreferencesNotifier& preferences,
                                                    double offset) {
  co_await preferences.setLastVodGridScroll(offset);
}

// The item, category and `alive` come by value because this coroutine can outlast its caller's
// variables while the gate waits; `container` is a reference and must stay valid meanwhile.
QCoro::Task<void> MovieCatalogueTraits::open(support::state::ProviderContainer& container,
                                             Item item, std::optional<std::string> selectedCategory,
                                             playback::ControllerRuntime,
                                             std::function<bool()> alive) {
  const std::string label = "vod:" + std::to_string(item.streamId);
  const bool allowed =
      co_await frame::requestAdultAccess(container, label, item.isAdult, item.categoryName);
  // The screen may have gone during the wait, so `alive` is asked after it and before the
  // preferences or the router are used.
  if (!allowed || !alive()) co_return;
  // Any selected category, a virtual one too; the save runs on its own.
  if (selectedCategory) {
    container.notifier(frame::appPreferencesProvider)
        .setLastVodMovieBrowse(selectedCategory, item.streamId);
  }
  const std::string location = "/movies/" + std::to_string(item.streamId);
  container.read(frame::appRouterProvider)->push(location, item);
}

}  // namespace tarvio::vod

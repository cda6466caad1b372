#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include "data/records/app_preferences.h"
#include "data/records/series_category.h"
#include "data/records/series_list_item.h"
#include "frame/catalogue/navigation_memory.h"
#include "frame/catalogue/series_providers.h"
#include "frame/settings/app_preferences_notifier.h"
#include "playback/controllers/controller_runtime.h"
#include "vod/vod_browse_rows.h"

namespace tarvio::vod {

// The series catalogue for the catalogue screen: the series providers, the remembered series,
// and as what opens a series page or, for a row of the continue list, its episode in the player.
struct SeriesCatalogueTraits {
  using Item = data::SeriesListItem;
  using Category = data::SeriesCategory;
  static constexpr const char* kAllId = "__series_all__";

  static const auto& categoriesProvider() { return frame::seriesCategoriesProvider; }
  static const auto& listProvider() { return frame::seriesListProvider; }
  static const auto& repository() { return frame::seriesRepositoryProvider; }
  static const auto& favoriteIds() { return frame::seriesFavoriteIdsProvider; }

  static std::int64_t idOf(const Item& item) { return item.seriesId; }
  static constexpr const char* kContinueId = "__series_continue__";
  // `inContinue`: the continue-watching category, whose rows show their resume progress.
  static VodBrowseTile tile(const Item& item, bool inContinue);
  // The list row's second line: the year, the genre and the resume episode, each when not
  // empty, " · ".
  static QString subtitle(const Item& item);
  static bool isRestorable(const std::string& id);
  static std::optional<std::string> rememberedCategory(const frame::NavigationMemory& memory) {
    return memory.lastSeriesCategoryId;
  }
  static std::optional<std::int64_t> rememberedItem(const frame::NavigationMemory& memory) {
    return memory.lastSeriesId;
  }
  static std::size_t indexIn(const frame::NavigationMemory& memory, const std::vector<Item>& list);
  static double storedOffset(const data::AppPreferences& p) { return p.lastSeriesGridScrollOffset; }
  static QCoro::Task<void> storeBrowse(frame::AppPreferencesNotifier& preferences, std::string id,
                                       std::optional<std::int64_t> item);
  static QCoro::Task<void> storeOffset(frame::AppPreferencesNotifier& preferences, double offset);

  // A series page ("series:<id>" through the adult gate, the remembered place, "/series/<id>"
  // with the item), or for a row with an episode to resume, resume(). `runtime` gives the
  // playback gate.
  static QCoro::Task<void> open(support::state::ProviderContainer& container, Item item,
                                std::optional<std::string> selectedCategory,
                                playback::ControllerRuntime runtime, std::function<bool()> alive);
  // A continue row: the adult gate on "series_episode:<id>", the saved progress, the other
  // players stopped, the episode handed to the player, then "/vod-player". Nothing without
  // saved progress.
  static QCoro::Task<void> resume(support::state::ProviderContainer& container, Item item,
                                  playback::ControllerRuntime runtime, std::function<bool()> alive);
};

}  // namespace tarvio::vod

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include "data/records/app_preferences.h"
#include "data/records/vod_category.h"
#include "data/records/vod_stream.h"
#include "frame/catalogue/navigation_memory.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/settings/app_preferences_notifier.h"
#include "playback/controllers/controller_runtime.h"
#include "vod/vod_browse_rows.h"

namespace tarvio::vod {

// The movie catalogue for the catalogue screen: the movie providers, the remembered movie, and
// a movie's detail page as what opens.
struct MovieCatalogueTraits {
  using Item = data::VodStream;
  using Category = data::VodCategory;
  static constexpr const char* kAllId = "__vod_all__";
  static constexpr const char* kContinueId = "__vod_continue__";

  static const auto& categoriesProvider() { return frame::vodCategoriesProvider; }
  static const auto& listProvider() { return frame::vodMoviesProvider; }
  static const auto& repository() { return frame::vodRepositoryProvider; }
  static const auto& favoriteIds() { return frame::vodFavoriteIdsProvider; }

  static std::int64_t idOf(const Item& item) { return item.streamId; }
  // `inContinue`: the category gives resume progress (never for movies).
  static VodBrowseTile tile(const Item& item, bool inContinue);
  // The list row's second line: the year and the category name, each when not empty, " · ".
  static QString subtitle(const Item& item);
  static bool isRestorable(const std::string& id);
  static std::optional<std::string> rememberedCategory(const frame::NavigationMemory& memory) {
    return memory.lastVodMovieCategoryId;
  }
  static std::optional<std::int64_t> rememberedItem(const frame::NavigationMemory& memory) {
    return memory.lastVodMovieStreamId;
  }
  static std::size_t indexIn(const frame::NavigationMemory& memory, const std::vector<Item>& list);
  static double storedOffset(const data::AppPreferences& p) { return p.lastVodGridScrollOffset; }
  static QCoro::Task<void> storeBrowse(frame::AppPreferencesNotifier& preferences, std::string id,
                                       std::optional<std::int64_t> item);
  static QCoro::Task<void> storeOffset(frame::AppPreferencesNotifier& preferences, double offset);
  // The adult gate on "vod:<id>", the remembered place, then "/movies/<id>" with the movie.
  static QCoro::Task<void> open(support::state::ProviderContainer& container, Item item,
                                std::optional<std::string> selectedCategory,
                                playback::ControllerRuntime runtime, std::function<bool()> alive);
};

}  // namespace tarvio::vod

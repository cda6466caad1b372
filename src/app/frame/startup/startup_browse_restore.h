#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "data/records/live_category.h"
#include "data/records/series_category.h"
#include "data/records/vod_category.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

// Opens the live, movie and series lists where the user left them (or on the first category
// with cached items) and prepares the guide for the visible channels. Reads only the local
// cache unless a remembered category has nothing stored.
class StartupBrowseRestore {
 public:
  // Failures are passed on.
  static QCoro::Task<void> apply(support::state::ProviderContainer& c);

  // The first category whose cache holds items: live skips the lists' own categories, movies
  // and series include them. Else the first of the panel's own, else the first, else none.
  static QCoro::Task<std::optional<data::LiveCategory>> firstLiveCategoryWithItems(
      std::shared_ptr<catalogue::LiveRepository> repository,
      std::vector<data::LiveCategory> categories);
  static QCoro::Task<std::optional<data::VodCategory>> firstMovieCategoryWithItems(
      std::shared_ptr<catalogue::VodRepository> repository,
      std::vector<data::VodCategory> categories);
  static QCoro::Task<std::optional<data::SeriesCategory>> firstSeriesCategoryWithItems(
      std::shared_ptr<catalogue::SeriesRepository> repository,
      std::vector<data::SeriesCategory> categories);
};

}  // namespace tarvio::frame

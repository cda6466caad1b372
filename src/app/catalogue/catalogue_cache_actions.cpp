#include "catalogue/catalogue_cache_actions.h"

#include "catalogue/catalogue_fetch_generations.h"
#include "catalogue/catalogue_search_index.h"
#include "catalogue/live_channel_group_service.h"
#include "data/local/catalogue_cache_drop.h"

namespace tarvio::catalogue {

using Kind = CatalogueReloadHost::Kind;

QCoro::Task<void> CatalogueCacheActions::reloadAllCatalogLists(CatalogueReloadHost& host) {
  for (const Kind kind : {Kind::live, Kind::vod, Kind::series}) {
    host.startCategoriesLoad(kind);
    // The live list refreshes itself when nothing is open; the other two only when one is.
    if (kind == Kind::live || host.hasSelectedCategory(kind)) {
      co_await host.refreshSelectedCategory(kind);
    }
  }
}

QCoro::Task<void> CatalogueCacheActions::dropAppCache(CatalogueReloadHost& host,
                                                      data::DatabaseHelper& database,
                                                      LiveChannelGroupService& groups) {
  const auto account = host.sessionAccountId();
  if (!account) co_return;
  co_await host.clearEpgCache();
  {
    auto db = co_await database.database();
    data::CatalogueCacheDrop::clearAccount(*db, *account);
  }
  // Fetches begun before the drop must not write their answers back.
  CatalogueFetchGenerations::instance().dropped(*account);
  CatalogueSearchIndex::instance().dropAccount(*account);
  groups.clear();
  host.clearPictureCaches();
  host.invalidateCatalogueProviders();
  co_await reloadAllCatalogLists(host);
}

}  // namespace tarvio::catalogue

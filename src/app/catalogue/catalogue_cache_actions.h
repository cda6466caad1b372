#pragma once

#include <QCoro/QCoroTask>

#include "catalogue/catalogue_reload_host.h"
#include "data/local/database_helper.h"

namespace tarvio::catalogue {

class LiveChannelGroupService;

// The two whole-catalogue actions of the shell, the home and the settings screens.
class CatalogueCacheActions {
 public:
  // Forced category loads of the three kinds (started, not awaited) and the selected lists
  // (awaited), live, movies, series in turn.
  static QCoro::Task<void> reloadAllCatalogLists(CatalogueReloadHost& host);
  // Signed in only: the guide cache, the account's catalogue cache in one transaction, the
  // channel families, the pictures, the list states, then the reload. A database error stops it
  // where it happened and reaches the caller; nothing after it runs.
  static QCoro::Task<void> dropAppCache(CatalogueReloadHost& host, data::DatabaseHelper& database,
                                        LiveChannelGroupService& groups);
};

}  // namespace tarvio::catalogue

#pragma once

#include <cstdint>
#include <optional>

#include <QCoro/QCoroTask>

namespace tarvio::catalogue {

// What the catalogue reload and cache drop need from the application frame, which owns the
// list states, the guide and the picture caches. The frame implements it; this library cannot
// reach them. UI thread only.
class CatalogueReloadHost {
 public:
  enum class Kind { live, vod, series };

  virtual ~CatalogueReloadHost() = default;

  // The signed-in session's account; none when nobody is signed in.
  virtual std::optional<std::int64_t> sessionAccountId() const = 0;
  // Starts a forced reload of the kind's category list; the reload does not wait for it.
  virtual void startCategoriesLoad(Kind kind) = 0;
  // Whether the kind's list state has a selected category (live: whether one is open).
  virtual bool hasSelectedCategory(Kind kind) const = 0;
  // Reloads the selected category's list; failures end up in the list state, not here.
  virtual QCoro::Task<void> refreshSelectedCategory(Kind kind) = 0;
  // The guide's cached rows of the account, its indexes and the guide states.
  virtual QCoro::Task<void> clearEpgCache() = 0;
  // The in-memory pictures, then the disk cache (whose failure is ignored).
  virtual void clearPictureCaches() = 0;
  // The six list states, so that their next reader builds them afresh.
  virtual void invalidateCatalogueProviders() = 0;
};

}  // namespace tarvio::catalogue

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroFwd>

#include "catalogue/catalogue_reload_host.h"
#include "support/coro/life_token.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

// The frame's side of the catalogue reload and cache drop: the six list states, the guide and
// the picture caches of one container. UI thread only; lives as long as the action it serves.
class FrameCatalogueReloadHost : public catalogue::CatalogueReloadHost {
 public:
  explicit FrameCatalogueReloadHost(support::state::ProviderContainer& container);
  ~FrameCatalogueReloadHost() override;

  std::optional<std::int64_t> sessionAccountId() const override;
  void startCategoriesLoad(Kind kind) override;
  bool hasSelectedCategory(Kind kind) const override;
  QCoro::Task<void> refreshSelectedCategory(Kind kind) override;
  QCoro::Task<void> clearEpgCache() override;
  void clearPictureCaches() override;
  void invalidateCatalogueProviders() override;

 private:
  support::state::ProviderContainer& m_container;
  support::LifeToken m_life;
};

// Empties the in-memory pictures, then the picture loader's disk cache (a failure there is
// ignored). Nothing caches pictures yet; the picture loader installs its own.
using ClearPictureCaches = std::function<void()>;
extern const support::state::Provider<ClearPictureCaches> clearPictureCachesProvider;

// Forced category loads of the three kinds and the selected lists again (the live one always).
QCoro::Task<void> reloadAllCatalogLists(support::state::ProviderContainer& container);
// Signed in only: forgets the account's cached catalogue, guide and pictures, then reloads.
QCoro::Task<void> dropAppCache(support::state::ProviderContainer& container);

}  // namespace tarvio::frame

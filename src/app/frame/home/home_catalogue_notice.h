#pragma once

#include <string>

#include <QCoro/QCoroFwd>

#include "support/state/provider.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// Whether the home says that its lists could not come from the panel: one of the three category
// lists is empty after a failed load. A list that is shown (from the cache or an earlier answer)
// never publishes its failure, so a refresh failing over a filled home stays quiet.
struct HomeCatalogueNotice {
  bool shown = false;
  std::string error;  // the user-facing text of the first failed list (live, movies, series)

  bool operator==(const HomeCatalogueNotice&) const = default;
};

extern const support::state::Provider<HomeCatalogueNotice> homeCatalogueNoticeProvider;

// The catalogue load again: the three category lists (the cache first, then the panel), then the
// browse restore and the home's rows of the panel. A failure shows again as the notice.
QCoro::Task<void> retryHomeCatalogue(support::state::ProviderContainer& container);

}  // namespace tarvio::frame

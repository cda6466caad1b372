#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroFwd>

#include "frame/startup/content_warmup_limits.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

extern const support::state::Provider<ContentWarmupLimits> contentWarmupLimitsProvider;

// Fills the catalogue and home caches of a signed-in start so the shell opens on content. The
// fast half (awaited) shows the cached categories, asks the panel only for empty lists, restores
// the browse position, prepares the home lists and opens the content gate; the background half
// then refreshes, preloads and prefetches behind the shell. A time-out never ends the warm-up.
class StartupContentWarmup {
 public:
  static constexpr int kLiveCategories = 5;
  static constexpr int kMovieCategories = 4;
  static constexpr int kSeriesCategories = 4;
  static constexpr int kGenreBatch = 3500;
  static constexpr int kGenreBatchTv = 600;
  static constexpr std::size_t kDeferredGuideChannels = 12;
  static constexpr std::size_t kTvBoxGuideChannels = 8;
  static constexpr std::size_t kGuideChannels = 80;
  static constexpr std::size_t kChannelsFromLiveList = 20;

  // Only while signed in: returns once the fast half is done and the background half started.
  static QCoro::Task<void> warm(support::state::ProviderContainer& c);

  // The steps the tests also drive alone.
  static QCoro::Task<void> warmBackground(support::state::ProviderContainer& c);
  static QCoro::Task<void> warmSessionCategories(support::state::ProviderContainer& c);
  // Defer the whole guide cache when the device is known (TV or not); else ask the phone flag.
  static QCoro::Task<bool> shouldDeferSplashEpgHydrate(support::state::ProviderContainer& c);

  // The remembered category (when it may be restored), then the list's own order without the
  // lists' own categories, up to `limit` ids.
  template <class Category>
  static std::vector<std::string> categoriesToWarm(const std::vector<Category>& categories,
                                                   const std::optional<std::string>& remembered,
                                                   bool (*mayRestore)(std::string_view),
                                                   std::size_t limit) {
    std::vector<std::string> ids;
    const auto add = [&](const std::string& id) {
      if (ids.size() < limit && std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
      }
    };
    if (remembered && mayRestore(*remembered)) add(*remembered);
    for (const auto& category : categories) {
      if (!category.isVirtual && mayRestore(category.categoryId)) add(category.categoryId);
    }
    return ids;
  }
};

}  // namespace tarvio::frame

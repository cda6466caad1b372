#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include "data/records/live_category.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

// Whether the signed-in account's catalogue (channels, movies, series) is stored on the device,
// and on a first start a first usable store of it from the panel.
class StartupCatalogCache {
 public:
  static constexpr std::chrono::milliseconds kCountsLimit{32'000};
  static constexpr std::chrono::milliseconds kLiveLimit{28'000};
  static constexpr std::chrono::milliseconds kFirstPagesLimit{22'000};
  static constexpr std::chrono::milliseconds kReloadLimit{12'000};
  static constexpr int kLivePreload = 3;

  // False without a session or a live catalogue; an absent movie or series catalogue counts as
  // stored.
  static QCoro::Task<bool> isOnDevice(support::state::ProviderContainer& c);
  // Stores a first catalogue when none is on the device. Failures and time-outs are logged and
  // swallowed; what was stored before them stays.
  static QCoro::Task<void> ensureOnDevice(support::state::ProviderContainer& c,
                                          std::chrono::milliseconds timeout = kCountsLimit);
  // The live categories to preload: the remembered one alone when it may be restored and is
  // listed, else the first few of the panel's own.
  static std::vector<std::string> liveCategoriesToPreload(
      const std::vector<data::LiveCategory>& categories,
      const std::optional<std::string>& remembered);
};

}  // namespace tarvio::frame

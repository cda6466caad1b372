#pragma once

#include <cstdint>
#include <optional>

#include <QCoro/QCoroFwd>

#include "offline/offline_download_settings.h"
#include "support/state/async_notifier.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::offline {

// The signed-in account's offline settings (the defaults of account 0 without a session);
// rebuilt on every change tick and session change.
class OfflineDownloadSettingsNotifier
    : public support::state::AsyncNotifier<OfflineDownloadSettings> {
 public:
  // Each given field replaces the stored one.
  struct Change {
    std::optional<bool> wifiOnly{};
    std::optional<std::int64_t> maxStorageBytes{};
    std::optional<bool> notifyOnComplete{};
    std::optional<std::int64_t> maxQueueItems{};
  };

  QCoro::Task<OfflineDownloadSettings> build(support::state::Ref& ref) override;
  // Without a session nothing happens; else stores the change, publishes it at once and raises
  // the change tick.
  QCoro::Task<void> save(Change change);

 private:
  support::state::ProviderContainer* m_container = nullptr;
};

}  // namespace tarvio::offline

/*
 * Feeds the download settings card from two providers, the settings and the storage statistics.
 * Either one changing runs refresh, which copies both into members, rebuilds the chip rows and
 * emits one signal for the bound properties. User choices go the other way, through the settings
 * notifier, and leave the members untouched.
 */
#include "offline/offline_download_settings_panel_view_model.h"

#include <array>
#include <utility>

#include <QCoro/QCoroTask>

#include "offline/offline_download_providers.h"
#include "offline/offline_download_texts.h"
#include "support/state/provider_container.h"

namespace tarvio::offline {

namespace {

using support::state::ProviderContainer;

constexpr std::int64_t kGiB = 1073741824;
// Both lists are indexed by chip position: refresh builds the rows in this order and the choose
// methods look the value up by the same index.
constexpr std::array<std::int64_t, 5> kStorageCaps{0, 2 * kGiB, 5 * kGiB, 10 * kGiB, 20 * kGiB};
constexpr std::array<std::int64_t, 5> kQueueLimits{3, 5, 10, 20, 50};

// Whole division is exact for the caps listed above: 2147483648 / 1073741824 gives "2 GB".
QString capLabel(std::int64_t bytes) {
  return bytes == 0 ? QString::fromUtf8("Nelimitat") : QString::number(bytes / kGiB) + " GB";
}

// Without a container the choice is dropped. Each caller fills a single field of the change, so
// the other settings keep their values.
void save(ProviderContainer* c, OfflineDownloadSettingsNotifier::Change change) {
  if (c) startOfflineAction(c->notifier(offlineDownloadSettingsProvider).save(change));
}

}  // namespace

OfflineDownloadSettingsPanelViewModel::OfflineDownloadSettingsPanelViewModel(QObject* parent)
    : ScopedViewModel(parent) {
  // Fills the chip rows even before a container is there; none is selected yet.
  refresh();
}

OfflineDownloadSettingsPanelViewModel::OfflineDownloadSettingsPanelViewModel(
    ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

OfflineDownloadSettingsPanelViewModel::~OfflineDownloadSettingsPanelViewModel() = default;

void OfflineDownloadSettingsPanelViewModel::servicesArrived(ProviderContainer& container) {
  m_container = &container;
  attach();
}

void OfflineDownloadSettingsPanelViewModel::attach() {
  // The subscriptions are members, and their callbacks capture this.
  m_settingsSub = m_container->listen(offlineDownloadSettingsProvider,
                                      [this](const auto&, const auto&) { refresh(); });
  m_statsSub = m_container->listen(offlineDownloadStatsProvider,
                                   [this](const auto&, const auto&) { refresh(); });
  // Shows what the providers hold already, without waiting for their next change.
  refresh();
}

void OfflineDownloadSettingsPanelViewModel::refresh() {
  if (m_container) {
    const auto settings = m_container->read(offlineDownloadSettingsProvider);
    // A reload keeps the card; only the first load and a failure hide it.
    if (settings.hasValue()) {
      m_settings = settings.value();
    } else if (settings.hasError()) {
      m_settings.reset();
    }
    const auto stats = m_container->read(offlineDownloadStatsProvider);
    // Unlike the settings, the statistics are dropped on any error, and the used size then reads
    // "—".
    m_stats = stats.hasError() ? std::nullopt : stats.value();
  }
  std::vector<OfflineSettingsChip> storage;
  for (const auto bytes : kStorageCaps) {
    // A stored cap outside the list, such as 3 GiB, selects no chip; the same holds for the queue
    // limits.
    storage.push_back({capLabel(bytes), m_settings && m_settings->maxStorageBytes == bytes});
  }
  m_storage.setRows(std::move(storage));
  std::vector<OfflineSettingsChip> queue;
  for (const auto limit : kQueueLimits) {
    queue.push_back({QString::number(limit), m_settings && m_settings->maxQueueItems == limit});
  }
  m_queue.setRows(std::move(queue));
  emit changed();
}

QString OfflineDownloadSettingsPanelViewModel::usedLine() const {
  const QString used =
      m_stats ? OfflineDownloadTexts::size(m_stats->usedBytes, 1) : QString::fromUtf8("—");
  // Missing settings count as cap 0, so the line reads "nelimitat", as it does for a negative cap.
  const std::int64_t cap = m_settings ? m_settings->maxStorageBytes : 0;
  const QString limit =
      cap > 0 ? OfflineDownloadTexts::size(cap, 1) : QString::fromUtf8("nelimitat");
  return QString::fromUtf8("Folosit: ") + used + QString::fromUtf8(" · Limită: ") + limit;
}

void OfflineDownloadSettingsPanelViewModel::setWifiOnly(bool on) {
  save(m_container, {.wifiOnly = on});
}

void OfflineDownloadSettingsPanelViewModel::setNotifyOnComplete(bool on) {
  save(m_container, {.notifyOnComplete = on});
}

void OfflineDownloadSettingsPanelViewModel::chooseStorage(int index) {
  // The index comes from QML, so it is checked before the array access.
  if (index < 0 || index >= static_cast<int>(kStorageCaps.size())) return;
  save(m_container, {.maxStorageBytes = kStorageCaps[static_cast<std::size_t>(index)]});
}

void OfflineDownloadSettingsPanelViewModel::chooseQueueLimit(int index) {
  if (index < 0 || index >= static_cast<int>(kQueueLimits.size())) return;
  save(m_container, {.maxQueueItems = kQueueLimits[static_cast<std::size_t>(index)]});
}

}  // namespace tarvio::offline

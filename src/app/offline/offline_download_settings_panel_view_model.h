#pragma once

#include <cstdint>
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "offline/offline_completed_index.h"
#include "offline/offline_download_settings.h"
#include "offline/offline_download_tile_row.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::offline {

// The card "Setări descărcări": used space and limit, Wi-Fi only, the notice at the end, the
// storage cap and the limit of active downloads, each saved at once. Shown once the settings
// have loaded; a saved choice shows once the settings publish it. UI thread only.
class OfflineDownloadSettingsPanelViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString usedLine READ usedLine NOTIFY changed)
  Q_PROPERTY(bool wifiOnly READ wifiOnly NOTIFY changed)
  Q_PROPERTY(bool notifyOnComplete READ notifyOnComplete NOTIFY changed)
  Q_PROPERTY(bool capNoteShown READ capNoteShown NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* storageChips READ storageChips CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* queueChips READ queueChips CONSTANT)

 public:
  explicit OfflineDownloadSettingsPanelViewModel(QObject* parent = nullptr);
  explicit OfflineDownloadSettingsPanelViewModel(support::state::ProviderContainer& container,
                                                 QObject* parent = nullptr);
  ~OfflineDownloadSettingsPanelViewModel() override;

  bool shown() const { return m_settings.has_value(); }
  // "Folosit: 1.0 GB · Limită: nelimitat" ("—" while the stats are not there).
  QString usedLine() const;
  bool wifiOnly() const { return m_settings && m_settings->wifiOnly; }
  bool notifyOnComplete() const { return m_settings && m_settings->notifyOnComplete; }
  bool capNoteShown() const { return m_settings && m_settings->maxStorageBytes > 0; }
  ui::RecordListModelBase* storageChips() { return &m_storage; }
  ui::RecordListModelBase* queueChips() { return &m_queue; }
  const std::vector<OfflineSettingsChip>& storageRows() const { return m_storage.rows(); }
  const std::vector<OfflineSettingsChip>& queueRows() const { return m_queue.rows(); }

  Q_INVOKABLE void setWifiOnly(bool on);
  Q_INVOKABLE void setNotifyOnComplete(bool on);
  // Selecting or deselecting a chip saves its value.
  Q_INVOKABLE void chooseStorage(int index);
  Q_INVOKABLE void chooseQueueLimit(int index);

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void refresh();

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_settingsSub;
  support::state::Subscription m_statsSub;
  std::optional<OfflineDownloadSettings> m_settings;
  std::optional<OfflineDownloadStats> m_stats;
  ui::RecordListModel<OfflineSettingsChip> m_storage;
  ui::RecordListModel<OfflineSettingsChip> m_queue;
};

}  // namespace tarvio::offline

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "settings/backup_state.h"
#include "settings/user_sync_state.h"
#include "support/state/subscription.h"
#include "ui/controls/tv_text_controller.h"

namespace tarvio::support::router {
class Router;
}

namespace tarvio::settings {

// The backup page: the sync switch, the last sync's time and "sync now"; the export with the
// last file's path, the path field and the import, and the last failure; the backup buttons are
// disabled while either runs, the sync button while a sync runs. Back pops the page.
// UI thread only.
class BackupScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString exportPath READ exportPath NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(tarvio::ui::TvTextController* pathField READ pathField CONSTANT)
  Q_PROPERTY(bool autoSync READ autoSync NOTIFY changed)
  Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
  Q_PROPERTY(QString autoSyncSubtitle READ autoSyncSubtitle NOTIFY changed)
  // "Ultima sincronizare: dd.MM.yyyy HH:mm" (local time) or "—", " (în curs…)" while syncing.
  Q_PROPERTY(QString lastSyncLine READ lastSyncLine NOTIFY changed)

 public:
  explicit BackupScreenViewModel(QObject* parent = nullptr);
  explicit BackupScreenViewModel(support::state::ProviderContainer& container,
                                 QObject* parent = nullptr);
  ~BackupScreenViewModel() override;

  bool busy() const { return m_state.isBusy; }
  // "" before the first export of this run.
  QString exportPath() const;
  // "" without a failure.
  QString error() const;
  ui::TvTextController* pathField() { return &m_pathField; }
  bool autoSync() const { return m_sync.autoSyncEnabled; }
  bool syncing() const { return m_sync.isSyncing; }
  QString autoSyncSubtitle() const;
  QString lastSyncLine() const;

  Q_INVOKABLE void exportBackup();
  // Restores the file the field names.
  Q_INVOKABLE void importBackup();
  Q_INVOKABLE void back();
  Q_INVOKABLE void setAutoSync(bool on);
  // Nothing while a sync runs.
  Q_INVOKABLE void syncNow();

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_watch;
  support::state::Subscription m_syncWatch;
  BackupState m_state;
  UserSyncState m_sync;
  ui::TvTextController m_pathField;
};

}  // namespace tarvio::settings

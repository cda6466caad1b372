#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "settings/backup_state.h"
#include "support/state/subscription.h"
#include "ui/controls/tv_text_controller.h"

namespace tarvio::support::router {
class Router;
}

namespace tarvio::settings {

// The backup page: the export with the last file's path, the path field and the import, and
// the last failure; the buttons are disabled while either runs. Back pops the page.
// UI thread only.
class BackupScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString exportPath READ exportPath NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(tarvio::ui::TvTextController* pathField READ pathField CONSTANT)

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

  Q_INVOKABLE void exportBackup();
  // Restores the file the field names.
  Q_INVOKABLE void importBackup();
  Q_INVOKABLE void back();

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_watch;
  BackupState m_state;
  ui::TvTextController m_pathField;
};

}  // namespace tarvio::settings

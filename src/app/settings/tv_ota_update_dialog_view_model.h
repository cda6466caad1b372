#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/app_update_manifest.h"
#include "settings/app_update_state.h"
#include "settings/update_check_result.h"
#include "support/coro/life_token.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::settings {

// The update dialog's state: the offered update's texts, the running download's progress and
// errors from the update state, and the two buttons. A download it starts belongs to the update
// notifier and goes on when the dialog has closed. UI thread only.
class TvOtaUpdateDialogViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by showTvOtaUpdateDialog")
  Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
  Q_PROPERTY(QString installedLine READ installedLine CONSTANT)
  Q_PROPERTY(QString changelog READ changelog CONSTANT)
  Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
  Q_PROPERTY(bool progressShown READ progressShown NOTIFY changed)
  Q_PROPERTY(double progressValue READ progressValue NOTIFY changed)
  Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
  Q_PROPERTY(QString stateError READ stateError NOTIFY changed)
  Q_PROPERTY(QString resultError READ resultError NOTIFY changed)
  Q_PROPERTY(QString downloadLabel READ downloadLabel NOTIFY changed)

 public:
  TvOtaUpdateDialogViewModel(support::state::ProviderContainer& container, UpdateCheckResult result,
                             data::AppUpdateManifest manifest, QString deviceLabel,
                             QObject* parent = nullptr);
  ~TvOtaUpdateDialogViewModel() override;

  QString versionLine() const;
  QString installedLine() const;
  QString changelog() const;
  bool downloading() const { return m_state.isDownloading; }
  bool progressShown() const { return m_state.isDownloading && m_state.downloadProgress; }
  double progressValue() const;
  QString progressText() const;
  QString stateError() const;
  QString resultError() const;
  QString downloadLabel() const { return downloadLabelOf(m_state); }

  // "50% · 1.0 MB / 2.0 MB".
  static QString progressTextOf(const DownloadProgress& progress);
  static QString downloadLabelOf(const AppUpdateState& state);

  // The download button: starts the download of the offered update (nothing while one runs).
  Q_INVOKABLE void download();
  // "Mai târziu": snoozes the offered version, then asks the dialog to close.
  Q_INVOKABLE void later();
  // Asks the dialog to close.
  Q_INVOKABLE void close() { emit closeRequested(); }
  // Closes it for an opener that is going: the focus is then left where the window puts it.
  void closeForGoneOpener() {
    m_openerGone = true;
    emit closeRequested();
  }
  bool openerGone() const { return m_openerGone; }
  // From the dialog once it has closed, whichever way; `closed` comes once (a second one would
  // reach an awaiter that has gone).
  Q_INVOKABLE void dialogClosed() {
    if (m_closed) return;
    m_closed = true;
    emit closed();
  }

 signals:
  void changed();
  void closeRequested();
  void closed();

 private:
  using Self = QPointer<TvOtaUpdateDialogViewModel>;
  static QCoro::Task<void> snoozeThenClose(Self self);

  support::state::ProviderContainer& m_container;
  UpdateCheckResult m_result;
  data::AppUpdateManifest m_manifest;
  QString m_deviceLabel;
  AppUpdateState m_state;
  support::state::Subscription m_watch;
  bool m_openerGone = false;
  bool m_closed = false;
  support::LifeToken m_life;
};

}  // namespace tarvio::settings

#pragma once

#include <chrono>
#include <optional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "settings/app_update_state.h"
#include "settings/settings_update_lines.h"
#include "settings/update_rollback_choice_row.h"
#include "support/coro/life_token.h"
#include "support/state/subscription.h"
#include "ui/controls/snack_bar.h"
#include "ui/models/record_list_model.h"

namespace tarvio::ui {
class QmlTrailerLaunchDialog;
}  // namespace tarvio::ui

namespace tarvio::settings {

class TvOtaUpdateDialogViewModel;

// The update block of the settings page: the running version, channel and rollback lines, the
// manual check, the two switches, the channel choice and one "Revert to" row per rollback
// choice. Once its view is in a window it loads the update state, and a while later (while still
// shown) asks the server's rollback catalogue. After an await, a snack bar or dialog appears only
// while the section is still shown; its dialogs open over its window and close when it goes. UI
// thread only.
class SettingsUpdateSectionViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // The view's window and whether the view is visible, which QML binds (`window:
  // section.Window.window`, `visible: section.visible`): where its dialogs open, and whether an
  // answer still shows.
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY changed)
  Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY changed)
  Q_PROPERTY(bool stateLoaded READ stateLoaded NOTIFY changed)
  Q_PROPERTY(QString currentVersionLine READ currentVersionLine NOTIFY changed)
  Q_PROPERTY(QString channelLine READ channelLine NOTIFY changed)
  Q_PROPERTY(QString buildDateLine READ buildDateLine NOTIFY changed)
  Q_PROPERTY(QString rollbackLine READ rollbackLine NOTIFY changed)
  Q_PROPERTY(bool rollbackAvailable READ rollbackAvailable NOTIFY changed)
  Q_PROPERTY(QString checkSubtitle READ checkSubtitle NOTIFY changed)
  Q_PROPERTY(bool checking READ checking NOTIFY changed)
  Q_PROPERTY(bool rollingBack READ rollingBack NOTIFY changed)
  Q_PROPERTY(bool autoCheck READ autoCheck NOTIFY changed)
  Q_PROPERTY(bool autoDownloadWifi READ autoDownloadWifi NOTIFY changed)
  Q_PROPERTY(QString channel READ channel NOTIFY changed)
  Q_PROPERTY(QStringList historyLines READ historyLines NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* choices READ choices CONSTANT)
  Q_PROPERTY(tarvio::ui::SnackBar* snack READ snack CONSTANT)

 public:
  static constexpr std::chrono::milliseconds kCatalogueDelay{6000};
  static constexpr std::chrono::milliseconds kSnackTime{4000};

  explicit SettingsUpdateSectionViewModel(QObject* parent = nullptr);
  ~SettingsUpdateSectionViewModel() override;

  QQuickWindow* window() const { return m_window; }
  void setWindow(QQuickWindow* window);
  bool visible() const { return m_visible; }
  void setVisible(bool visible);
  bool stateLoaded() const { return m_lines.stateLoaded; }
  QString currentVersionLine() const { return m_lines.currentVersion; }
  QString channelLine() const { return m_lines.channel; }
  QString buildDateLine() const { return m_lines.buildDate; }
  QString rollbackLine() const { return m_lines.rollback; }
  bool rollbackAvailable() const { return m_lines.rollbackAvailable; }
  QString checkSubtitle() const { return m_lines.checkSubtitle; }
  bool checking() const { return m_state.isChecking; }
  bool rollingBack() const { return m_state.isRollingBack; }
  bool autoCheck() const { return m_state.settings.autoCheck; }
  bool autoDownloadWifi() const { return m_state.settings.autoDownloadWifi; }
  QString channel() const { return QString::fromStdString(m_state.settings.channel); }
  QStringList historyLines() const { return m_lines.history; }
  ui::RecordListModelBase* choices() { return &m_choices; }
  ui::SnackBar* snack() { return &m_snack; }
  // The open update dialog's state, or null.
  TvOtaUpdateDialogViewModel* openUpdateDialog() const { return m_updateDialog; }
  // Steps still running (a test waits for none before its container ends).
  int stepsInFlight() const { return m_stepsInFlight; }

  // This system's name, as the update dialog's device label.
  static QString deviceLabel();
  // The wait before the catalogue is asked, for every section made from now (tests shrink it).
  static void setCatalogueDelayForTesting(std::optional<std::chrono::milliseconds> delay);

  Q_INVOKABLE void checkManual();
  Q_INVOKABLE void setAutoCheck(bool value);
  Q_INVOKABLE void setAutoDownloadWifi(bool value);
  Q_INVOKABLE void setChannel(const QString& channel);
  // A "Revert to" row: asks first; nothing while a rollback runs.
  Q_INVOKABLE void revert(int row);

 signals:
  void changed();

 private:
  using Self = QPointer<SettingsUpdateSectionViewModel>;

  void servicesArrived(support::state::ProviderContainer& container) override;
  void startWhenShown();
  void onState(const AppUpdateState& state);
  // Visible and in a window.
  bool shown() const { return m_visible && m_window; }
  void showSnack(const QString& text);
  static QCoro::Task<void> checkManualStep(Self self);
  static QCoro::Task<void> confirmRollback(Self self, data::OtaInstallRecord choice);
  static QCoro::Task<void> settle(Self self, QCoro::Task<void> step, const char* what);

  support::state::ProviderContainer* m_container = nullptr;
  QPointer<QQuickWindow> m_window;
  bool m_visible = false;
  support::state::Subscription m_watch;
  AppUpdateState m_state;
  SettingsUpdateLines m_lines;
  ui::RecordListModel<UpdateRollbackChoiceRow> m_choices;
  ui::SnackBar m_snack;
  QTimer m_catalogueTimer;
  QPointer<TvOtaUpdateDialogViewModel> m_updateDialog;
  QPointer<QObject> m_rollbackQuestion;
  QPointer<ui::QmlTrailerLaunchDialog> m_rollbackAnswer;
  bool m_started = false;
  int m_stepsInFlight = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::settings

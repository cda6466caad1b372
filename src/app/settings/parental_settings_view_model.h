#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/parental/parental_config_notifier.h"
#include "frame/parental/parental_config_state.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::settings {

// The parental settings page: the PIN (set or changed through the PIN dialog), the lock switch,
// the adult mode, the PIN time-out and the settings PIN. It shows the stored values after every
// reload and is busy while one of its changes runs; once it was closed (or is gone) it shows no
// message. Pushed without a route: closed() tells the page that opened it. UI thread only.
class ParentalSettingsViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool hasPin READ hasPin NOTIFY changed)
  Q_PROPERTY(bool lockEnabled READ lockEnabled NOTIFY changed)
  Q_PROPERTY(bool lockSwitchEnabled READ lockSwitchEnabled NOTIFY changed)
  Q_PROPERTY(QString lockSubtitle READ lockSubtitle NOTIFY changed)
  Q_PROPERTY(QString pinRowTitle READ pinRowTitle NOTIFY changed)
  Q_PROPERTY(QString adultMode READ adultMode NOTIFY changed)
  Q_PROPERTY(QString pinTimeout READ pinTimeout NOTIFY changed)
  Q_PROPERTY(bool requirePinForSettings READ requirePinForSettings NOTIFY changed)

 public:
  explicit ParentalSettingsViewModel(QObject* parent = nullptr);
  explicit ParentalSettingsViewModel(support::state::ProviderContainer& container,
                                     QObject* parent = nullptr);
  ~ParentalSettingsViewModel() override;

  // Until the first load ends; the reload after each change keeps the rows (and the focus).
  bool loading() const { return m_state.isLoading && !m_shown; }
  bool busy() const { return m_busy; }
  bool hasPin() const { return m_state.config.hasPin(); }
  bool lockEnabled() const { return m_state.config.enabled; }
  bool lockSwitchEnabled() const { return hasPin() && !m_busy; }
  QString lockSubtitle() const;
  QString pinRowTitle() const;
  // The stored member names: "hide" or "pin"; "always", "minutes5", "minutes15", "minutes60".
  QString adultMode() const;
  QString pinTimeout() const;
  bool requirePinForSettings() const { return m_state.config.requirePinForSettings; }

  Q_INVOKABLE void setLockEnabled(bool enabled);
  // Sets a PIN when none is stored, else changes it (old PIN, then the new one twice).
  Q_INVOKABLE void runPinFlow();
  Q_INVOKABLE void chooseAdultMode(const QString& mode);
  Q_INVOKABLE void choosePinTimeout(const QString& timeout);
  Q_INVOKABLE void setRequirePinForSettings(bool required);
  // Back: the page goes; from now on nothing it started shows a message.
  Q_INVOKABLE void close();

 signals:
  void changed();
  void closed();

 private:
  using Self = QPointer<ParentalSettingsViewModel>;

  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  bool present() const { return !m_closed; }
  void setBusy(bool busy);
  void snack(const QString& text) const;
  static QCoro::Task<void> switchLock(Self self, bool enabled);
  static QCoro::Task<void> pinFlow(Self self);
  static QCoro::Task<void> changeSetting(Self self,
                                         frame::ParentalConfigNotifier::SettingsChange change);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_config;
  frame::ParentalConfigState m_state;
  bool m_shown = false;  // a load has ended since the page opened
  bool m_busy = false;
  bool m_closed = false;
};

}  // namespace tarvio::settings

#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// The sign-in page: server, user name and password; signIn() hands them to the session notifier.
// The error is the session's user-facing text, shown as plain text.
class LoginViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString server READ server WRITE setServer NOTIFY changed)
  Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY servicesChanged)
  Q_PROPERTY(QString serverLabel READ serverLabel NOTIFY servicesChanged)
  Q_PROPERTY(QString usernameLabel READ usernameLabel NOTIFY servicesChanged)
  Q_PROPERTY(QString passwordLabel READ passwordLabel NOTIFY servicesChanged)
  Q_PROPERTY(QString signInLabel READ signInLabel NOTIFY servicesChanged)
  Q_PROPERTY(QString busyLabel READ busyLabel NOTIFY servicesChanged)

 public:
  // QML-made: over the bound `services`.
  explicit LoginViewModel(QObject* parent = nullptr);
  LoginViewModel(support::state::ProviderContainer& container, QObject* parent = nullptr);
  ~LoginViewModel() override;

  QString server() const { return m_server; }
  QString username() const { return m_username; }
  QString password() const { return m_password; }
  void setServer(const QString& v);
  void setUsername(const QString& v);
  void setPassword(const QString& v);
  bool busy() const { return m_busy; }
  QString error() const { return m_error; }
  QString title() const;
  QString serverLabel() const;
  QString usernameLabel() const;
  QString passwordLabel() const;
  QString signInLabel() const;
  QString busyLabel() const;

  // Does nothing while a sign-in runs; empty fields give their own message.
  Q_INVOKABLE void signIn();
  // Resolves when the running sign-in has ended (for tests).
  QCoro::Task<bool> signInAndWait();

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  QCoro::Task<bool> run();

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_auth;
  QString m_server;
  QString m_username;
  QString m_password;
  QString m_error;
  bool m_busy = false;
};

}  // namespace tarvio::frame

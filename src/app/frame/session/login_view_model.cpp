/*
 * Backs the sign-in page: holds the typed fields, checks them, passes them to the session notifier
 * and shows its error text. Data goes out through run() and comes back on two paths, the success
 * flag as the awaited result and the error through the listener. The container may come with the
 * constructor or later through servicesArrived, and until then the page has texts but cannot sign
 * in.
 */
#include "frame/session/login_view_model.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "support/state/provider_container.h"
#include "ui/strings/app_strings.h"

namespace tarvio::frame {

LoginViewModel::LoginViewModel(QObject* parent) : ScopedViewModel(parent) {}

LoginViewModel::LoginViewModel(support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

void LoginViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

LoginViewModel::~LoginViewModel() = default;

// Listens for the error text alone; other changes of the session state emit nothing. A state
// without an error reads as empty text and so also clears a message on the page.
void LoginViewModel::attach() {
  if (!m_container) return;
  m_auth = m_container->listen(authProvider, [this](const auto&, const AuthState& s) {
    const QString text = s.error ? QString::fromStdString(*s.error) : QString();
    if (text == m_error) return;
    m_error = text;
    emit changed();
  });
}

// An equal value emits nothing, so a field bound in both directions settles instead of signalling
// forever.
void LoginViewModel::setServer(const QString& v) {
  if (v == m_server) return;
  m_server = v;
  emit changed();
}

void LoginViewModel::setUsername(const QString& v) {
  if (v == m_username) return;
  m_username = v;
  emit changed();
}

void LoginViewModel::setPassword(const QString& v) {
  if (v == m_password) return;
  m_password = v;
  emit changed();
}

namespace {

// The page's texts in the UI language (Romanian before the preferences are read).
ui::AppStrings stringsOf(support::state::ProviderContainer* c) {
  return ui::AppStrings(c ? c->read(appPreferencesProvider).preferences.uiLanguage
                          : data::AppUiLanguage::romanian);
}

}  // namespace

// The texts are looked up at each call and not stored, so the next read after a language change
// gives the new language.
QString LoginViewModel::title() const { return stringsOf(m_container).loginTitle(); }
QString LoginViewModel::serverLabel() const { return stringsOf(m_container).loginServer(); }
QString LoginViewModel::usernameLabel() const { return stringsOf(m_container).loginUsername(); }
QString LoginViewModel::passwordLabel() const { return stringsOf(m_container).loginPassword(); }
QString LoginViewModel::signInLabel() const { return stringsOf(m_container).loginSignIn(); }
QString LoginViewModel::busyLabel() const { return stringsOf(m_container).loginBusy(); }

// Drops the task, as a button has no use for the result; signInAndWait is the same run for callers
// that need it.
void LoginViewModel::signIn() { run(); }

QCoro::Task<bool> LoginViewModel::signInAndWait() { return run(); }

QCoro::Task<bool> LoginViewModel::run() {
  // One attempt at a time: a second press while busy returns false and changes nothing.
  if (m_busy || !m_container) co_return false;
  // Server and user name are trimmed, but the password is taken as typed, since spaces can be part
  // of it. A password of spaces alone therefore passes this check.
  if (m_server.trimmed().isEmpty() || m_username.trimmed().isEmpty() || m_password.isEmpty()) {
    m_error = stringsOf(m_container).loginMissingFields();
    emit changed();
    co_return false;
  }
  m_busy = true;
  m_error.clear();  // the last try's error is not this one's
  emit changed();
  // The page may be closed during the sign-in. QPointer turns null when the object is deleted, so
  // it is tested after the co_await before any member is touched.
  QPointer<LoginViewModel> self(this);
  // The empty endpoint list makes the notifier look up the cached routes or the configured
  // backends itself.
  LoginCredentials credentials{m_server.trimmed().toStdString(),
                               m_username.trimmed().toStdString(),
                               m_password.toStdString(),
                               std::nullopt,
                               {}};
  auto attempt = m_container->notifier(authProvider).loginFromResolvedCredentials(credentials);
  // A failed login comes back as false, not as an exception, with its text already delivered
  // through the listener.
  const bool ok = co_await std::move(attempt);
  if (!self) co_return ok;
  m_busy = false;
  // Kept after a failure so the user can correct and retry, and dropped from the page once it has
  // worked.
  if (ok) m_password.clear();
  emit changed();
  co_return ok;
}

}  // namespace tarvio::frame

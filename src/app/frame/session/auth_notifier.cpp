/*
 * Runs the session operations as coroutines that end by publishing a whole new state. Each public
 * operation first takes a new number, copies what it needs onto its own frame, awaits the
 * repository, and publishes only if the notifier still lives and the number is still the latest.
 * The number is therefore the one thing that orders overlapping operations, and a new operation
 * must raise it before its first co_await. The background refresh is the exception: it runs under
 * the number of the bootstrap that started it.
 */
#include "frame/session/auth_notifier.h"

#include <utility>

#include "data/config/operator_settings.h"
#include "data/errors/user_facing_error.h"
#include "frame/common/frame_log.h"
#include "panel/backend/iptv_backend_catalog.h"
#include "support/log/redact.h"
#include "support/secure_store/secure_store.h"
#include "ui/strings/app_strings.h"

namespace tarvio::frame {

AuthNotifier::AuthNotifier(std::shared_ptr<panel::AuthRepository> repository,
                           std::shared_ptr<panel::IptvRoutesCacheDao> routes)
    : StateNotifier<AuthState>(AuthState{}),
      m_repository(std::move(repository)),
      m_routes(std::move(routes)) {}

AuthNotifier::~AuthNotifier() = default;

// Rethrows to get at the message, and removes the password from it before writing, since an error
// text may quote the request. Being static, it can run even after the notifier is gone.
void AuthNotifier::logFailure(const char* what, std::exception_ptr error,
                              const std::string& password) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    qCWarning(lcAuth).noquote() << what << "failed:"
                                << QString::fromStdString(
                                       support::log::redact(e.what(), {password}));
  } catch (...) {
    qCWarning(lcAuth) << what << "failed";
  }
}

// Key store failures with a known cause get their own text. A SecureStoreError that is neither
// case leaves the try block without returning and, like every other exception, gets the general
// message below.
std::string AuthNotifier::errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const support::secure_store::SecureStoreError& e) {
    // The session keeps one text; the sign-in page is Romanian first.
    if (e.noKeyring()) return ui::AppStrings().loginNoKeyring().toStdString();
    if (e.noAnswer()) return ui::AppStrings().loginKeyringNoAnswer().toStdString();
  } catch (...) {
  }
  return data::UserFacingError::message(error, "auth");
}

// Replaces all three fields: an omitted session or error is cleared, not kept, so a caller that
// wants to keep the session must pass it.
void AuthNotifier::publish(AuthStatus status, std::optional<panel::AccountSession> session,
                           std::optional<std::string> error) {
  setState(AuthState{status, std::move(session), std::move(error)});
}

// Prefers the locally stored session, so the user gets in without waiting for the panel. Only when
// there is none does it wait for the online restore, with the state left at loading meanwhile.
QCoro::Task<void> AuthNotifier::bootstrap() {
  const std::uint64_t operation = ++m_operation;
  const support::LifeToken::Watch life = m_life.watch();
  // The coroutine's own shared pointer keeps the repository alive across the co_await even if the
  // notifier is destroyed in the meantime.
  auto repository = m_repository;
  publish(AuthStatus::loading);
  try {
    auto local = co_await repository->restoreSessionLocal();
    // The order matters: expired() is asked of the local copy first, and the short circuit keeps
    // current(), a member call, from running on a destroyed notifier.
    if (life.expired() || !current(life, operation)) co_return;
    if (local) {
      publish(AuthStatus::authenticated, std::move(local));
      // Not awaited, so bootstrap ends here while the refresh goes on. It gets this operation's
      // number instead of a new one, so any later sign-in, refresh or sign-out makes its result
      // stale.
      refreshSessionInBackground(operation);
      co_return;
    }
    auto online = co_await repository->restoreSession();
    if (life.expired() || !current(life, operation)) co_return;
    if (online) {
      publish(AuthStatus::authenticated, std::move(online));
    } else {
      publish(AuthStatus::unauthenticated);
    }
  } catch (...) {
    if (life.expired() || !current(life, operation)) co_return;
    publish(AuthStatus::unauthenticated, std::nullopt, errorText(std::current_exception()));
  }
}

QCoro::Task<void> AuthNotifier::refreshSessionInBackground(std::uint64_t operation) {
  const support::LifeToken::Watch life = m_life.watch();
  auto repository = m_repository;
  std::optional<panel::AccountSession> session;
  try {
    session = co_await repository->restoreSession();
  } catch (...) {
    co_return;  // silent: the stored session stays in use
  }
  if (!session || life.expired() || !current(life, operation)) co_return;
  publish(AuthStatus::authenticated, std::move(session));
}

QCoro::Task<void> AuthNotifier::refresh() {
  // Without a session nothing happens, and no number is taken, so an operation already running is
  // not disturbed.
  if (!state().session) co_return;
  const std::uint64_t operation = ++m_operation;
  const support::LifeToken::Watch life = m_life.watch();
  auto repository = m_repository;
  // Copied before publishing, because publish replaces the state this reference points into and
  // the failure path needs the old session again.
  const panel::AccountSession old = *state().session;
  publish(AuthStatus::loading, old);
  try {
    auto fresh = co_await repository->refreshCurrentSession();
    if (life.expired() || !current(life, operation)) co_return;
    publish(AuthStatus::authenticated, std::move(fresh));
  } catch (...) {
    if (life.expired() || !current(life, operation)) co_return;
    // A failed refresh does not sign the user out: the old session returns as authenticated, with
    // the error text beside it.
    publish(AuthStatus::authenticated, old, errorText(std::current_exception()));
  }
}

// The state changes only after the repository has finished. If that throws, the exception goes to
// the caller and nothing is published, but results of earlier operations are already stale.
QCoro::Task<void> AuthNotifier::logout() {
  const std::uint64_t operation = ++m_operation;
  const support::LifeToken::Watch life = m_life.watch();
  auto repository = m_repository;
  co_await repository->logout();
  if (life.expired() || !current(life, operation)) co_return;
  publish(AuthStatus::unauthenticated);
}

// An empty cache, a failed read and a missing cache object all lead to the same fallback.
QCoro::Task<std::vector<panel::IptvBackendEndpoint>> AuthNotifier::signInEndpoints() {
  auto routes = m_routes;
  std::vector<panel::IptvBackendEndpoint> cached;
  try {
    if (routes) cached = co_await routes->loadEnabledRoutes();
  } catch (...) {
    cached.clear();  // an unreadable cache: the configured backends instead
  }
  if (!cached.empty()) co_return cached;
  co_return panel::IptvBackendCatalog::fromHosts(data::OperatorSettings::current().backendHosts);
}

QCoro::Task<bool> AuthNotifier::loginFromResolvedCredentials(LoginCredentials credentials) {
  const std::uint64_t operation = ++m_operation;
  const support::LifeToken::Watch life = m_life.watch();
  auto repository = m_repository;
  // Clears the last error but keeps the session in the state while the attempt runs; success
  // replaces it and failure removes it.
  publish(AuthStatus::unauthenticated, state().session);
  try {
    auto endpoints = credentials.endpoints;
    if (endpoints.empty()) endpoints = co_await signInEndpoints();
    // Needed even when the endpoints were given, because the branch above may have suspended the
    // coroutine.
    if (life.expired() || !current(life, operation)) co_return false;
    // The task is made before the co_await: GCC 12 mishandles temporaries that live across one.
    auto attempt =
        repository->login(credentials.serverUrl, credentials.username, credentials.password,
                          std::move(endpoints), credentials.displayName);
    auto session = co_await std::move(attempt);
    if (life.expired() || !current(life, operation)) co_return false;
    publish(AuthStatus::authenticated, std::move(session));
    co_return true;
  } catch (...) {
    // Logged before the stale check, so a failure is recorded even when its result is dropped. It
    // uses only the static method and the coroutine's own credentials.
    logFailure("sign-in", std::current_exception(), credentials.password);
    if (life.expired() || !current(life, operation)) co_return false;
    publish(AuthStatus::unauthenticated, std::nullopt, errorText(std::current_exception()));
    co_return false;
  }
}

// Ends a start-up that takes too long or fails elsewhere. Raising the number makes a late
// bootstrap result stale, so it cannot replace this message; a user already signed in is left
// alone.
void AuthNotifier::abortBootstrap(std::string message) {
  if (state().status == AuthStatus::authenticated) return;
  ++m_operation;
  publish(AuthStatus::unauthenticated, std::nullopt, std::move(message));
}

}  // namespace tarvio::frame

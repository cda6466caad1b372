/*
 * Signs accounts in against the panel and turns its answer into an AccountSession, keeping the
 * secure store and the account row in step. A login walks a list of candidate addresses, while
 * restores and refreshes first look up the stored password and then check only the account's own
 * address. Both routes go through the same time-limited request, and touch the store and then the
 * row only once the panel has accepted. Whether the store answered during the lookup is carried
 * into the refresh, where it decides which of the two places keeps the password.
 */
#include "panel/auth_repository.h"

#include <algorithm>
#include <exception>
#include <functional>

#include <QString>

#include "data/data_log.h"
#include "support/coro/with_timeout.h"
#include "support/errors/timeout_error.h"
#include "support/http/url_format_error.h"
#include "support/log/redact.h"
#include "support/secure_store/secure_store.h"
#include "support/text/text_functions.h"

namespace tarvio::panel {

namespace {

// Tells whether the login may go on to the next address. Statuses 403 and 461 and network failures
// allow it; a 401 that is not a network failure does not, since asking another backend would only
// repeat a refusal.
bool movesOn(const XtreamApiException& e) {
  return e.statusCode() == 403 || e.statusCode() == 461 || e.kind() == XtreamFailureKind::network;
}

}  // namespace

AuthRepository::AuthRepository(XtreamApiClient& api, data::AccountDao& accounts,
                               data::SecureCredentialStore& credentials,
                               const support::Clock& clock, PerformanceMarks* marks,
                               std::chrono::milliseconds loginTimeout)
    : m_api(api),
      m_accounts(accounts),
      m_credentials(credentials),
      m_clock(clock),
      m_marks(marks),
      m_loginTimeout(loginTimeout) {}

void AuthRepository::mark(bool start, const char* name) {
  // Timings are optional, so callers may mark freely without testing for a marks object.
  if (!m_marks) return;
  if (start) {
    m_marks->start(name);
  } else {
    m_marks->end(name);
  }
}

// The parameters are taken by value because the coroutine frame then owns them; references to a
// caller's strings could dangle after the first co_await.
QCoro::Task<AccountSession> AuthRepository::login(std::string serverUrl, std::string username,
                                                  std::string password,
                                                  std::vector<IptvBackendEndpoint> endpoints,
                                                  std::optional<std::string> displayName) {
  // Runs before any request, so a typed address that does not parse fails at once.
  const std::string address = normalizeServerUrl(serverUrl);
  const std::string typedName = support::text::trimmed(username);
  Answer answer = co_await authenticateWithFallback(endpoints, password, address, typedName);

  // A panel that reports no user name keeps the one the user typed.
  const std::string& reported = answer.auth.userInfo.username;
  // This name and the address that answered identify the password in the secure store as well as
  // the row. Later lookups use the row's two values, so both writes below must be given the same
  // pair.
  const std::string name = support::text::trimmed(reported).empty() ? typedName : reported;
  const auto& info = answer.auth.userInfo;
  // The password first: a keyring that refuses it leaves no half-signed-in account behind.
  co_await m_credentials.savePassword(password, answer.serverUrl, name);
  // Arguments are built before the co_await: GCC 12 mishandles temporaries that live across one.
  data::AccountUpsert upsert{info.expDate, info.maxConnections, answer.serverUrl, name,
                             displayName.value_or(name)};
  const data::Account stored = co_await m_accounts.upsertAccount(std::move(upsert));
  // Braced initialisers are evaluated left to right, so info and serverInfo, which live inside
  // answer.auth, are read before the next element moves it away. Keep this order.
  co_return AccountSession{
      stored.copyWith(info.expDate, m_clock.nowMs(), info.maxConnections, answer.auth.serverInfo),
      std::move(answer.auth), std::move(endpoints)};
}

// Returns the first address that accepts the account. With typed address A and endpoints B and A,
// the candidates are A, B, A: if A answers 403 and B has a network failure, the second A is
// skipped and B's failure is thrown.
QCoro::Task<AuthRepository::Answer> AuthRepository::authenticateWithFallback(
    std::vector<IptvBackendEndpoint> endpoints, std::string password, std::string serverUrl,
    std::string username) {
  std::vector<std::string> candidates{serverUrl};
  for (const auto& endpoint : endpoints) {
    // An entry with a blank host is dropped before its base address is built.
    if (support::text::trimmed(endpoint.host).empty()) continue;
    const std::string base = support::text::trimmed(endpoint.baseUrl());
    if (!base.empty()) candidates.push_back(base);
  }

  // Holds normalised addresses, so two spellings that normalise alike cost one request.
  std::vector<std::string> tried;
  // Keeps the failure beyond its handler with its type, status and kind intact, so it can be
  // rethrown after the loop.
  std::exception_ptr lastMoving;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    std::string candidate;
    try {
      candidate = normalizeServerUrl(candidates[i]);
      // Called only for its exception; the result is not used. The typed address skips this extra
      // check.
      if (i > 0) XtreamApiClient::normalizeRequestServerUrl(candidate);  // a backend without a host
    } catch (const std::exception&) {
      // Index 0 is the address the user typed, and its parse error has to reach the sign-in page.
      if (i == 0) throw;
      // A bad backend entry must not end a login that another address may still serve.
      qCWarning(data::lcBootstrap).noquote()
          << "login: skipping a backend address that does not parse: " +
                 QString::fromStdString(support::log::redact(candidates[i], {password, username}));
      continue;
    }
    if (std::find(tried.begin(), tried.end(), candidate) != tried.end()) continue;
    tried.push_back(candidate);
    try {
      auto auth = co_await authenticateWithTimeout(password, candidate, username);
      co_return Answer{std::move(auth), candidate};
    } catch (const XtreamApiException& e) {
      // Final errors leave the loop here. A time-out is not handled by this catch at all, so a
      // silent address ends the login after one time limit instead of adding another for each
      // remaining candidate.
      if (!movesOn(e)) throw;
      lastMoving = std::current_exception();
    }
  }
  // The caller sees the failure of the last address tried, not that of the typed one.
  if (lastMoving) std::rethrow_exception(lastMoving);
  throw XtreamApiException(kNoServerReached, std::nullopt, XtreamFailureKind::auth);
}

QCoro::Task<data::PlayerAuthResponse> AuthRepository::authenticateWithTimeout(
    std::string password, std::string serverUrl, std::string username) {
  // The request and the stop callback share this one token, which is how stop reaches the request.
  // The callback captures its own copy of the pointer and does not depend on this frame's local.
  auto cancel = support::http::CancelToken::create();
  try {
    std::function<void()> stop = [cancel] { cancel->cancel("timeout"); };
    auto attempt = support::withTimeout(m_api.authenticate(password, serverUrl, username, cancel),
                                        m_loginTimeout, "login", std::move(stop));
    co_return co_await std::move(attempt);
  } catch (const support::TimeoutError&) {
    // A time-out, not a refusal: the sign-in page tells a silent panel from a wrong password.
    throw support::TimeoutError(kLoginTimeoutText);
  }
}

// Returns the password together with whether the secure store answered. If the store answers
// without a password and the row has one, the result is the row's password and true, after an
// attempt to move it. If the store fails, the result is the row's password and false, and nothing
// is moved.
QCoro::Task<AuthRepository::PasswordLookup> AuthRepository::lookupPassword(data::Account account) {
  const auto read =
      co_await m_credentials.readPasswordDetailed(account.serverUrl, account.username);
  // An empty password counts as none, here and for the row's column below.
  if (read.password && !read.password->empty()) co_return PasswordLookup{read.password, true};
  if (read.failure) {
    qCWarning(data::lcBootstrap) << "Secure storage read failed — fallback to DB password";
  }
  auto stored = co_await m_accounts.getStoredPassword(account.id);
  if (!stored || stored->empty()) co_return PasswordLookup{std::nullopt, read.storeAnswered()};
  if (read.storeAnswered()) {
    try {
      co_await m_credentials.savePassword(*stored, account.serverUrl, account.username);
      // Runs only after the save has succeeded. Clearing first could lose the only copy of the
      // password if the store then refused it.
      co_await m_accounts.clearStoredPassword(account.id);
      qCInfo(data::lcBootstrap) << "moved the stored account password to the secure store";
    } catch (const support::secure_store::SecureStoreError&) {
      qCWarning(data::lcBootstrap)
          << "could not move the stored account password to the secure store; it stays";
    }
  }
  co_return PasswordLookup{stored, read.storeAnswered()};
}

QCoro::Task<std::optional<AccountSession>> AuthRepository::restoreSession() {
  qCInfo(data::lcBootstrap) << "restoreSession: load active account";
  mark(true, "bootstrap");
  // Declared outside the try so that the mark is closed before the session is returned; the
  // handler closes it on the failing path.
  std::optional<AccountSession> session;
  try {
    session = co_await restoreOnline();
  } catch (...) {
    mark(false, "bootstrap");
    throw;
  }
  mark(false, "bootstrap");
  co_return session;
}

QCoro::Task<std::optional<AccountSession>> AuthRepository::restoreOnline() {
  const auto account = co_await m_accounts.getActiveAccount();
  if (!account) {
    qCInfo(data::lcBootstrap) << "restoreSession: no active account";
    co_return std::nullopt;
  }
  qCInfo(data::lcBootstrap) << "restoreSession: read secure storage";
  mark(true, "secure_storage");
  PasswordLookup lookup;
  // A failure of the lookup is passed on to the caller once the timing is closed, unlike a failure
  // of the panel check further down.
  try {
    lookup = co_await lookupPassword(*account);
  } catch (...) {
    mark(false, "secure_storage");
    throw;
  }
  mark(false, "secure_storage");
  const auto& password = lookup.password;
  if (!password || password->empty()) {
    qCInfo(data::lcBootstrap) << "restoreSession: password unavailable";
    co_return std::nullopt;
  }
  qCInfo(data::lcBootstrap) << "restoreSession: xtream auth";
  mark(true, "xtream_auth");
  std::optional<AccountSession> session;
  std::string failure;
  // Whatever refresh throws ends here as text for the log, and the caller gets no session.
  // Start-up therefore goes on without a session when the panel cannot be reached.
  try {
    session = co_await refresh(*account, *password, lookup.storeAnswered);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  mark(false, "xtream_auth");
  if (!session) {
    qCWarning(data::lcBootstrap).noquote()
        << QString::fromStdString("restoreSession: auth failed — " +
                                  support::log::redact(failure, {*password, account->username}));
    co_return std::nullopt;
  }
  qCInfo(data::lcBootstrap) << "restoreSession: success";
  co_return session;
}

// Sends nothing to the panel, but is not read-only: lookupPassword may still move the row's
// password to the secure store.
QCoro::Task<std::optional<AccountSession>> AuthRepository::restoreSessionLocal() {
  const auto account = co_await m_accounts.getActiveAccount();
  if (!account) co_return std::nullopt;
  const auto lookup = co_await lookupPassword(*account);
  const auto& password = lookup.password;
  if (!password || password->empty()) co_return std::nullopt;
  // Stands in for the panel's answer. The auth flag and the status are assumed, not checked; an
  // unknown expiry becomes 0 and an unknown connection limit becomes 1.
  data::UserInfo info;
  info.username = account->username;
  info.password = *password;
  info.auth = 1;
  info.status = "Active";
  info.expDate = account->expDate.value_or(0);
  info.maxConnections = account->maxConnections.value_or(1);
  co_return AccountSession{*account, {info, account->serverInfo.value_or(data::ServerInfo{})}, {}};
}

QCoro::Task<AccountSession> AuthRepository::refreshSession(data::Account account,
                                                           std::string password) {
  // Passing true means the secure store is written, and a failure of that write reaches the caller
  // even though the panel has accepted the password.
  co_return co_await refresh(std::move(account), std::move(password), true);
}

QCoro::Task<AccountSession> AuthRepository::refresh(data::Account account, std::string password,
                                                    bool storeAnswered) {
  // Comes before every write, so a refused or timed-out check leaves both the store and the row as
  // they were.
  auto auth = co_await authenticateWithTimeout(password, account.serverUrl, account.username);
  if (storeAnswered) {
    // Kept in the secure store before the row's password column is emptied by the upsert.
    co_await m_credentials.savePassword(password, account.serverUrl, account.username);
  } else {
    // A store that just timed out or failed would only fail again after its own bound; the
    // column keeps the password until a later start finds the store working.
    qCInfo(data::lcBootstrap) << "refresh: secure store unavailable, the account row keeps it";
  }
  // The last value is true only when the store did not answer. The row's column is then the copy
  // to rely on, and emptying it would leave the next start without a password.
  data::AccountUpsert upsert{auth.userInfo.expDate, auth.userInfo.maxConnections,
                             account.serverUrl,     account.username,
                             std::nullopt,          !storeAnswered};
  const data::Account stored = co_await m_accounts.upsertAccount(std::move(upsert));
  // As in login, serverInfo is read before auth is moved, which depends on the order of these
  // elements.
  co_return AccountSession{
      stored.copyWith(std::nullopt, std::nullopt, std::nullopt, auth.serverInfo),
      std::move(auth),
      {}};
}

// Unlike the restore functions, this reports a missing account or password as an exception,
// because its result has no empty form.
QCoro::Task<AccountSession> AuthRepository::refreshCurrentSession() {
  const auto account = co_await m_accounts.getActiveAccount();
  if (!account) throw XtreamApiException(kNoActiveAccount, std::nullopt, XtreamFailureKind::auth);
  const auto lookup = co_await lookupPassword(*account);
  if (!lookup.password || lookup.password->empty())
    throw XtreamApiException(kNoPassword, std::nullopt, XtreamFailureKind::auth);
  co_return co_await refresh(*account, *lookup.password, lookup.storeAnswered);
}

QCoro::Task<void> AuthRepository::logout() {
  if (const auto account = co_await m_accounts.getActiveAccount()) {
    try {
      co_await m_credentials.deletePassword(account->serverUrl, account->username);
    } catch (const support::secure_store::SecureStoreError& e) {
      // Signing out must not depend on the keyring: the account is deactivated all the same.
      qCWarning(data::lcBootstrap).noquote() << QString::fromStdString(
          std::string("logout: secure store delete failed — ") + e.what());
    }
    // Runs even when the secure store's delete failed, so the row keeps no copy that a later
    // lookup could fall back to.
    co_await m_accounts.clearStoredPassword(account->id);
  }
  // Outside the condition, so it also runs when no active account was found.
  co_await m_accounts.deactivateAll();
}

QCoro::Task<bool> AuthRepository::refreshIptvRouteCatalog() {
  // The local keeps the sync object alive in the coroutine frame until the awaited fetch ends.
  const auto sync = m_routeCatalogSync();
  RouteCatalogFetchOptions options;
  options.force = true;
  co_return co_await sync->fetchIfNeeded(options);
}

namespace {

// Owns its sync object for as long as the fetch runs; nobody awaits it.
QCoro::Task<void> fetchRouteCatalogDetached(std::unique_ptr<IptvRouteCatalogSync> sync,
                                            RouteCatalogFetchOptions options) {
  co_await sync->fetchIfNeeded(options);
}

}  // namespace

void AuthRepository::syncRouteCatalogBackground(std::optional<std::int64_t> serverRoutesVersion) {
  RouteCatalogFetchOptions options;
  options.serverRoutesVersion = serverRoutesVersion;
  // A QCoro task starts at once and runs on after its Task object is dropped. The sync is handed
  // over to the coroutine, so the fetch does not use this repository's members.
  fetchRouteCatalogDetached(m_routeCatalogSync(), options);
}

}  // namespace tarvio::panel

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/account_dao.h"
#include "data/local/secure_credential_store.h"
#include "panel/account_session.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "panel/backend/iptv_route_catalog_sync.h"
#include "panel/performance_marks.h"
#include "panel/xtream_api_client.h"
#include "support/time/clock.h"

namespace tarvio::panel {

// Signs the user in with fall-back across streaming backends, brings the last session back at
// start-up (online or from the stored row), refreshes it and signs out. The password is kept in
// the secure store only. Collaborators are borrowed and outlive the repository. UI thread only.
class AuthRepository {
 public:
  static constexpr const char* kLoginTimeoutText = "Timeout — serverul IPTV nu răspunde (15s)";
  static constexpr const char* kNoServerReached = "Nu se poate conecta la server";
  static constexpr const char* kNoActiveAccount = "Niciun cont activ";
  static constexpr const char* kNoPassword = "Parolă indisponibilă";

  // loginTimeout bounds each address of a login and every refresh; marks may be null (no timings).
  AuthRepository(XtreamApiClient& api, data::AccountDao& accounts,
                 data::SecureCredentialStore& credentials,
                 const support::Clock& clock = support::Clock::system(),
                 PerformanceMarks* marks = nullptr,
                 std::chrono::milliseconds loginTimeout = std::chrono::seconds(15));

  // Tries the typed address, then each endpoint's base address, until one panel accepts the
  // account; stores the account under the address that answered and the password in the secure
  // store. A typed address that does not parse fails with support::http::UrlFormatError; a wrong
  // password, a time-out and other final errors end the login at once.
  QCoro::Task<AccountSession> login(std::string serverUrl, std::string username,
                                    std::string password,
                                    std::vector<IptvBackendEndpoint> endpoints,
                                    std::optional<std::string> displayName = std::nullopt);
  // The active account re-checked with the panel; none when there is none, no password, or the
  // panel check fails. Database errors reach the caller; a secure store that times out or fails
  // falls back to the row's password column.
  QCoro::Task<std::optional<AccountSession>> restoreSession();
  // The active account without any request; none without an account or a password.
  QCoro::Task<std::optional<AccountSession>> restoreSessionLocal();
  // Re-authenticates one stored account against its own address only.
  QCoro::Task<AccountSession> refreshSession(data::Account account, std::string password);
  QCoro::Task<AccountSession> refreshCurrentSession();
  // Forgets the active account's password and deactivates every account; the rows stay. A
  // secure store that fails or hangs (within its bound) is logged and does not stop it.
  QCoro::Task<void> logout();

  // A forced fetch of the route catalogue (the backend settings ask for it): true when a new
  // catalogue was stored. Never fails.
  QCoro::Task<bool> refreshIptvRouteCatalog();
  // Starts a fetch of the route catalogue after a sign-in and does not wait for it; a server
  // version newer than the cached one fetches even a young cache. The outcome is ignored.
  void syncRouteCatalogBackground(std::optional<std::int64_t> serverRoutesVersion = std::nullopt);
  // Makes the catalogue syncs of the two operations above (tests point them at their panel).
  void setRouteCatalogSyncFactory(std::function<std::unique_ptr<IptvRouteCatalogSync>()> factory) {
    m_routeCatalogSync = std::move(factory);
  }

 private:
  struct Answer {
    data::PlayerAuthResponse auth;
    std::string serverUrl;  // the normalised address that answered
  };

  QCoro::Task<Answer> authenticateWithFallback(std::vector<IptvBackendEndpoint> endpoints,
                                               std::string password, std::string serverUrl,
                                               std::string username);
  QCoro::Task<data::PlayerAuthResponse> authenticateWithTimeout(std::string password,
                                                                std::string serverUrl,
                                                                std::string username);
  struct PasswordLookup {
    std::optional<std::string> password;
    bool storeAnswered = true;  // false: the secure store timed out or failed
  };

  // The secure store first, then the password column of an older file, which is then moved to
  // the secure store (and the column emptied) when the store answered.
  QCoro::Task<PasswordLookup> lookupPassword(data::Account account);
  // refreshSession; when the store did not answer the password is not written there and the
  // row's password column stays as it is.
  QCoro::Task<AccountSession> refresh(data::Account account, std::string password,
                                      bool storeAnswered);
  QCoro::Task<std::optional<AccountSession>> restoreOnline();
  void mark(bool start, const char* name);

  XtreamApiClient& m_api;
  data::AccountDao& m_accounts;
  data::SecureCredentialStore& m_credentials;
  const support::Clock& m_clock;
  PerformanceMarks* m_marks;
  std::chrono::milliseconds m_loginTimeout;
  std::function<std::unique_ptr<IptvRouteCatalogSync>()> m_routeCatalogSync = [] {
    return std::make_unique<IptvRouteCatalogSync>();
  };
};

}  // namespace tarvio::panel

#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "frame/session/auth_state.h"
#include "frame/session/login_credentials.h"
#include "panel/auth_repository.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// Holds the signed-in session: restores it at start, refreshes it, signs in and out, always
// through the repository. Every operation has a number; a result arriving after a newer operation
// began is dropped (a sign-out during a background refresh stays a sign-out). Errors become the
// state's user-facing text; only logout() passes its error on. UI thread only.
class AuthNotifier : public support::state::StateNotifier<AuthState> {
 public:
  AuthNotifier(std::shared_ptr<panel::AuthRepository> repository,
               std::shared_ptr<panel::IptvRoutesCacheDao> routes);
  ~AuthNotifier() override;

  QCoro::Task<void> bootstrap();
  QCoro::Task<void> refresh();
  QCoro::Task<void> logout();
  QCoro::Task<bool> loginFromResolvedCredentials(LoginCredentials credentials);
  void abortBootstrap(std::string message);

  // The text shown for a failure of these operations.
  static std::string errorText(std::exception_ptr error);
  static void logFailure(const char* what, std::exception_ptr error, const std::string& password);

 private:
  QCoro::Task<void> refreshSessionInBackground(std::uint64_t operation);
  // The panels a password may go to besides the typed one: the cached route catalogue, else the
  // operator's configured backends.
  QCoro::Task<std::vector<panel::IptvBackendEndpoint>> signInEndpoints();
  // Whether an operation's result still applies: no newer operation began. Callers test the
  // coroutine's own copy of the life token first: no member may be called on a gone notifier.
  bool current(const support::LifeToken::Watch& life, std::uint64_t operation) const {
    return !life.expired() && m_operation == operation;
  }
  void publish(AuthStatus status, std::optional<panel::AccountSession> session = std::nullopt,
               std::optional<std::string> error = std::nullopt);

  std::shared_ptr<panel::AuthRepository> m_repository;
  std::shared_ptr<panel::IptvRoutesCacheDao> m_routes;
  std::uint64_t m_operation = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/session/auth_status.h"
#include "panel/account_session.h"

namespace tarvio::frame {

// The session state the router and the screens watch; replaced whole on every change.
struct AuthState {
  AuthStatus status = AuthStatus::unknown;
  std::optional<panel::AccountSession> session;
  std::optional<std::string> error;  // user-facing text of the last failure
};

// The signed-in account's id; none without a session.
inline std::optional<std::int64_t> accountIdOf(const AuthState& state) {
  if (!state.session) return std::nullopt;
  return state.session->account.id;
}
// The same for a listener's previous state, which may be missing.
inline std::optional<std::int64_t> accountIdOf(const std::optional<AuthState>& state) {
  return state ? accountIdOf(*state) : std::nullopt;
}

}  // namespace tarvio::frame

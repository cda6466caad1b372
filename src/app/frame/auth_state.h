#pragma once

#include <optional>
#include <string>

#include "frame/auth_status.h"
#include "panel/account_session.h"

namespace tarvio::frame {

// The session state the router and the screens watch; replaced whole on every change.
struct AuthState {
  AuthStatus status = AuthStatus::unknown;
  std::optional<panel::AccountSession> session;
  std::optional<std::string> error;  // user-facing text of the last failure
};

}  // namespace tarvio::frame

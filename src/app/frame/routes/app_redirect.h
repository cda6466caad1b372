#pragma once

#include <optional>
#include <string>

#include "frame/session/auth_state.h"

namespace tarvio::frame {

// Where a user may be: nobody leaves the splash before the session is known, a user without a
// session signs in, and a signed-in user stays on the splash until both start-up gates are open
// and then lands on "/home" once. Pure; the flag is the caller's (one per process).
class AppRedirect {
 public:
  struct Input {
    AuthStatus status = AuthStatus::unknown;
    bool hasSession = false;
    bool contentReady = false;
    bool splashExitReady = false;
  };

  // The new location for the matched path, or none to stay. Clears homeOnce on "/home".
  static std::optional<std::string> redirect(const Input& input, const std::string& path,
                                             bool& homeOnce);
  static Input inputOf(const AuthState& auth, bool contentReady, bool splashExitReady) {
    return {auth.status, auth.session.has_value(), contentReady, splashExitReady};
  }
};

}  // namespace tarvio::frame

/*
 * Holds no state of its own: the switch settles each status except authenticated, and the code
 * after it applies the content gate, the splash gate and the one-shot flag in that order.
 */
#include "frame/routes/app_redirect.h"

namespace tarvio::frame {

std::optional<std::string> AppRedirect::redirect(const Input& in, const std::string& path,
                                                 bool& homeOnce) {
  switch (in.status) {
    case AuthStatus::unknown:
      if (path != "/") return "/";
      return std::nullopt;
    case AuthStatus::loading:
      // A session refresh publishes loading with the old session still in it, so a signed-in user
      // keeps the current page meanwhile.
      if (path != "/" && path != "/login" && !in.hasSession) return "/";
      return std::nullopt;
    case AuthStatus::unauthenticated:
      if (path != "/login") return "/login";
      return std::nullopt;
    case AuthStatus::authenticated:
      break;
  }
  if (!in.contentReady) {
    if (path != "/") return "/";
    return std::nullopt;
  }
  if (!in.splashExitReady && path == "/") return std::nullopt;
  // The flag falls only when the path is already "/home": a call with "/live" returns "/home" and
  // leaves it set, and the next call with "/home" clears it.
  if (homeOnce) {
    if (path != "/home") return "/home";
    homeOnce = false;
    return std::nullopt;
  }
  if (path == "/" || path == "/login") return "/home";
  return std::nullopt;
}

}  // namespace tarvio::frame

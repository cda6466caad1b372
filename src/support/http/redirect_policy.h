#pragma once

#include <optional>

#include <QString>
#include <QUrl>

#include "support/http/http_headers.h"

namespace tarvio::support::http {

// What a redirect may do. A hop is refused when it leaves http(s), names no host, or goes from
// https down to http; a hop to another origin (scheme, host or port) loses the headers that carry
// secrets. Shared by the client's own redirect loop and by callers that follow hops by hand.
class RedirectPolicy {
 public:
  // Why the hop from `from` to `to` must not be taken; none when it may.
  static std::optional<QString> refusal(const QUrl& from, const QUrl& to);
  // True for a hop from https down to http.
  static bool downgrades(const QUrl& from, const QUrl& to);
  // True when the two addresses differ in scheme, host or port (default ports filled in).
  static bool crossesOrigin(const QUrl& from, const QUrl& to);
  // Removes Authorization, Proxy-Authorization, Cookie, X-App-Key and X-Device-Token.
  static void dropSecretHeaders(HttpHeaders& headers);
};

}  // namespace tarvio::support::http

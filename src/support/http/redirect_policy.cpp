/*
 * Decides whether a redirect hop may be taken and what it may carry. The functions hold no state
 * and send nothing: the caller asks refusal() first, then uses crossesOrigin() to decide on
 * dropSecretHeaders().
 */
#include "support/http/redirect_policy.h"

namespace tarvio::support::http {

namespace {

constexpr const char* kSecretHeaders[] = {"Authorization", "Proxy-Authorization", "Cookie",
                                          "X-App-Key", "X-Device-Token"};

int portOf(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.port(scheme == "https" ? 443 : (scheme == "http" ? 80 : -1));
}

}  // namespace

// `to` must already be absolute, as a relative target has no scheme and is refused.
std::optional<QString> RedirectPolicy::refusal(const QUrl& from, const QUrl& to) {
  const QString scheme = to.scheme().toLower();
  if (!to.isValid() || (scheme != "http" && scheme != "https")) {
    return QStringLiteral("Redirect to a scheme other than http(s)");
  }
  if (to.host().isEmpty()) return QStringLiteral("Redirect to an address without a host");
  if (downgrades(from, to)) return QStringLiteral("Redirect from https to http refused");
  return std::nullopt;
}

bool RedirectPolicy::downgrades(const QUrl& from, const QUrl& to) {
  return from.scheme().toLower() == "https" && to.scheme().toLower() == "http";
}

bool RedirectPolicy::crossesOrigin(const QUrl& from, const QUrl& to) {
  return from.scheme().toLower() != to.scheme().toLower() ||
         from.host().toLower() != to.host().toLower() || portOf(from) != portOf(to);
}

// Names match case-blind through HttpHeaders::remove(), which drops repeated fields too.
void RedirectPolicy::dropSecretHeaders(HttpHeaders& headers) {
  for (const char* name : kSecretHeaders) headers.remove(name);
}

}  // namespace tarvio::support::http

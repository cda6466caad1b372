#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QUrl>

#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::panel {

// One streaming backend of an account: the account's own server (id "primary") or an
// alternative base address that serves the same player API and streams.
struct IptvBackendEndpoint {
  std::string id;
  std::string host;  // as given: a host name, host and port, or a URL with or without scheme
  std::optional<std::string> label;
  std::int64_t priority = 0;  // the lower wins when two backends score alike

  // The account's own server, as stored.
  static IptvBackendEndpoint primary(std::string serverUrl);

  // The normalised base address of every request to the backend: https:// in front of a host
  // without http:// or https://, trailing slashes of the path removed.
  std::string baseUrl() const;
  QUrl uri() const;
  // The trimmed label when it is not empty, else the id.
  std::string displayLabel() const;

  // Throws support::json::JsonTypeError when id, host, url, server or label hold another kind than
  // text. The address may stand under "host", "url" or "server" (the first present wins).
  static IptvBackendEndpoint fromJson(const support::json::Value& v);
  // Keeps, in array order, the objects with a usable host whose base address is new; anything but
  // an array gives an empty list. A type breach in one element fails the whole read.
  static std::vector<IptvBackendEndpoint> listFromJson(const support::json::Value& value);
  void writeJson(support::json::Writer& w) const;
  std::string toJson() const;
  static std::string encodeList(const std::vector<IptvBackendEndpoint>& endpoints);
  // Never fails: none, blank, unparsable or unreadable text gives an empty list.
  static std::vector<IptvBackendEndpoint> decodeList(std::optional<std::string_view> text);

  // The lower-case host name alone: no scheme, path or port.
  static std::string hostKey(std::string_view host);
  // A non-empty host key outside the excluded hosts.
  static bool isUsableHost(std::string_view host);
  static std::string idFromHost(std::string_view host);
  // The primary endpoint (when the server is not blank) and then the given ones, each kept when
  // its host is usable and its base address is new.
  static std::vector<IptvBackendEndpoint> dedupeWithPrimary(
      std::string_view serverUrl, const std::vector<IptvBackendEndpoint>& endpoints);
  // The host names never used as backends (lower case; the operator settings'
  // "excluded_backend_hosts").
  static const std::vector<std::string>& excludedHosts();

  bool operator==(const IptvBackendEndpoint&) const = default;
};

}  // namespace tarvio::panel

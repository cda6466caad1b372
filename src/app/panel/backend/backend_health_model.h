#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QDateTime>

#include "panel/backend/iptv_backend_endpoint.h"

namespace tarvio::panel {

// The result of probing one backend once.
struct BackendHealthModel {
  IptvBackendEndpoint endpoint;
  bool reachable = false;
  std::optional<std::int64_t> dnsMs;
  std::optional<std::int64_t> connectMs;
  std::optional<std::int64_t> tlsMs;
  std::optional<std::int64_t> apiRttMs;
  std::optional<std::int64_t> rttMs;
  bool timedOut = false;
  bool apiValid = false;
  std::optional<std::string> error;
  std::optional<QDateTime> probedAt;  // local time

  void writeJson(support::json::Writer& w) const;
  std::string toJson() const;
  // The caller passes the endpoint the record belongs to. Throws support::json::JsonTypeError when
  // a millisecond value is present and not an integer, or "error" is not text.
  static BackendHealthModel fromJson(const support::json::Value& v, IptvBackendEndpoint endpoint);
  // "Timeout", "<ms> ms" from the first present of apiRttMs, connectMs, rttMs, else "OK" or "Fail".
  std::string latencyLabel() const;

  bool operator==(const BackendHealthModel&) const = default;
};

}  // namespace tarvio::panel

/*
 * Converts a backend's health result to and from JSON and shortens it to a label. Only the
 * endpoint's id is written, so whoever reads the JSON back has to supply the matching endpoint.
 */
#include "panel/backend/backend_health_model.h"

#include "support/json/json_error.h"
#include "support/json/lenient.h"

namespace tarvio::panel {

namespace json = support::json;

namespace {

// An absent value gives none, but a present one that is not an integer throws, naming the key and
// the kind found.
std::optional<std::int64_t> milliseconds(const json::Value& v, std::string_view key) {
  const json::Value value = v[key];
  if (value.isAbsent()) return std::nullopt;
  if (const auto ms = value.int64()) return ms;
  throw json::JsonTypeError("backend health: " + std::string(key) + " is " +
                            json::kindName(value.kind()) + ", not an integer");
}

}  // namespace

void BackendHealthModel::writeJson(json::Writer& w) const {
  w.beginObject()
      .field("endpoint_id", endpoint.id)
      .field("reachable", reachable)
      .field("dns_ms", dnsMs)
      .field("connect_ms", connectMs)
      .field("tls_ms", tlsMs)
      .field("api_rtt_ms", apiRttMs)
      .field("rtt_ms", rttMs)
      .field("timed_out", timedOut)
      .field("api_valid", apiValid);
  // A missing error leaves its key out, whereas a missing probe time is written as null.
  if (error) w.field("error", *error);
  w.key("probed_at");
  if (probedAt) {
    w.value(static_cast<std::int64_t>(probedAt->toMSecsSinceEpoch()));
  } else {
    w.null();
  }
  w.endObject();
}

std::string BackendHealthModel::toJson() const {
  json::Writer w;
  writeJson(w);
  return w.take();
}

BackendHealthModel BackendHealthModel::fromJson(const json::Value& v,
                                                IptvBackendEndpoint endpoint) {
  BackendHealthModel h;
  h.endpoint = std::move(endpoint);
  // Comparing with true turns a missing or non-boolean value into false instead of an error.
  h.reachable = v["reachable"].boolean() == true;
  h.dnsMs = milliseconds(v, "dns_ms");
  h.connectMs = milliseconds(v, "connect_ms");
  h.tlsMs = milliseconds(v, "tls_ms");
  h.apiRttMs = milliseconds(v, "api_rtt_ms");
  h.rttMs = milliseconds(v, "rtt_ms");
  h.timedOut = v["timed_out"].boolean() == true;
  h.apiValid = v["api_valid"].boolean() == true;
  h.error = json::optionalText(v, "error");
  if (const auto ms = v["probed_at"].int64())
    h.probedAt = QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
  return h;
}

std::string BackendHealthModel::latencyLabel() const {
  if (timedOut) return "Timeout";
  // The first time present wins: with no API time, connect 42 and rtt 60, the label is "42 ms".
  for (const auto& ms : {apiRttMs, connectMs, rttMs}) {
    if (ms) return std::to_string(*ms) + " ms";
  }
  return reachable ? "OK" : "Fail";
}

}  // namespace tarvio::panel

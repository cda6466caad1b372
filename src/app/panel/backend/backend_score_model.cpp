/*
 * Turns a backend's scores into a JSON object and back. Writing stores just the id of the
 * endpoint, so reading needs the full endpoint from the caller and puts it into both the score and
 * its nested health record, without comparing it with the stored id.
 */
#include "panel/backend/backend_score_model.h"

#include "support/json/json_error.h"

namespace tarvio::panel {

namespace json = support::json;

namespace {

double score(const json::Value& v, std::string_view key) {
  const json::Value value = v[key];
  // An absent score reads as 0, and a whole number such as 85 is as good as 85.0.
  if (value.isAbsent()) return 0;
  if (const auto real = value.real()) return *real;
  if (const auto integer = value.int64()) return static_cast<double>(*integer);
  throw json::JsonTypeError("backend score: " + std::string(key) + " is " +
                            json::kindName(value.kind()) + ", not a number");
}

}  // namespace

void BackendScoreModel::writeJson(json::Writer& w) const {
  w.beginObject()
      .field("endpoint_id", endpoint.id)
      .field("final_score", finalScore)
      .field("latency_score", latencyScore)
      .field("reliability_score", reliabilityScore)
      .field("stability_score", stabilityScore)
      .field("api_score", apiScore);
  if (health) {
    w.key("health");
    health->writeJson(w);
  }
  w.endObject();
}

std::string BackendScoreModel::toJson() const {
  json::Writer w;
  writeJson(w);
  return w.take();
}

BackendScoreModel BackendScoreModel::fromJson(const json::Value& v, IptvBackendEndpoint endpoint) {
  BackendScoreModel s;
  // Copied, because the health record below may take the original by move.
  s.endpoint = endpoint;
  s.finalScore = score(v, "final_score");
  s.latencyScore = score(v, "latency_score");
  s.reliabilityScore = score(v, "reliability_score");
  s.stabilityScore = score(v, "stability_score");
  s.apiScore = score(v, "api_score");
  if (v["health"].isObject())
    s.health = BackendHealthModel::fromJson(v["health"], std::move(endpoint));
  return s;
}

}  // namespace tarvio::panel

#pragma once

#include <optional>
#include <string>

#include "panel/backend/backend_health_model.h"
#include "panel/backend/iptv_backend_endpoint.h"

namespace tarvio::panel {

// The scores computed from one probe of a backend (0 to 100 each).
struct BackendScoreModel {
  IptvBackendEndpoint endpoint;
  double finalScore = 0;
  double latencyScore = 0;
  double reliabilityScore = 0;
  double stabilityScore = 0;
  double apiScore = 0;
  std::optional<BackendHealthModel> health;

  void writeJson(support::json::Writer& w) const;
  std::string toJson() const;
  // The caller passes the endpoint. Throws support::json::JsonTypeError when a score is present
  // and not a number; a "health" that is not an object is left out.
  static BackendScoreModel fromJson(const support::json::Value& v, IptvBackendEndpoint endpoint);

  bool operator==(const BackendScoreModel&) const = default;
};

}  // namespace tarvio::panel

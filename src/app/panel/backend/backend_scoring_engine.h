#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "panel/backend/backend_health_model.h"
#include "panel/backend/backend_score_model.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "support/json/value.h"

namespace tarvio::panel {

// Stability per endpoint id, 0 to 100; a backend without a value counts as 100.
using StabilityMap = std::map<std::string, double>;

// Scores one backend from one probe and its previous stability, carries the stability from
// probe to probe, and ranks scored backends with a stickiness rule that keeps the current one in
// front unless another leads it clearly. Pure: every operation works on values only.
class BackendScoringEngine {
 public:
  // Round trip at which the latency score reaches 0.
  static constexpr int kReferenceLatencyMs = 800;
  // How many points another backend must lead by to displace the current one.
  static constexpr double kStickinessMargin = 10.0;

  // The four partial scores and their weighted total (0.4 latency, 0.3 reliability,
  // 0.2 stability, 0.1 API).
  BackendScoreModel score(const IptvBackendEndpoint& endpoint, const BackendHealthModel& health,
                          double previousStability) const;
  // The value kept for the backend after a probe: 70 % of the previous one plus 30 of 100 when
  // the probe was healthy.
  double nextStability(const BackendHealthModel& health, double previousStability) const;

  // Reachable, not timed out and the player API accepted the account.
  static bool isHealthyOk(const BackendHealthModel& health);
  static double latencyScore(const BackendHealthModel& health);
  static double reliabilityScore(const BackendHealthModel& health);
  static double apiScore(const BackendHealthModel& health);
  // A time-out halves the previous stability in the score (the stored value is nextStability).
  double stabilityScore(const BackendHealthModel& health, double previousStability) const;

  // The stored value clamped to 0..100, or 100 when the id has none.
  static double readStability(const StabilityMap& stability, const std::string& endpointId);
  // A JSON object from id to number; none (or a missing value) gives an empty map, null counts
  // as 100. Throws support::json::JsonTypeError when the value is not an object or a member is
  // not a number.
  static StabilityMap decodeStability(const std::optional<support::json::Value>& object);
  // The map as a JSON object.
  static std::string encodeStability(const StabilityMap& stability);

  // Highest final score first; ties by the lower priority, then in the given order. The current
  // backend moves to the front when the leader is less than the margin ahead of it.
  std::vector<BackendScoreModel> rank(const std::optional<std::string>& currentBackendId,
                                      std::vector<BackendScoreModel> scores) const;
  // The endpoint of the first ranked score; the first endpoint when nothing is ranked.
  std::optional<IptvBackendEndpoint> pickBest(
      const std::vector<BackendScoreModel>& rankedScores,
      const std::vector<IptvBackendEndpoint>& endpoints) const;
};

}  // namespace tarvio::panel

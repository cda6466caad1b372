/*
 * Turns probe results into scores and orders backends by them. score() joins four partial scores
 * with weights that add up to 1, so the total keeps their 0 to 100 range. Stability alone looks
 * back at earlier probes; nothing is kept here, so the caller passes the previous value in and
 * stores the one from nextStability(). rank() sorts by total and may then move the current backend
 * to the front, where pickBest() takes it.
 */
#include "panel/backend/backend_scoring_engine.h"

#include <algorithm>

#include "support/json/json_error.h"
#include "support/json/writer.h"

namespace tarvio::panel {

namespace json = support::json;

namespace {

double clamp100(double value) { return std::clamp(value, 0.0, 100.0); }

}  // namespace

bool BackendScoringEngine::isHealthyOk(const BackendHealthModel& health) {
  return health.reachable && !health.timedOut && health.apiValid;
}

double BackendScoringEngine::latencyScore(const BackendHealthModel& health) {
  if (health.timedOut || !health.reachable) return 0;
  const std::int64_t ms =
      health.apiRttMs.value_or(health.connectMs.value_or(health.rttMs.value_or(9999)));
  // 200 ms gives 75, and 800 ms or more gives 0. The 9999 used when no time is present therefore
  // ends at 0 as well.
  return clamp100(100.0 - static_cast<double>(ms) / kReferenceLatencyMs * 100.0);
}

double BackendScoringEngine::reliabilityScore(const BackendHealthModel& health) {
  return health.timedOut ? 0 : 100;
}

double BackendScoringEngine::apiScore(const BackendHealthModel& health) {
  if (health.apiValid) return 100;
  // A backend that connects but does not accept the account keeps 20, which is 2 points of the
  // final score.
  return health.reachable ? 20 : 0;
}

double BackendScoringEngine::nextStability(const BackendHealthModel& health,
                                           double previousStability) const {
  // From 100, one failed probe leaves 70 and a second 49; a healthy one then brings it to 64.3. A
  // backend regains its standing over several probes, not at once.
  return clamp100(previousStability * 0.7 + (isHealthyOk(health) ? 100.0 : 0.0) * 0.3);
}

double BackendScoringEngine::stabilityScore(const BackendHealthModel& health,
                                            double previousStability) const {
  // From 80 a time-out scores 40, while nextStability() would store 56: the harsher value counts
  // for this ranking alone.
  if (health.timedOut) return clamp100(previousStability * 0.5);
  return nextStability(health, previousStability);
}

BackendScoreModel BackendScoringEngine::score(const IptvBackendEndpoint& endpoint,
                                              const BackendHealthModel& health,
                                              double previousStability) const {
  BackendScoreModel s;
  s.endpoint = endpoint;
  s.latencyScore = latencyScore(health);
  s.reliabilityScore = reliabilityScore(health);
  s.stabilityScore = stabilityScore(health, previousStability);
  s.apiScore = apiScore(health);
  // Latency 75 with the other three at 100 gives 30 + 30 + 20 + 10 = 90.
  s.finalScore =
      0.4 * s.latencyScore + 0.3 * s.reliabilityScore + 0.2 * s.stabilityScore + 0.1 * s.apiScore;
  s.health = health;
  return s;
}

double BackendScoringEngine::readStability(const StabilityMap& stability,
                                           const std::string& endpointId) {
  const auto it = stability.find(endpointId);
  return it == stability.end() ? 100.0 : clamp100(it->second);
}

StabilityMap BackendScoringEngine::decodeStability(const std::optional<json::Value>& object) {
  StabilityMap out;
  if (!object || object->isMissing()) return out;
  if (!object->isObject()) {
    throw json::JsonTypeError(std::string("stability: a ") + json::kindName(object->kind()) +
                              ", not an object");
  }
  for (const json::Member member : object->members()) {
    const json::Value& v = member.value;
    double value = 100;
    if (const auto real = v.real()) {
      value = *real;
    } else if (const auto integer = v.int64()) {
      // The unsigned case below takes whole numbers too large for int64, which the clamp then
      // brings down to 100.
      value = static_cast<double>(*integer);
    } else if (const auto big = v.uint64()) {
      value = static_cast<double>(*big);
    } else if (!v.isNull()) {
      throw json::JsonTypeError(std::string("stability: a value is ") + json::kindName(v.kind()) +
                                ", not a number");
    }
    out[std::string(member.key)] = clamp100(value);
  }
  return out;
}

std::string BackendScoringEngine::encodeStability(const StabilityMap& stability) {
  json::Writer w;
  w.beginObject();
  for (const auto& [id, value] : stability) w.field(id, value);
  w.endObject();
  return w.take();
}

std::vector<BackendScoreModel> BackendScoringEngine::rank(
    const std::optional<std::string>& currentBackendId,
    std::vector<BackendScoreModel> scores) const {
  std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) {
    if (a.finalScore != b.finalScore) return a.finalScore > b.finalScore;
    return a.endpoint.priority < b.endpoint.priority;
  });
  if (!currentBackendId || scores.size() < 2) return scores;
  const auto current = std::find_if(scores.begin(), scores.end(), [&](const auto& s) {
    return s.endpoint.id == *currentBackendId;
  });
  if (current == scores.end() || current == scores.begin()) return scores;
  // With the leader at 82 and the current backend at 75 the lead is 7, so the current one moves to
  // the front and the rest keep their order. A lead of exactly 10 leaves the leader there.
  const double lead = scores.front().finalScore - current->finalScore;
  // A lead that is not a number never keeps the current backend in front.
  if (lead < kStickinessMargin) std::rotate(scores.begin(), current, current + 1);
  return scores;
}

std::optional<IptvBackendEndpoint> BackendScoringEngine::pickBest(
    const std::vector<BackendScoreModel>& rankedScores,
    const std::vector<IptvBackendEndpoint>& endpoints) const {
  if (!rankedScores.empty()) return rankedScores.front().endpoint;
  if (!endpoints.empty()) return endpoints.front();
  return std::nullopt;
}

}  // namespace tarvio::panel

/*
 * Checks how a probe outcome becomes a backend score, how scored backends are ranked and how the
 * stability memory is read and stored, then two further scores: one from device timings and one
 * that combines three part scores. Small helpers build the probe outcomes and scored entries, and
 * the longer tests walk tables whose case names show up through SCOPED_TRACE when a check fails.
 * The expected numbers pin the weights and reference times, so changing one of those in an engine
 * means reworking these tables.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "panel/backend/backend_scoring_engine.h"
#include "panel/backend/combined_backend_scoring.h"
#include "panel/backend/device_performance_scoring.h"
#include "support/json/document.h"
#include "support/json/json_error.h"

using namespace tarvio::panel;
using tarvio::support::json::Document;

namespace {

IptvBackendEndpoint endpoint(std::string id, std::int64_t priority = 0) {
  return {std::move(id), "edge.example.tv", std::nullopt, priority};
}

// The probe outcome of one case; every field has a default so a case names only what matters.
struct Probe {
  bool reachable = false;
  std::optional<std::int64_t> connectMs{};
  std::optional<std::int64_t> apiRttMs{};
  std::optional<std::int64_t> rttMs{};
  bool timedOut = false;
  bool apiValid = false;

  // Copies every field unchanged, so combinations that contradict each other, such as a time-out
  // with times present, can be built as well.
  BackendHealthModel health() const {
    BackendHealthModel h;
    h.endpoint = endpoint("a");
    h.reachable = reachable;
    h.connectMs = connectMs;
    h.apiRttMs = apiRttMs;
    h.rttMs = rttMs;
    h.timedOut = timedOut;
    h.apiValid = apiValid;
    return h;
  }
};

// The API time and the round trip get the same value, so the expected latency does not depend on
// which of the two is read. The connect time of 20 does not count: healthy(0) still scores a
// latency of 100.
BackendHealthModel healthy(std::int64_t apiMs) {
  return Probe{
      .reachable = true, .connectMs = 20, .apiRttMs = apiMs, .rttMs = apiMs, .apiValid = true}
      .health();
}

BackendScoreModel scored(std::string id, double finalScore, std::int64_t priority = 0) {
  BackendScoreModel s;
  s.endpoint = endpoint(std::move(id), priority);
  s.finalScore = finalScore;
  return s;
}

std::vector<std::string> ids(const std::vector<BackendScoreModel>& scores) {
  std::vector<std::string> out;
  for (const auto& s : scores) out.push_back(s.endpoint.id);
  return out;
}

// The rows fit a final score of 0.40 latency + 0.30 reliability + 0.20 stability + 0.10 API.
// Latency drops from 100 at 0 ms to 0 at 800 ms, so 200 ms give 75 and the first case gives 30 +
// 30 + 20 + 10 = 90.
TEST(BackendScoringEngine, ScoresProbeResults) {
  struct Case {
    const char* name;
    BackendHealthModel health;
    double previous;
    double latency, reliability, stability, api, finalScore, next;
  };
  const auto dnsTimeout = Probe{.timedOut = true}.health();
  const auto refused = Probe{}.health();
  // A server that answers but rejects the login keeps a reliability of 100 and gets 20 for the
  // API. For stability it counts as a failure.
  const auto authRejected =
      Probe{.reachable = true, .connectMs = 40, .apiRttMs = 400, .rttMs = 400}.health();
  const auto timedOutWithTimes =
      Probe{.reachable = true, .connectMs = 10, .apiRttMs = 10, .timedOut = true}.health();
  const auto onlyRtt = Probe{.reachable = true, .rttMs = 400, .apiValid = true}.health();
  const auto noTimes = Probe{.reachable = true, .apiValid = true}.health();
  // The stability carried forward is 70 % of the previous value, plus 30 after a healthy probe: 50
  // becomes 35 + 30 = 65, and 100 becomes 70 after a failure. A time-out weighs more in the score
  // itself, which then uses half the previous value, so 100 shows as 50 there while 70 is still
  // what is carried on.
  const Case cases[] = {
      {"healthy at 200 ms", healthy(200), 100, 75, 100, 100, 100, 90, 100},
      {"name look-up timed out", dnsTimeout, 100, 0, 0, 50, 0, 10, 70},
      {"connection refused", refused, 100, 0, 100, 70, 0, 44, 70},
      {"time-out halves stability 40 in the score only", dnsTimeout, 40, 0, 0, 20, 0, 4, 28},
      {"healthy lifts stability 50", healthy(0), 50, 100, 100, 65, 100, 93, 65},
      {"answer with wrong credentials", authRejected, 100, 50, 100, 70, 20, 66, 70},
      {"time-out ignores present times", timedOutWithTimes, 100, 0, 0, 50, 20, 12, 70},
      {"round trip only", onlyRtt, 100, 50, 100, 100, 100, 80, 100},
      {"no times at all", noTimes, 100, 0, 100, 100, 100, 60, 100},
      {"slower than the reference", healthy(1200), 100, 0, 100, 100, 100, 60, 100},
  };
  const BackendScoringEngine engine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = engine.score(endpoint("a"), c.health, c.previous);
    EXPECT_DOUBLE_EQ(s.latencyScore, c.latency);
    EXPECT_DOUBLE_EQ(s.reliabilityScore, c.reliability);
    EXPECT_DOUBLE_EQ(s.stabilityScore, c.stability);
    EXPECT_DOUBLE_EQ(s.apiScore, c.api);
    EXPECT_NEAR(s.finalScore, c.finalScore, 1e-9);
    EXPECT_NEAR(engine.nextStability(c.health, c.previous), c.next, 1e-9);
    EXPECT_EQ(s.health, c.health);
  }
}

// Order is by final score from the top, then by the lower priority number, then as given. The
// current backend moves to the front only while the leader is less than 10 points ahead: 80
// against 75 keeps B, 85 against 75 does not. A NaN lead makes that comparison false.
TEST(BackendScoringEngine, RanksWithStickiness) {
  struct Case {
    const char* name;
    std::vector<BackendScoreModel> scores;
    std::optional<std::string> current;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"current within 10 points stays first", {scored("A", 80), scored("B", 75)}, "B", {"B", "A"}},
      {"a lead of 11 displaces it", {scored("A", 86), scored("B", 75)}, "B", {"A", "B"}},
      {"a lead of exactly 10 displaces it", {scored("A", 85), scored("B", 75)}, "B", {"A", "B"}},
      {"current not in the list", {scored("B", 75), scored("A", 80)}, "Z", {"A", "B"}},
      {"no current", {scored("B", 75), scored("A", 80)}, std::nullopt, {"A", "B"}},
      {"only the current moves, the others keep their order",
       {scored("A", 90), scored("B", 88), scored("C", 85)},
       "C",
       {"C", "A", "B"}},
      {"equal scores by priority",
       {scored("A", 50, 2), scored("B", 50, 1)},
       std::nullopt,
       {"B", "A"}},
      {"equal scores and priorities keep their order",
       {scored("A", 50), scored("B", 50), scored("C", 50)},
       std::nullopt,
       {"A", "B", "C"}},
      {"a single entry", {scored("A", 10)}, "A", {"A"}},
      {"a lead that is not a number never keeps the current",
       {scored("A", NAN), scored("B", 75)},
       "B",
       {"A", "B"}},
  };
  const BackendScoringEngine engine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto given = c.scores;
    EXPECT_EQ(ids(engine.rank(c.current, c.scores)), c.order);
    EXPECT_EQ(ids(c.scores), ids(given));
  }
}

// A ranked list wins even against the order of the endpoints; without scores the first endpoint is
// taken, and with neither the result is empty.
TEST(BackendScoringEngine, PicksTheFirstRankedOrTheFirstEndpoint) {
  const BackendScoringEngine engine;
  const std::vector<IptvBackendEndpoint> endpoints{endpoint("x"), endpoint("y")};
  EXPECT_EQ(engine.pickBest({scored("y", 50)}, endpoints)->id, "y");
  EXPECT_EQ(engine.pickBest({}, endpoints)->id, "x");
  EXPECT_FALSE(engine.pickBest({}, {}).has_value());
}

TEST(BackendScoringEngine, ReadsAndDecodesStability) {
  // Values are limited to 0..100 on reading, and an id without an entry counts as fully stable, so
  // a new backend starts without a penalty.
  const StabilityMap map{{"hi", 150}, {"lo", -5}, {"mid", 42.5}};
  EXPECT_EQ(BackendScoringEngine::readStability(map, "hi"), 100);
  EXPECT_EQ(BackendScoringEngine::readStability(map, "lo"), 0);
  EXPECT_EQ(BackendScoringEngine::readStability(map, "mid"), 42.5);
  EXPECT_EQ(BackendScoringEngine::readStability(map, "none"), 100);

  const auto doc = Document::parse(R"({"a":150,"b":null,"c":-3,"d":12.5,"e":7})");
  EXPECT_EQ(BackendScoringEngine::decodeStability(doc.root()),
            (StabilityMap{{"a", 100}, {"b", 100}, {"c", 0}, {"d", 12.5}, {"e", 7}}));
  EXPECT_TRUE(BackendScoringEngine::decodeStability(std::nullopt).empty());
  EXPECT_THROW(BackendScoringEngine::decodeStability(Document::parse(R"({"a":"90"})").root()),
               tarvio::support::json::JsonTypeError);
  EXPECT_THROW(BackendScoringEngine::decodeStability(Document::parse("[1]").root()),
               tarvio::support::json::JsonTypeError);

  // Both values lie within 0..100; decoding limits its input, so others would not come back equal.
  const StabilityMap round{{"primary", 40}, {"b2", 65.5}};
  const auto encoded = Document::parse(BackendScoringEngine::encodeStability(round));
  EXPECT_EQ(BackendScoringEngine::decodeStability(encoded.root()), round);
}

// The score is a weighted mean over the metrics present, divided by the weights of those alone.
// Zap 500 scores 75 and live 1000 scores 60, so the first case is (18 + 18.75) / 0.55 = 66.8. A
// time of 0 is a measurement and scores 100, unlike a missing one.
TEST(DevicePerformanceScoring, WeighsThePresentMetrics) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> zap, live, radio, series, vod;
    double score;
  };
  const Case cases[] = {
      {"live 1000 and zap 500", 500, 1000, {}, {}, {}, (0.30 * 60 + 0.25 * 75) / 0.55},
      {"only radio, far too slow", {}, {}, 5000, {}, {}, 0},
      {"only an instant zap", 0, {}, {}, {}, {}, 100},
      {"only live equals its own score", {}, 1250, {}, {}, {}, 50},
      {"nothing measured", {}, {}, {}, {}, {}, 0},
      {"all five", 1000, 1250, 1250, 2250, 2000, 50},
  };
  const DevicePerformanceScoring scoring;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(scoring.deviceScore(c.zap, c.live, c.radio, c.series, c.vod), c.score, 1e-9);
  }
  EXPECT_NEAR(scoring.deviceScore(500, 1000, {}, {}, {}), 66.8, 0.05);
}

// Each part is limited to 0.001..1 before multiplying, so a zero lowers the result without wiping
// it out: 100, 100 and 0 give the cube root of 0.001, which is 10. For 80, 90 and 70 the product
// is 0.504 and the result 79.6.
TEST(CombinedBackendScoring, TakesTheCubeRootOfTheProduct) {
  const CombinedBackendScoring scoring;
  EXPECT_NEAR(scoring.combined(80, 90, 70), 79.6, 0.05);
  EXPECT_NEAR(scoring.combined(50, 0, 0), 100 * std::cbrt(0.5 * 0.001 * 0.001), 1e-9);
  EXPECT_NEAR(scoring.combined(100, 100, 100), 100, 1e-9);
  EXPECT_NEAR(scoring.combined(100, 100, 0), 10, 1e-9);
  EXPECT_NEAR(scoring.combined(250, -4, 100), 10, 1e-9);
}

}  // namespace

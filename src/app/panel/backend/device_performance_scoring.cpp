/*
 * Averages the start-up times that are present into one score, where faster is higher and a time
 * at or beyond its reference scores 0.
 */
#include "panel/backend/device_performance_scoring.h"

#include <algorithm>

namespace tarvio::panel {

double DevicePerformanceScoring::deviceScore(std::optional<std::int64_t> channelZapMs,
                                             std::optional<std::int64_t> liveStartupMs,
                                             std::optional<std::int64_t> radioStartupMs,
                                             std::optional<std::int64_t> seriesStartupMs,
                                             std::optional<std::int64_t> vodStartupMs) const {
  struct Metric {
    std::optional<std::int64_t> ms;
    double referenceMs;
    double weight;
  };
  // The parameters share one type and come in another order than this table, so swapped arguments
  // still compile.
  const Metric metrics[] = {
      {liveStartupMs, 2500, 0.30},   {channelZapMs, 2000, 0.25},   {vodStartupMs, 4000, 0.20},
      {seriesStartupMs, 4500, 0.10}, {radioStartupMs, 2500, 0.05},
  };
  double sum = 0;
  double weights = 0;
  for (const auto& m : metrics) {
    if (!m.ms) continue;
    const double score =
        std::clamp(100.0 - static_cast<double>(*m.ms) / m.referenceMs * 100.0, 0.0, 100.0);
    // Live 500 ms scores 80 and zap 1000 ms scores 50: (0.30 × 80 + 0.25 × 50) / 0.55 is about
    // 66.4.
    sum += m.weight * score;
    weights += m.weight;
  }
  if (weights == 0) return 0;
  return std::clamp(sum / weights, 0.0, 100.0);
}

}  // namespace tarvio::panel

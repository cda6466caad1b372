#pragma once

#include <cstdint>
#include <optional>

namespace tarvio::panel {

// Rates how fast playback started on this device through one backend, from averaged start-up
// and zap times. Pure.
class DevicePerformanceScoring {
 public:
  // Each average in milliseconds, or none when there is no sample. Every present metric scores
  // 100 − ms / reference × 100 (clamped to 0..100) and weighs in by its weight: live start-up
  // 2500 ms × 0.30, channel zap 2000 ms × 0.25, movie 4000 ms × 0.20, episode 4500 ms × 0.10,
  // radio 2500 ms × 0.05. The weighted mean over the present metrics; 0 when none is present.
  double deviceScore(std::optional<std::int64_t> channelZapMs,
                     std::optional<std::int64_t> liveStartupMs,
                     std::optional<std::int64_t> radioStartupMs,
                     std::optional<std::int64_t> seriesStartupMs,
                     std::optional<std::int64_t> vodStartupMs) const;
};

}  // namespace tarvio::panel

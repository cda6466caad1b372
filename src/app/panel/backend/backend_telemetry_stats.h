#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvio::panel {

// The statistics of one backend for the backend statistics panel. Averages in milliseconds;
// scores 0 to 100.
struct BackendTelemetryStats {
  std::string backendId;
  std::string label;
  std::optional<std::int64_t> avgLiveStartupMs;
  std::optional<std::int64_t> avgChannelZapMs;
  std::optional<std::int64_t> avgVodStartupMs;
  std::optional<std::int64_t> avgSeriesStartupMs;
  std::optional<std::int64_t> avgRadioStartupMs;
  int sampleCount = 0;
  double deviceScore = 0;
  double backendScore = 0;  // the selector's final score
  double hostScore = 0;
  double combinedScore = 0;

  bool operator==(const BackendTelemetryStats&) const = default;
};

}  // namespace tarvio::panel

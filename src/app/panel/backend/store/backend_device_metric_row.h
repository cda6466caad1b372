#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QDateTime>

#include "data/options/backend_device_metric_type.h"

namespace tarvio::panel {

// One playback start-time sample: one row of backend_device_telemetry (its own id aside).
struct BackendDeviceMetricRow {
  std::int64_t accountId = 0;
  std::string backendId;    // the backend that was active
  std::string backendHost;  // its display label when it had one, else its id
  data::BackendDeviceMetricType metricType = data::BackendDeviceMetricType::liveStartup;
  std::int64_t durationMs = 0;  // never negative
  bool success = true;
  std::optional<std::string> deviceType;
  QDateTime recordedAt;  // local time

  bool operator==(const BackendDeviceMetricRow&) const = default;
};

}  // namespace tarvio::panel

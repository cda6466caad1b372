#pragma once

#include <cstdint>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "panel/backend/store/backend_device_metric_row.h"

namespace tarvio::panel {

// Playback start-time samples in backend_device_telemetry, the newest 100 per account, backend
// and metric. Catches nothing: a database error fails the returned task.
class BackendDeviceTelemetryDao {
 public:
  static constexpr int kSamplesPerMetric = 100;

  explicit BackendDeviceTelemetryDao(
      data::DatabaseHelper& helper = data::DatabaseHelper::instance());

  // Writes the sample, then drops the oldest samples of its account, backend and metric beyond
  // the newest 100 (of equal times, the one written first goes first). One transaction.
  QCoro::Task<void> insert(BackendDeviceMetricRow row);
  // Every sample of the account, newest first. A row without a backend host fails the read; an
  // unknown metric reads as a live start-up.
  QCoro::Task<std::vector<BackendDeviceMetricRow>> listForAccount(std::int64_t accountId);

 private:
  data::DatabaseHelper& m_helper;  // borrowed
};

}  // namespace tarvio::panel

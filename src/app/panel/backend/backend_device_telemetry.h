#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QLoggingCategory>

#include "data/local/database_helper.h"
#include "panel/backend/backend_score_model.h"
#include "panel/backend/backend_telemetry_stats.h"
#include "panel/backend/combined_backend_scoring.h"
#include "panel/backend/device_performance_scoring.h"
#include "panel/backend/iptv_performance_catalog.h"
#include "panel/backend/store/backend_device_telemetry_dao.h"
#include "support/time/clock.h"

namespace tarvio::panel {

// Records how long real playback took to start through the backend active at that moment, keeps
// the samples per account, and turns them into per-backend statistics. Records only while it is
// configured with an account and an active backend and adaptive selection is on. Recording
// never fails and never waits: the write runs on its own. UI thread only.
class BackendDeviceTelemetry {
 public:
  static constexpr const char* kDesktopDeviceType = "Windows TV";

  explicit BackendDeviceTelemetry(
      data::DatabaseHelper& helper = data::DatabaseHelper::instance(),
      const support::Clock& clock = support::Clock::system(),
      IptvPerformanceCatalog::HostScores hostScores = IptvPerformanceCatalog::builtIn());

  void configure(std::optional<std::int64_t> accountId, std::optional<std::string> activeHostLabel,
                 std::optional<std::string> activeBackendId, std::vector<BackendScoreModel> scores,
                 bool enabled);
  // Sets and returns the device type written with every sample ("unknown" until then).
  std::string setDeviceType();
  const std::string& deviceType() const { return m_deviceType; }

  void recordLiveStartup(std::int64_t ms);
  void recordChannelZap(std::int64_t ms);
  void recordVodStartup(std::int64_t ms);
  void recordSeriesStartup(std::int64_t ms);
  void recordRadioStartup(std::int64_t ms);
  // Sample writes not yet finished.
  int writesInFlight() const { return *m_writesInFlight; }

  // One row per backend with samples, best combined score first. The maps give final scores and
  // labels by endpoint id. Database errors reach the caller.
  QCoro::Task<std::vector<BackendTelemetryStats>> statsForAccount(
      std::int64_t accountId, std::map<std::string, double> finalScores,
      std::map<std::string, std::string> labels);

 private:
  using LogCategory = const QLoggingCategory& (*)();
  void record(data::BackendDeviceMetricType metric, std::int64_t ms, LogCategory log);

  std::shared_ptr<panel::BackendDeviceTelemetryDao> m_dao;  // shared with the writes in flight
  DevicePerformanceScoring m_deviceScoring;
  CombinedBackendScoring m_combinedScoring;
  const support::Clock& m_clock;
  IptvPerformanceCatalog::HostScores m_hostScores;
  std::shared_ptr<int> m_writesInFlight = std::make_shared<int>(0);

  bool m_enabled = false;
  std::optional<std::int64_t> m_accountId;
  std::optional<std::string> m_activeBackendId;
  std::optional<std::string> m_activeHostLabel;
  std::string m_deviceType = "unknown";
  std::vector<BackendScoreModel> m_scores;
};

}  // namespace tarvio::panel

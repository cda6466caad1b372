/*
 * Stores playback start times per account and backend, and ranks the backends from them. Each
 * record function passes its metric to one shared path, which checks the configured context, logs
 * the sample and starts a write that nobody awaits. Statistics take the opposite way: samples are
 * read back, grouped by backend, averaged per metric and combined with host and backend scores.
 * The context set by configure decides what is recorded, and its scores also serve as a fallback
 * in the statistics.
 */
#include "panel/backend/backend_device_telemetry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QDateTime>

#include "panel/backend/backend_log.h"
#include "support/log/redact.h"

namespace tarvio::panel {

using data::BackendDeviceMetricType;
using panel::BackendDeviceMetricRow;

namespace {

// A free function that shares the DAO and the counter, so a write still running when the telemetry
// object goes away keeps both alive.
QCoro::Task<void> writeSample(std::shared_ptr<panel::BackendDeviceTelemetryDao> dao,
                              std::shared_ptr<int> inFlight, BackendDeviceMetricRow row) {
  // QCoro runs a task up to its first suspension at once, so the sample is already counted when
  // record returns.
  ++*inFlight;
  try {
    co_await dao->insert(std::move(row));
  } catch (const std::exception& e) {
    qCWarning(lcBackendTelemetry).noquote()
        << "sample not stored: " + QString::fromStdString(support::log::redact(e.what()));
  }
  --*inFlight;
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

BackendDeviceTelemetry::BackendDeviceTelemetry(data::DatabaseHelper& helper,
                                               const support::Clock& clock,
                                               IptvPerformanceCatalog::HostScores hostScores)
    : m_dao(std::make_shared<panel::BackendDeviceTelemetryDao>(helper)),
      m_clock(clock),
      m_hostScores(std::move(hostScores)) {}

// Replaces the whole context at once. A write already started keeps the values copied into its
// row.
void BackendDeviceTelemetry::configure(std::optional<std::int64_t> accountId,
                                       std::optional<std::string> activeHostLabel,
                                       std::optional<std::string> activeBackendId,
                                       std::vector<BackendScoreModel> scores, bool enabled) {
  m_accountId = accountId;
  m_activeHostLabel = std::move(activeHostLabel);
  m_activeBackendId = std::move(activeBackendId);
  m_scores = std::move(scores);
  m_enabled = enabled;
}

std::string BackendDeviceTelemetry::setDeviceType() {
  m_deviceType = kDesktopDeviceType;
  return m_deviceType;
}

void BackendDeviceTelemetry::recordLiveStartup(std::int64_t ms) {
  record(BackendDeviceMetricType::liveStartup, ms, lcBackendStartup);
}
void BackendDeviceTelemetry::recordChannelZap(std::int64_t ms) {
  record(BackendDeviceMetricType::channelZap, ms, lcBackendZap);
}
void BackendDeviceTelemetry::recordVodStartup(std::int64_t ms) {
  record(BackendDeviceMetricType::vodStartup, ms, lcBackendTelemetry);
}
void BackendDeviceTelemetry::recordSeriesStartup(std::int64_t ms) {
  record(BackendDeviceMetricType::seriesStartup, ms, lcBackendTelemetry);
}
void BackendDeviceTelemetry::recordRadioStartup(std::int64_t ms) {
  record(BackendDeviceMetricType::radioStartup, ms, lcBackendTelemetry);
}

void BackendDeviceTelemetry::record(BackendDeviceMetricType metric, std::int64_t ms,
                                    LogCategory log) {
  // Samples without a full context are dropped silently. A duration of 0 is kept, while -1 is not.
  if (!m_enabled || !m_accountId || !m_activeBackendId || ms < 0) return;
  const std::string label = m_activeHostLabel.value_or(*m_activeBackendId);
  const QString key = QString::fromUtf8(data::toStored(metric).data());
  qCInfo(log).noquote() << text(label) + " " + key + "=" + QString::number(ms) +
                               "ms success=true device=" + text(m_deviceType);
  qCInfo(lcBackendPerformance).noquote()
      << "stored " + key + " backend=" + text(*m_activeBackendId) + " ms=" + QString::number(ms);
  BackendDeviceMetricRow row{
      *m_accountId, *m_activeBackendId,
      label,        metric,
      ms,           true,
      m_deviceType, QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).toLocalTime()};
  writeSample(m_dao, m_writesInFlight, std::move(row));  // not awaited: recording never waits
}

QCoro::Task<std::vector<BackendTelemetryStats>> BackendDeviceTelemetry::statsForAccount(
    std::int64_t accountId, std::map<std::string, double> finalScores,
    std::map<std::string, std::string> labels) {
  auto dao = m_dao;
  const auto samples = co_await dao->listForAccount(accountId);

  struct Group {
    std::string backendId;
    // Points into samples, which stays unchanged until the function ends; copying or reordering it
    // would break these pointers.
    std::vector<const BackendDeviceMetricRow*> kept;
  };
  // A vector rather than a map keeps the backends in the order they first appear, which later
  // decides ties.
  std::vector<Group> groups;
  for (const auto& s : samples) {
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const Group& g) { return g.backendId == s.backendId; });
    // The group is made before success is tested, so a backend with only failed samples still gets
    // a row, with a sample count of 0.
    if (it == groups.end()) it = groups.insert(groups.end(), Group{s.backendId, {}});
    if (s.success) it->kept.push_back(&s);
  }

  std::vector<BackendTelemetryStats> rows;
  for (const auto& g : groups) {
    BackendTelemetryStats r;
    r.backendId = g.backendId;
    // The caller's label wins, then the host stored with the first successful sample, then the
    // backend id.
    if (const auto l = labels.find(g.backendId); l != labels.end()) {
      r.label = l->second;
    } else if (!g.kept.empty()) {
      r.label = g.kept.front()->backendHost;
    } else {
      r.label = g.backendId;
    }
    // Gives none rather than 0 when a metric has no samples, so missing data does not pass for an
    // instant start. Samples of 100 and 101 ms average 100.5 and round to 101.
    const auto average = [&](BackendDeviceMetricType type) -> std::optional<std::int64_t> {
      std::int64_t sum = 0;
      std::int64_t n = 0;
      for (const auto* s : g.kept) {
        if (s->metricType != type) continue;
        sum += s->durationMs;
        ++n;
      }
      if (n == 0) return std::nullopt;
      return std::llround(static_cast<double>(sum) / static_cast<double>(n));
    };
    r.avgLiveStartupMs = average(BackendDeviceMetricType::liveStartup);
    r.avgChannelZapMs = average(BackendDeviceMetricType::channelZap);
    r.avgVodStartupMs = average(BackendDeviceMetricType::vodStartup);
    r.avgSeriesStartupMs = average(BackendDeviceMetricType::seriesStartup);
    r.avgRadioStartupMs = average(BackendDeviceMetricType::radioStartup);
    r.sampleCount = static_cast<int>(g.kept.size());
    // The order here is zap, live, radio, series, VOD, not the order of the assignments above. All
    // five have the same type, so the compiler would not notice a swap.
    r.deviceScore =
        m_deviceScoring.deviceScore(r.avgChannelZapMs, r.avgLiveStartupMs, r.avgRadioStartupMs,
                                    r.avgSeriesStartupMs, r.avgVodStartupMs);
    // The caller's final score comes before the configured one; with neither, the row keeps its
    // default.
    if (const auto f = finalScores.find(g.backendId); f != finalScores.end()) {
      r.backendScore = f->second;
    } else if (const auto s = std::find_if(
                   m_scores.begin(), m_scores.end(),
                   [&](const auto& score) { return score.endpoint.id == g.backendId; });
               s != m_scores.end()) {
      r.backendScore = s->finalScore;
    }
    // Looked up by label, not by id, so the label must be settled first.
    r.hostScore = IptvPerformanceCatalog::scoreForHost(r.label, m_hostScores);
    r.combinedScore = m_combinedScoring.combined(r.hostScore, r.backendScore, r.deviceScore);
    rows.push_back(std::move(r));
  }
  // Stable, so equal scores keep their first-seen order: 80, 90, 80 becomes 90, then the two 80s
  // as they stood.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.combinedScore > b.combinedScore; });
  co_return rows;
}

}  // namespace tarvio::panel

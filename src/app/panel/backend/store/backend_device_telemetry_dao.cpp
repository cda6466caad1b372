/*
 * Stores playback start-time samples and reads them back per account. Each insert also trims its
 * own group of account, backend and metric, so the table stays bounded without a separate
 * clean-up. Times are stored as milliseconds since the epoch and turned into local time on
 * reading.
 */
#include "panel/backend/store/backend_device_telemetry_dao.h"

#include <string>

#include "support/sqlite/transaction.h"

namespace tarvio::panel {

BackendDeviceTelemetryDao::BackendDeviceTelemetryDao(data::DatabaseHelper& helper)
    : m_helper(helper) {}

// The row is taken by value because the coroutine may suspend before using it.
QCoro::Task<void> BackendDeviceTelemetryDao::insert(BackendDeviceMetricRow row) {
  auto db = co_await m_helper.database();
  const std::string metric(data::toStored(row.metricType));
  // The write lock is taken at the start, and no suspension follows before the commit, so no other
  // coroutine on this thread can slip in between insert and trim.
  support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::immediate);
  db->execute(
      "INSERT INTO backend_device_telemetry (account_id, backend_id, backend_host, metric_type, "
      "duration_ms, success, device_type, recorded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      row.accountId, row.backendId, row.backendHost, metric, row.durationMs, row.success ? 1 : 0,
      row.deviceType, static_cast<std::int64_t>(row.recordedAt.toMSecsSinceEpoch()));
  const auto rows = db->query(
      "SELECT id FROM backend_device_telemetry WHERE account_id = ? AND backend_id = ? AND "
      "metric_type = ? ORDER BY recorded_at DESC, id DESC",
      row.accountId, row.backendId, metric);
  // Rows are newest first, so index 100 is the first one too many: 101 rows lose one. A sample
  // older than 100 stored ones is itself removed at once.
  for (std::size_t i = kSamplesPerMetric; i < rows.size(); ++i) {
    db->execute("DELETE FROM backend_device_telemetry WHERE id = ?", rows[i]["id"]);
  }
  tx.commit();
}

QCoro::Task<std::vector<BackendDeviceMetricRow>> BackendDeviceTelemetryDao::listForAccount(
    std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // The column numbers below follow this SELECT order, so both must change together. Samples with
  // equal times come in no fixed order.
  auto stmt = db->prepare(
      "SELECT account_id, backend_id, backend_host, metric_type, duration_ms, success, "
      "device_type, recorded_at FROM backend_device_telemetry WHERE account_id = ? "
      "ORDER BY recorded_at DESC");
  stmt.bindAll(accountId);
  std::vector<BackendDeviceMetricRow> out;
  while (stmt.step()) {
    BackendDeviceMetricRow r;
    r.accountId = stmt.columnInt(0);
    r.backendId = stmt.columnText(1);
    r.backendHost = stmt.columnText(2);
    r.metricType = data::parseStored<data::BackendDeviceMetricType>(stmt.columnText(3))
                       .value_or(data::BackendDeviceMetricType::liveStartup);
    r.durationMs = stmt.columnInt(4);
    const auto success = stmt.columnValue(5);
    // Only the integer 1 counts as success; null, text or another number reads as failure.
    r.success =
        std::holds_alternative<std::int64_t>(success) && std::get<std::int64_t>(success) == 1;
    r.deviceType = stmt.columnOptionalText(6);
    r.recordedAt = QDateTime::fromMSecsSinceEpoch(stmt.columnInt(7)).toLocalTime();
    out.push_back(std::move(r));
  }
  co_return out;
}

}  // namespace tarvio::panel

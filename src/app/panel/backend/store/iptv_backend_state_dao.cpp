/*
 * Saves and restores the backend selector's state, one row per account, with endpoints, scores and
 * stability held as JSON text in their own columns. Reading decodes the endpoints first and then
 * attaches each score to its endpoint by id. Damaged JSON in one column costs only the data that
 * depends on it, while database errors pass through to the caller. Writing replaces the whole row
 * and stamps it with the clock's time.
 */
#include "panel/backend/store/iptv_backend_state_dao.h"

#include <string>
#include <vector>

#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"

namespace tarvio::panel {

namespace {

namespace json = support::json;

std::string encodeScores(const std::vector<BackendScoreModel>& scores) {
  json::Writer w;
  w.beginArray();
  for (const auto& s : scores) s.writeJson(w);
  w.endArray();
  return w.take();
}

// Scores keep their stored order. With scores stored for a, b and c but only a and c among the
// endpoints, two scores come back.
std::vector<BackendScoreModel> decodeScores(const std::optional<std::string>& text,
                                            const std::vector<IptvBackendEndpoint>& endpoints) {
  std::vector<BackendScoreModel> scores;
  if (!text || text->empty()) return scores;
  try {
    const auto doc = json::Document::parse(*text);
    for (const json::Value element : doc.root().elements()) {
      if (!element.isObject()) continue;
      const json::Value idValue = element["endpoint_id"];
      std::string id;
      if (!idValue.isAbsent()) {
        const auto text = idValue.string();
        // Thrown inside the try block, so the handler below ends the reading here and the caller
        // sees no error.
        if (!text) throw json::JsonTypeError("backend score: endpoint_id is not text");
        id = *text;
      }
      for (const auto& endpoint : endpoints) {
        if (endpoint.id == id) {
          scores.push_back(BackendScoreModel::fromJson(element, endpoint));
          // One score attaches to one endpoint; of endpoints with equal ids, the first gets it.
          break;
        }
      }
    }
  } catch (const json::JsonError&) {
    // An unreadable element ends the scores; those read before stay.
  }
  return scores;
}

// Unlike the scores, this is all or nothing: one unreadable part gives an empty map.
StabilityMap decodeStability(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  try {
    const auto doc = json::Document::parse(*text);
    return BackendScoringEngine::decodeStability(doc.root());
  } catch (const json::JsonError&) {
    return {};
  }
}

}  // namespace

// Both references are kept, so the helper and the clock must outlive this object.
IptvBackendStateDao::IptvBackendStateDao(data::DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<std::optional<IptvBackendStateRow>> IptvBackendStateDao::getForAccount(
    std::int64_t accountId) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT account_id, endpoints_json, active_backend_id, selection_mode, manual_backend_id, "
      "scores_json, stability_json, last_probe_at FROM iptv_backend_state WHERE account_id = ? "
      "LIMIT 1");
  stmt.bindAll(accountId);
  // No value means nothing was ever saved for the account; a damaged row still comes back, with
  // empty parts.
  if (!stmt.step()) co_return std::nullopt;
  IptvBackendStateRow row;
  row.accountId = stmt.columnInt(0);
  const auto endpointsJson = stmt.columnOptionalText(1);
  // Must come before the scores, which are matched against this list; with an empty list all of
  // them would be dropped. Endpoints that decodeList() filters out, such as excluded hosts, lose
  // their scores as well.
  row.endpoints = IptvBackendEndpoint::decodeList(endpointsJson);
  row.activeBackendId = stmt.columnOptionalText(2);
  const auto mode = stmt.columnOptionalText(3);
  row.selectionMode = data::fromStored<data::BackendSelectionMode>(mode);
  row.manualBackendId = stmt.columnOptionalText(4);
  row.scores = decodeScores(stmt.columnOptionalText(5), row.endpoints);
  row.stability = decodeStability(stmt.columnOptionalText(6));
  const auto lastProbeAt = stmt.columnValue(7);
  // Null or a value that is not an integer leaves the probe time unset.
  if (const auto* ms = std::get_if<std::int64_t>(&lastProbeAt)) {
    row.lastProbeAt = QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
  }
  co_return row;
}

// The row has to be complete: nothing is merged with the stored one, so an optional field left
// empty overwrites its earlier value with null. A caller changing one field should start from
// getForAccount().
QCoro::Task<void> IptvBackendStateDao::upsert(IptvBackendStateRow row) {
  auto db = co_await m_helper.database();
  std::optional<std::int64_t> lastProbeAt;
  if (row.lastProbeAt) lastProbeAt = row.lastProbeAt->toMSecsSinceEpoch();
  // The replacement relies on account_id being a unique key of the table; otherwise a second row
  // would be added.
  db->execute(
      "INSERT OR REPLACE INTO iptv_backend_state (account_id, endpoints_json, active_backend_id, "
      "selection_mode, manual_backend_id, scores_json, stability_json, last_probe_at, updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      row.accountId, IptvBackendEndpoint::encodeList(row.endpoints), row.activeBackendId,
      std::string(data::toStored(row.selectionMode)), row.manualBackendId, encodeScores(row.scores),
      BackendScoringEngine::encodeStability(row.stability), lastProbeAt, m_clock.nowMs());
}

QCoro::Task<void> IptvBackendStateDao::deleteForAccount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  db->execute("DELETE FROM iptv_backend_state WHERE account_id = ?", accountId);
}

}  // namespace tarvio::panel

/*
 * Lays a programme guide over a test panel by adding a route for its player API. Guide requests
 * are answered from programmes and statuses set per stream, and everything else goes to the
 * panel's catalogue. The setters and the route's handler share one state object under a mutex, so
 * a test can change answers while the server runs. Whole documents can be served at fixed paths,
 * and the panel's request record tells which limits were asked for.
 */
#include "guide_panel.h"

#include <regex>

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvio::test_panel {

namespace {

// Routes are matched as patterns, so a plain path needs its special characters escaped:
// "/guide.xml" becomes "/guide\.xml", and the dot no longer matches any character.
std::string escapeRegex(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

// Takes digits only, so "", "-5", "1.5" and "0" give nothing, while "007" gives 7. Six digits at
// most keep the value to 999999, well within an int.
std::optional<int> positiveNumber(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n > 0 ? std::optional(n) : std::nullopt;
}

// The panel's own clock text; this panel keeps UTC.
QString panelTime(std::int64_t secs) {
  return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString("yyyy-MM-dd HH:mm:ss");
}

// A negative limit means all programmes. With a limit of 2 and five programmes, the first two in
// the given order are written. Titles and descriptions go out as base64 and the timestamps as
// strings.
std::string listingsJson(int streamId, const std::vector<CatalogueProgramme>& programmes,
                         int limit) {
  QJsonArray listings;
  for (const auto& p : programmes) {
    if (limit >= 0 && listings.size() >= limit) break;
    const QByteArray title = QByteArray::fromStdString(p.title).toBase64();
    const QByteArray description = QByteArray::fromStdString(p.description).toBase64();
    QJsonObject entry{
        {"id", QString::number(streamId) + "-" + QString::number(p.startSec)},
        {"epg_id", QString::number(streamId)},
        {"title", QString::fromLatin1(title)},
        {"lang", "ro"},
        {"start", panelTime(p.startSec)},
        {"end", panelTime(p.endSec)},
        {"description", QString::fromLatin1(description)},
        {"channel_id", "ch" + QString::number(streamId) + ".test"},
        {"start_timestamp", QString::number(p.startSec)},
        {"stop_timestamp", QString::number(p.endSec)},
    };
    addProgrammeFacts(entry, p);
    listings.append(entry);
  }
  return QJsonDocument(QJsonObject{{"epg_listings", listings}})
      .toJson(QJsonDocument::Compact)
      .toStdString();
}

}  // namespace

GuidePanel::GuidePanel(TestPanel& panel) : m_panel(panel) {
  const TestCatalogue& catalogue = panel.catalogue();
  panel.addRoute(
      "GET", "/player_api\\.php",
      [state = m_state, &catalogue](const httplib::Request& req, httplib::Response& res) {
        const std::string action = req.get_param_value("action");
        const std::multimap<std::string, std::string> params(req.params.begin(), req.params.end());
        const bool shortEpg = action == "get_short_epg";
        if (!shortEpg && action != "get_simple_data_table") {
          res.set_content(catalogue.answer(action, params), "application/json");
          return;
        }
        int limit = -1;
        if (shortEpg) {
          // The short guide must name its limit: a missing, zero or malformed one is answered with
          // 400, before any set status or programmes are looked at.
          const auto asked = positiveNumber(req.get_param_value("limit"));
          if (!asked) {
            res.status = 400;
            res.set_content("limit must be a positive number", "text/plain");
            return;
          }
          limit = *asked;
        }
        const int streamId = std::atoi(req.get_param_value("stream_id").c_str());
        std::optional<std::vector<CatalogueProgramme>> programmes;
        {
          // The lock covers just the lookup and the copy; the JSON is built after it is released,
          // so a setter need not wait for that.
          std::lock_guard lock(state->mutex);
          // A set status wins over programmes set for the same stream.
          if (const auto it = state->statuses.find(streamId); it != state->statuses.end()) {
            res.status = it->second;
            res.set_content("status " + std::to_string(it->second), "text/plain");
            return;
          }
          if (const auto it = state->programmes.find(streamId); it != state->programmes.end()) {
            programmes = it->second;
          }
        }
        // An empty list that was set differs from none at all: the first answers with no listings,
        // the second falls back to the catalogue's own guide.
        res.set_content(programmes ? listingsJson(streamId, *programmes, limit)
                                   : catalogue.answer(action, params),
                        "application/json");
      });
}

void GuidePanel::setProgrammes(int streamId, std::vector<CatalogueProgramme> programmes) {
  std::lock_guard lock(m_state->mutex);
  // Replaces the stream's earlier list as a whole; nothing is merged or sorted.
  m_state->programmes[streamId] = std::move(programmes);
}

void GuidePanel::setStatus(int streamId, int status) {
  std::lock_guard lock(m_state->mutex);
  m_state->statuses[streamId] = status;
}

void GuidePanel::clearStatus(int streamId) {
  std::lock_guard lock(m_state->mutex);
  m_state->statuses.erase(streamId);
}

void GuidePanel::serveDocument(const std::string& path, std::string bytes,
                               std::string contentType) {
  // Shared, so copies of the handler refer to one body instead of each carrying a large document.
  auto body = std::make_shared<const std::string>(std::move(bytes));
  m_panel.addRoute("GET", escapeRegex(path),
                   [body, contentType](const httplib::Request&, httplib::Response& res) {
                     res.set_content(*body, contentType);
                   });
}

std::vector<int> GuidePanel::shortEpgLimits(int streamId) const {
  std::vector<int> limits;
  for (const auto& r : m_panel.requests("/player_api.php")) {
    if (r.queryValue("action") != "get_short_epg") continue;
    if (r.queryValue("stream_id") != std::to_string(streamId)) continue;
    // A request without a limit is listed as 0, so the result still has one entry for it.
    limits.push_back(std::atoi(r.queryValue("limit").value_or("").c_str()));
  }
  return limits;
}

}  // namespace tarvio::test_panel

/*
 * Runs one or more TestPanel servers whose handlers all work on the state of a single object, so a
 * change made through one address shows on the others. Each API route passes the key check first,
 * then its handler locks the mutex and builds the answer by joining JSON text; the setters take
 * the same mutex, so tests may change answers while the servers run. Pushes and seeded sections
 * share one revision counter, and a pull picks the sections to send by comparing their revision
 * with the one the client names.
 */
#include "operator_panel.h"

#include <string_view>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvio::test_panel {

namespace {

void sendJson(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

// Anything but an array or object comes out as "null", so a caller that needs another fallback
// must check the type first, as push does.
std::string compact(const QJsonValue& v) {
  if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
  if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
  return "null";
}

// A QJsonDocument holds only an array or object, so the text is wrapped in an array and the
// brackets are cut off: a"b becomes ["a\"b"] and then "a\"b", quotes included.
std::string jsonString(const std::string& text) {
  const QJsonArray one{QString::fromStdString(text)};
  const std::string array = QJsonDocument(one).toJson(QJsonDocument::Compact).toStdString();
  return array.substr(1, array.size() - 2);
}

// Joins texts by appending (GCC 12 at -O3 warns falsely on `"literal" + std::string`).
template <class... Parts>
std::string concat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

// A body that is not a JSON object gives an empty object, whose fields then read as empty text, 0
// or an empty object.
QJsonObject bodyObject(const httplib::Request& req) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
}

}  // namespace

// Routes are installed here, before start(), and every address gets the same set.
OperatorPanel::OperatorPanel(std::string appKey, int addresses) : m_appKey(std::move(appKey)) {
  for (int i = 0; i < addresses; ++i) {
    m_addresses.push_back(std::make_unique<TestPanel>(CatalogueSize::tiny()));
    install(*m_addresses.back());
  }
}

// The handlers use this object, and the mutex and state are declared after m_addresses and so
// destroyed before it; the servers must therefore stop first.
OperatorPanel::~OperatorPanel() { stop(); }

void OperatorPanel::start() {
  for (auto& panel : m_addresses) panel->start();
}

void OperatorPanel::stop() {
  for (auto& panel : m_addresses) panel->stop();
}

std::vector<std::string> OperatorPanel::baseUrls() const {
  std::vector<std::string> urls;
  for (const auto& panel : m_addresses) urls.push_back(panel->baseUrl());
  return urls;
}

void OperatorPanel::install(TestPanel& panel) {
  // Wraps a member handler so that it runs only once the key is accepted; otherwise keyAccepted
  // has already filled in the 401.
  const auto route = [this](auto member) {
    return [this, member](const httplib::Request& req, httplib::Response& res) {
      if (keyAccepted(req, res)) (this->*member)(req, res);
    };
  };
  panel.addRoute("POST", kPushPath, route(&OperatorPanel::push));
  panel.addRoute("POST", kPullPath, route(&OperatorPanel::pull));
  panel.addRoute("GET", kRoutesPath, route(&OperatorPanel::routes));
  panel.addRoute("GET", kUpstreamPath, route(&OperatorPanel::upstream));
  panel.addRoute("GET", kTopContentPath, route(&OperatorPanel::topContent));
  panel.addRoute("GET", kTrailerKeysPath, route(&OperatorPanel::trailerKey));
  // Registered without the wrapper, as this file is served without a key.
  panel.addRoute(
      "GET", kIntroCatalogPath,
      [this](const httplib::Request& req, httplib::Response& res) { introCatalog(req, res); });
}

// Needs no lock, since m_appKey is set in the constructor and not changed afterwards.
bool OperatorPanel::keyAccepted(const httplib::Request& req, httplib::Response& res) const {
  if (req.get_header_value("X-App-Key") == m_appKey) return true;
  sendJson(res, 401, R"({"success":false,"message":"Invalid app key","code":"invalid_app_key"})");
  return false;
}

// The entity tag is made from the version alone, so new routes under an old version stay hidden
// from a client that sends that tag: it still gets 304.
void OperatorPanel::setRoutes(std::int64_t version, std::string updatedAt, std::string routesJson) {
  std::lock_guard lock(m_mutex);
  m_routesVersion = version;
  m_routesUpdatedAt = std::move(updatedAt);
  m_routesJson = std::move(routesJson);
}

void OperatorPanel::setUpstreamUrls(std::int64_t streamId, std::string urlsJson) {
  std::lock_guard lock(m_mutex);
  m_upstream[streamId] = std::move(urlsJson);
}

void OperatorPanel::setDeviceToken(std::string token) {
  std::lock_guard lock(m_mutex);
  m_deviceToken = std::move(token);
}

std::int64_t OperatorPanel::serverRev() const {
  std::lock_guard lock(m_mutex);
  return m_serverRev;
}

void OperatorPanel::seedSection(std::string name, std::int64_t updatedAt, std::string rowsJson) {
  std::lock_guard lock(m_mutex);
  // The counter moves before the section is stored, so the first one carries revision 1 and a pull
  // since 0 finds it.
  ++m_serverRev;
  m_sections[std::move(name)] =
      Section{.rev = m_serverRev, .updatedAt = updatedAt, .rowsJson = std::move(rowsJson)};
}

std::vector<std::string> OperatorPanel::pushBodies() const {
  std::lock_guard lock(m_mutex);
  return m_pushBodies;
}

void OperatorPanel::setServerRevAsText(bool asText) {
  std::lock_guard lock(m_mutex);
  m_serverRevAsText = asText;
}

// Reads the counter directly: serverRev() would lock the mutex that the caller already holds, and
// std::mutex is not recursive.
std::string OperatorPanel::serverRevJson() const {
  const std::string rev = std::to_string(m_serverRev);
  return m_serverRevAsText ? concat("\"", rev, "\"") : rev;
}

bool OperatorPanel::tokenAccepted(const QJsonObject& body, httplib::Response& res) const {
  if (body.value("device_token").toString().toStdString() == m_deviceToken) return true;
  sendJson(res, 401, R"({"success":false,"message":"Device token rejected","code":4011})");
  return false;
}

void OperatorPanel::push(const httplib::Request& req, httplib::Response& res) {
  const QJsonObject body = bodyObject(req);
  std::lock_guard lock(m_mutex);
  // A refused push leaves no trace: neither its body nor a new revision is kept.
  if (!tokenAccepted(body, res)) return;
  m_pushBodies.push_back(req.body);
  // One step per push, however many sections it holds. From revision 4, a push of two sections
  // marks both with 5; a pull since 4 gets both, a pull since 5 neither.
  ++m_serverRev;
  std::string merged;
  const QJsonObject sections = body.value("sections").toObject();
  for (auto it = sections.begin(); it != sections.end(); ++it) {
    const QJsonObject section = it.value().toObject();
    // Replaces the stored section whole. The updated_at value is kept and sent back but not
    // compared, so the last push to arrive wins; data that is not an array is stored as an empty
    // one.
    m_sections[it.key().toStdString()] = Section{
        .rev = m_serverRev,
        .updatedAt = section.value("updated_at").toInteger(),
        .rowsJson = section.value("data").isArray() ? compact(section.value("data")) : "[]",
    };
    merged += concat(merged.empty() ? "" : ",", jsonString(it.key().toStdString()));
  }
  sendJson(res, 200,
           concat(R"({"success":true,"data":{"server_rev":)", serverRevJson(), R"(,"merged":[)",
                  merged, "]}}"));
}

void OperatorPanel::pull(const httplib::Request& req, httplib::Response& res) {
  const QJsonObject body = bodyObject(req);
  std::lock_guard lock(m_mutex);
  if (!tokenAccepted(body, res)) return;
  // A missing since_rev, or one sent as text, reads as 0 and so asks for every section.
  const std::int64_t since = body.value("since_rev").toInteger();
  std::string sections;
  for (const auto& [name, section] : m_sections) {
    if (section.rev <= since) continue;
    sections += concat(sections.empty() ? "" : ",", jsonString(name), R"(:{"updated_at":)",
                       std::to_string(section.updatedAt), R"(,"data":)", section.rowsJson, "}");
  }
  sendJson(res, 200,
           concat(R"({"success":true,"data":{"server_rev":)", serverRevJson(), R"(,"sections":{)",
                  sections, "}}}"));
}

void OperatorPanel::routes(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(m_mutex);
  const std::string tag = concat("W/\"", std::to_string(m_routesVersion), "\"");
  // Set before the comparison so that the 304 carries the tag too. The header must equal the tag
  // exactly, for version 7 W/"7"; a list of tags does not match.
  res.set_header("ETag", tag);
  if (req.get_header_value("If-None-Match") == tag) {
    res.status = 304;
    return;
  }
  sendJson(res, 200,
           concat(R"({"success":true,"data":{"routes_version":)", std::to_string(m_routesVersion),
                  R"(,"updated_at":)", jsonString(m_routesUpdatedAt), R"(,"routes":)", m_routesJson,
                  "}}"));
}

void OperatorPanel::upstream(const httplib::Request& req, httplib::Response& res) {
  // A missing or non-numeric stream_id becomes 0 and is looked up like any other id.
  const std::int64_t streamId = std::atoll(req.get_param_value("stream_id").c_str());
  std::lock_guard lock(m_mutex);
  const auto it = m_upstream.find(streamId);
  if (it == m_upstream.end()) {
    // An unknown stream is reported in the body, with HTTP status 200, so a client has to read
    // "success".
    sendJson(res, 200, R"({"success":false,"message":"Unknown stream"})");
    return;
  }
  sendJson(res, 200, concat(R"({"success":true,"data":{"upstream_urls":)", it->second, "}}"));
}

void OperatorPanel::setTopContent(std::string dataJson) {
  std::lock_guard lock(m_mutex);
  m_topContent = std::move(dataJson);
}

void OperatorPanel::setTrailerKey(std::string tmdbId, bool isTv, std::string keyJson) {
  std::lock_guard lock(m_mutex);
  m_trailerKeys[{std::move(tmdbId), isTv}] = std::move(keyJson);
}

void OperatorPanel::setIntroCatalog(std::string body) {
  std::lock_guard lock(m_mutex);
  m_introCatalog = std::move(body);
}

void OperatorPanel::topContent(const httplib::Request&, httplib::Response& res) {
  std::lock_guard lock(m_mutex);
  if (!m_topContent) {
    sendJson(res, 200, R"({"success":false,"message":"No data"})");
    return;
  }
  // The stored text goes in unparsed, so a test can also send a malformed "data" value.
  sendJson(res, 200, concat(R"({"success":true,"data":)", *m_topContent, "}"));
}

void OperatorPanel::trailerKey(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(m_mutex);
  // Only is_tv=1 selects the TV entry; any other value, or none, selects the other one. The id is
  // compared as text, so "0123" and "123" are different titles.
  const auto it =
      m_trailerKeys.find({req.get_param_value("tmdb_id"), req.get_param_value("is_tv") == "1"});
  if (it == m_trailerKeys.end()) {
    sendJson(res, 200, R"({"success":false,"message":"Unknown title"})");
    return;
  }
  sendJson(res, 200, concat(R"({"success":true,"data":{"youtube_key":)", it->second, "}}"));
}

void OperatorPanel::introCatalog(const httplib::Request&, httplib::Response& res) {
  std::lock_guard lock(m_mutex);
  if (!m_introCatalog) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  sendJson(res, 200, *m_introCatalog);
}

PanelFault OperatorPanel::json(int status, std::string body, int times) {
  return PanelFault{
      .status = status, .body = std::move(body), .contentType = "application/json", .times = times};
}

// The message is plain text and gets quoted here, while codeJson is inserted as it is, so a test
// can send the code as a number (4011) or as a quoted text.
PanelFault OperatorPanel::refusedWithEnvelope(std::string message, std::string codeJson,
                                              int times) {
  return json(
      401,
      concat(R"({"success":false,"message":)", jsonString(message), R"(,"code":)", codeJson, "}"),
      times);
}

PanelFault OperatorPanel::refusedPlain(int times) {
  return json(401, R"({"error":"unauthorized"})", times);
}

}  // namespace tarvio::test_panel

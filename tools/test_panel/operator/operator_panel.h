#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QJsonObject>

#include "test_panel.h"

namespace tarvio::test_panel {

// A loopback operator panel served on several addresses (each its own port, all over one
// state), so that tests can watch fail-over from one address to the next:
// - POST /v1/user_sync_push.php and /v1/user_sync_pull.php: user-data sync per device;
// - GET /v1/iptv_routes.php: the route catalogue with a weak entity tag W/"<version>" and 304;
// - GET /api/v1/stream_upstream.php?stream_id=N: upstream addresses per stream;
// - GET /api/v1/top_content.php: the top movies, series and channels;
// - GET /api/v1/tmdb_trailer_keys.php?tmdb_id=N&is_tv=0|1: a trailer key per title;
// - GET /downloads/skip_intro_catalog.json: the skip-intro catalogue, a plain file (no key).
// Every API request must carry the application key as X-App-Key; one without it is refused with
// 401 {"success":false,"message":"Invalid app key","code":"invalid_app_key"}. Faults are set
// per address through address(i).setFault(path, …) (see the helpers below).
class OperatorPanel {
 public:
  static constexpr const char* kPushPath = "/v1/user_sync_push.php";
  static constexpr const char* kPullPath = "/v1/user_sync_pull.php";
  static constexpr const char* kRoutesPath = "/v1/iptv_routes.php";
  static constexpr const char* kUpstreamPath = "/api/v1/stream_upstream.php";
  static constexpr const char* kTopContentPath = "/api/v1/top_content.php";
  static constexpr const char* kTrailerKeysPath = "/api/v1/tmdb_trailer_keys.php";
  static constexpr const char* kIntroCatalogPath = "/downloads/skip_intro_catalog.json";

  OperatorPanel(std::string appKey, int addresses = 1);
  ~OperatorPanel();
  OperatorPanel(const OperatorPanel&) = delete;
  OperatorPanel& operator=(const OperatorPanel&) = delete;

  void start();
  void stop();
  std::vector<std::string> baseUrls() const;  // "http://127.0.0.1:<port>", one per address
  TestPanel& address(int index) { return *m_addresses.at(static_cast<std::size_t>(index)); }
  int addressCount() const { return static_cast<int>(m_addresses.size()); }

  // The route catalogue: its version (the entity tag), update time and routes (a JSON array).
  void setRoutes(std::int64_t version, std::string updatedAt, std::string routesJson);
  // The upstream addresses of one stream (a JSON array); other streams get "success" false.
  void setUpstreamUrls(std::int64_t streamId, std::string urlsJson);
  // The "data" object of the top-content answer (JSON); none set gives "success" false.
  void setTopContent(std::string dataJson);
  // The "youtube_key" value (JSON) of one title; others get "success" false.
  void setTrailerKey(std::string tmdbId, bool isTv, std::string keyJson);
  // The body of the skip-intro catalogue file; none set gives 404.
  void setIntroCatalog(std::string body);
  // The device token that sync accepts; others get 401 with "success" false.
  void setDeviceToken(std::string token);
  std::int64_t serverRev() const;
  // A section as another device pushed it (`rowsJson` a JSON array of row objects, sent as it
  // is, faults included): the revision moves on and the section carries the new one.
  void seedSection(std::string name, std::int64_t updatedAt, std::string rowsJson);
  // The bodies of the pushes accepted so far, as received.
  std::vector<std::string> pushBodies() const;
  // "server_rev" sent as a JSON text ("12") instead of a number.
  void setServerRevAsText(bool asText);

  // Answers with this status and JSON body.
  static PanelFault json(int status, std::string body, int times = -1);
  // A 401 that carries the envelope: {"success":false,"message":…,"code":…}.
  static PanelFault refusedWithEnvelope(std::string message, std::string codeJson, int times = -1);
  // A 401 without "success".
  static PanelFault refusedPlain(int times = -1);

 private:
  struct Section {
    std::int64_t rev = 0;
    std::int64_t updatedAt = 0;
    std::string rowsJson = "[]";
  };

  void install(TestPanel& panel);
  bool keyAccepted(const httplib::Request& req, httplib::Response& res) const;
  // Sync requests must carry the device token; called with the state locked.
  bool tokenAccepted(const QJsonObject& body, httplib::Response& res) const;
  void push(const httplib::Request& req, httplib::Response& res);
  void pull(const httplib::Request& req, httplib::Response& res);
  void routes(const httplib::Request& req, httplib::Response& res);
  void upstream(const httplib::Request& req, httplib::Response& res);
  void topContent(const httplib::Request& req, httplib::Response& res);
  void trailerKey(const httplib::Request& req, httplib::Response& res);
  void introCatalog(const httplib::Request& req, httplib::Response& res);
  // "server_rev" as configured; called with the state locked.
  std::string serverRevJson() const;

  std::string m_appKey;
  std::vector<std::unique_ptr<TestPanel>> m_addresses;

  mutable std::mutex m_mutex;
  std::string m_deviceToken = "device-token";
  std::int64_t m_serverRev = 0;
  std::map<std::string, Section> m_sections;
  std::vector<std::string> m_pushBodies;
  bool m_serverRevAsText = false;
  std::int64_t m_routesVersion = 0;
  std::string m_routesUpdatedAt;
  std::string m_routesJson = "[]";
  std::map<std::int64_t, std::string> m_upstream;
  std::optional<std::string> m_topContent;
  std::map<std::pair<std::string, bool>, std::string> m_trailerKeys;
  std::optional<std::string> m_introCatalog;
};

}  // namespace tarvio::test_panel

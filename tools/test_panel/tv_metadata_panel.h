#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "test_panel.h"

namespace tarvio::test_panel {

// A loopback stand-in of the public TV show database: GET /singlesearch/shows?q=<title> answers
// the show set for that exact title (a JSON body) and 404 for any other. Requests are recorded
// and faults set on the inner panel (server()).
class TvMetadataPanel {
 public:
  static constexpr const char* kSearchPath = "/singlesearch/shows";

  TvMetadataPanel();
  void start() { m_server.start(); }
  void stop() { m_server.stop(); }
  std::string baseUrl() const { return m_server.baseUrl(); }
  TestPanel& server() { return m_server; }
  std::vector<RecordedRequest> searches() const { return m_server.requests(kSearchPath); }

  void setShow(const std::string& title, std::string showJson);
  void clearShows();

 private:
  TestPanel m_server;
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_shows;
};

}  // namespace tarvio::test_panel

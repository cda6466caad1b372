#pragma once

#include <string>
#include <vector>

#include "test_panel.h"

namespace tarvio::test_panel {

// A loopback stand-in of the movie database: answers every GET with 401 and records it, so that
// a test sees whether anything asked it.
class MovieDatabasePanel {
 public:
  MovieDatabasePanel();
  void start() { m_server.start(); }
  void stop() { m_server.stop(); }
  std::string baseUrl() const { return m_server.baseUrl(); }
  std::vector<RecordedRequest> requests() const { return m_server.requests(); }

 private:
  TestPanel m_server;
};

}  // namespace tarvio::test_panel

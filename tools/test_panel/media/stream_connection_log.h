#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::test_panel {

// When one stream connection of the media server began sending and when it ended.
struct StreamConnection {
  std::uint64_t id = 0;
  std::string path;  // as requested, without the query
  std::chrono::steady_clock::time_point opened;
  bool closed = false;
  std::chrono::steady_clock::time_point closedAt;
};

// The media server's record of stream connections (a response that carries media), so tests can
// tell whether a client opened a stream while another one was still open. Any thread.
class StreamConnectionLog {
 public:
  // Records a connection that starts now; answers its id for closed().
  std::uint64_t opened(std::string_view path);
  void closed(std::uint64_t id);

  // Every connection so far, in the order they opened.
  std::vector<StreamConnection> connections() const;
  // Connections of `path` (without the query) so far.
  std::vector<StreamConnection> connectionsTo(std::string_view path) const;
  // Connections open now.
  int openCount() const;
  // Connections that opened while another one was still open.
  int overlappingOpens() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<StreamConnection> m_connections;
};

}  // namespace tarvio::test_panel

#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::test_panel {

// One stream connection of the media server: when it opened and, once it has, when it closed.
struct StreamConnection {
  std::string label;  // "live <id>", "archive <id>", "ts", "movie <id>", "series <id>"
  std::chrono::steady_clock::time_point opened;
  std::optional<std::chrono::steady_clock::time_point> closed;
};

// The media server's record of the responses that carry media, from their first byte until the
// connection ends, so tests can tell whether a client opened a stream while another one was
// still open. Any thread.
class StreamConnectionLog {
 public:
  // Records a connection that starts now; answers its index for closed().
  std::size_t opened(std::string label);
  void closed(std::size_t index);

  // Every connection so far, in the order they opened.
  std::vector<StreamConnection> connections() const;
  std::vector<StreamConnection> labelled(std::string_view label) const;
  // Connections open now.
  int openCount() const;
  // Connections that opened while another one was still open.
  int overlappingOpens() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<StreamConnection> m_connections;
};

}  // namespace tarvio::test_panel

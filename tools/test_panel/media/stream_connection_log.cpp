#include "test_panel/media/stream_connection_log.h"

#include <algorithm>

namespace tarvio::test_panel {

std::uint64_t StreamConnectionLog::opened(std::string_view path) {
  std::lock_guard lock(m_mutex);
  const auto id = static_cast<std::uint64_t>(m_connections.size()) + 1;
  m_connections.push_back({id, std::string(path), std::chrono::steady_clock::now(), false, {}});
  return id;
}

void StreamConnectionLog::closed(std::uint64_t id) {
  std::lock_guard lock(m_mutex);
  if (id == 0 || id > m_connections.size()) return;
  auto& connection = m_connections[id - 1];
  if (connection.closed) return;
  connection.closed = true;
  connection.closedAt = std::chrono::steady_clock::now();
}

std::vector<StreamConnection> StreamConnectionLog::connections() const {
  std::lock_guard lock(m_mutex);
  return m_connections;
}

std::vector<StreamConnection> StreamConnectionLog::connectionsTo(std::string_view path) const {
  std::vector<StreamConnection> matching;
  for (auto& connection : connections()) {
    if (connection.path == path) matching.push_back(std::move(connection));
  }
  return matching;
}

int StreamConnectionLog::openCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(std::count_if(m_connections.begin(), m_connections.end(),
                                        [](const StreamConnection& c) { return !c.closed; }));
}

int StreamConnectionLog::overlappingOpens() const {
  std::lock_guard lock(m_mutex);
  int overlapping = 0;
  for (std::size_t i = 0; i < m_connections.size(); ++i) {
    const auto& later = m_connections[i];
    const bool overlaps =
        std::any_of(m_connections.begin(), m_connections.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](const StreamConnection& earlier) {
                      return !earlier.closed || earlier.closedAt > later.opened;
                    });
    if (overlaps) ++overlapping;
  }
  return overlapping;
}

}  // namespace tarvio::test_panel

/*
 * Keeps an append-only list of connections under one mutex. Entries are never removed or
 * reordered, so the index from opened() stays valid for closed(), and a missing closing time means
 * the connection is still open.
 */
#include "test_panel/media/stream_connection_log.h"

#include <algorithm>
#include <utility>

namespace tarvio::test_panel {

std::size_t StreamConnectionLog::opened(std::string label) {
  std::lock_guard lock(m_mutex);
  m_connections.push_back({std::move(label), std::chrono::steady_clock::now(), std::nullopt});
  return m_connections.size() - 1;
}

void StreamConnectionLog::closed(std::size_t index) {
  std::lock_guard lock(m_mutex);
  // A repeated close keeps the first closing time, and an unknown index is ignored.
  if (index >= m_connections.size() || m_connections[index].closed) return;
  m_connections[index].closed = std::chrono::steady_clock::now();
}

std::vector<StreamConnection> StreamConnectionLog::connections() const {
  std::lock_guard lock(m_mutex);
  return m_connections;
}

std::vector<StreamConnection> StreamConnectionLog::labelled(std::string_view label) const {
  std::vector<StreamConnection> matching;
  // connections() takes the lock itself and returns a copy, so locking here too would deadlock,
  // and moving entries out leaves the log intact.
  for (auto& connection : connections()) {
    if (connection.label == label) matching.push_back(std::move(connection));
  }
  return matching;
}

int StreamConnectionLog::openCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(std::count_if(m_connections.begin(), m_connections.end(),
                                        [](const StreamConnection& c) { return !c.closed; }));
}

// Compares each connection with those before it. With A open 0-10, B 5-8 and C 9-12, B and C both
// overlap A: 2. A close at the very moment of the next opening doesn't count.
int StreamConnectionLog::overlappingOpens() const {
  std::lock_guard lock(m_mutex);
  int overlapping = 0;
  for (std::size_t i = 0; i < m_connections.size(); ++i) {
    const auto& later = m_connections[i];
    const bool overlaps =
        std::any_of(m_connections.begin(), m_connections.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](const StreamConnection& earlier) {
                      return !earlier.closed || *earlier.closed > later.opened;
                    });
    if (overlaps) ++overlapping;
  }
  return overlapping;
}

}  // namespace tarvio::test_panel

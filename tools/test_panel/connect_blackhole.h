#pragma once

#include <string>
#include <vector>

namespace tarvio::test_panel {

// A port on 127.0.0.1 where a TCP connect neither succeeds nor fails: the listening socket's
// accept queue is full and never drained, so the kernel drops every further SYN. For testing
// connect time-outs without leaving the machine.
class ConnectBlackhole {
 public:
  ConnectBlackhole();
  ~ConnectBlackhole();
  ConnectBlackhole(const ConnectBlackhole&) = delete;
  ConnectBlackhole& operator=(const ConnectBlackhole&) = delete;

  int port() const { return m_port; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

 private:
  int m_listener = -1;
  int m_port = 0;
  std::vector<int> m_fillers;
};

}  // namespace tarvio::test_panel

/*
 * Takes a free loopback port, listens with the smallest backlog and fills the queue with
 * connections of its own that nobody accepts.
 */
#include "connect_blackhole.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvio::test_panel {

ConnectBlackhole::ConnectBlackhole() {
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(m_listener, 0) != 0 ||
      ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    throw std::runtime_error("blackhole: cannot listen on 127.0.0.1");
  }
  // The address was bound with port 0, so the system chose the port and getsockname() wrote it
  // back into addr, which the connects below reuse.
  m_port = ntohs(addr.sin_port);
  // A backlog of 0 still queues one or two finished handshakes; fill the queue with our own.
  for (int i = 0; i < 3; ++i) {
    // Non-blocking, because a connect that finds the queue full would otherwise hang this
    // constructor.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    m_fillers.push_back(fd);
  }
  // The connects only begin the handshakes; the pause gives them time to fill the queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

ConnectBlackhole::~ConnectBlackhole() {
  for (const int fd : m_fillers) ::close(fd);
  if (m_listener >= 0) ::close(m_listener);
}

}  // namespace tarvio::test_panel

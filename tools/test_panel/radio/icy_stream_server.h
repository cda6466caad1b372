#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_panel/media/stream_connection_log.h"

namespace tarvio::test_panel {

class MediaLibrary;

// A loopback internet-radio server on 127.0.0.1 (an ephemeral port) that writes every byte of
// its answers itself, so that faults can break the header and the metadata framing. Audio comes
// from the media library when it has the radio assets (the caller ensures them), else a fixed
// byte pattern. Paths (a query `fault=<name>` adds a fault):
//   /icy/<name>.mp3?metaint=8000&period=2&titles=A|B   MP3 with a block every `metaint` bytes
//       (the header carries `metaint` as written); the title changes every `period` seconds of
//       audio at 16,000 bytes a second; `paced=0` sends as fast as the client reads
//   /icy/<name>.aac                                    the same over ADTS AAC
//   /icy/hls/index.m3u8, /icy/hls/<segment>            audio-only HLS, no ICY headers
//   /icy/name-only                                     no icy-metaint, icy-name "Radio X"
//   /icy/plain.mp3                                     no ICY headers at all
//   /icy/redirect?to=<path>&hops=n                     n hops of 302, then `to`
// Faults: huge-metaint, big-block, zero-blocks, split-blocks, endless-header, control-title,
// utf8-title, latin1-title, apostrophe-title, redirect-file, redirect-loop, stall, close-early
// (bad metaint values are given as `metaint=abc`).
class IcyStreamServer {
 public:
  static constexpr int kBytesPerSecond = 16000;  // 128 kbps
  static constexpr const char* kStationName = "Radio X";

  // The library is borrowed and may be null (the pattern bytes are served then).
  explicit IcyStreamServer(const MediaLibrary* library = nullptr);
  ~IcyStreamServer();
  IcyStreamServer(const IcyStreamServer&) = delete;
  IcyStreamServer& operator=(const IcyStreamServer&) = delete;

  void start();
  // Ends every connection at once and stops listening.
  void stop();
  int port() const { return m_port; }
  std::string url(const std::string& pathAndQuery) const;
  // Each answered request, labelled by its target (path and query).
  const StreamConnectionLog& connections() const { return m_log; }
  // The User-Agent header of each request so far ("" where it had none), in arrival order.
  std::vector<std::string> userAgents() const;

  // The titles a fault puts into its blocks.
  static std::string controlTitleBytes();
  static std::string utf8TitleBytes();

 private:
  void acceptLoop();
  void serve(int fd);

  const MediaLibrary* m_library;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::thread m_acceptor;
  std::mutex m_mutex;
  std::list<std::thread> m_workers;
  StreamConnectionLog m_log;
  mutable std::mutex m_agentsMutex;
  std::vector<std::string> m_userAgents;
};

}  // namespace tarvio::test_panel

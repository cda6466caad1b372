#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "playback/app_video_controller.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

namespace tarvio::playback::testing {

// The loopback media server of this test process, with the listed assets generated (each made
// once per process, on first request, into a temporary folder removed at exit).
test_panel::MediaServer& mediaServer(std::initializer_list<test_panel::MediaAsset> assets);
const test_panel::MediaLibrary& mediaLibrary();

inline QString qurl(const std::string& url) { return QString::fromStdString(url); }

// Spins the event loop until `done` holds or `timeout` passes; answers whether it held.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Spins the event loop for `duration`.
void spin(std::chrono::milliseconds duration);

// Captures the lines logged under one category while alive (one capture at a time).
class LogCapture {
 public:
  explicit LogCapture(const char* category);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<QString> lines() const;
};

// A network player of the test process, opened paused.
std::shared_ptr<AppVideoController> openNetwork(const std::string& url, bool desktopLive,
                                                HttpHeaders headers = {
                                                    {"User-Agent", "TarvioTests/1.0"}});

// Initialises, switches video on (as a surface would) and plays.
void startWithVideo(const std::shared_ptr<AppVideoController>& controller);

}  // namespace tarvio::playback::testing

#pragma once

// What the pixel tests over real libmpv share: the loopback media server's solid-colour channels
// (made by ffmpeg once per test suite), silent players on OpenGL windows, and the players'
// wind-down after each test. Header only: the test binaries that use it link playback and the media
// server.
#include <cstddef>
#include <cstdint>

#include <QColor>
#include <QTemporaryDir>

#include "playback/global_playback_gate.h"
#include "playback/mpv_options.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "test_panel/media/media_library.h"

namespace tarvio::test {

// The colour the media server's channel with this stream id shows.
inline QColor solidColourOf(std::int64_t streamId) {
  const auto index = static_cast<std::size_t>(test_panel::MediaLibrary::solidColourIndex(streamId));
  return QColor::fromRgb(test_panel::MediaLibrary::kSolidColours[index].rgb);
}

class SolidColourPixels {
 public:
  // From a suite's SetUpTestSuite and TearDownTestSuite.
  static void setUpSuite() {
    s_dir = new QTemporaryDir;
    s_media = new test_panel::MediaLibrary(s_dir->path().toStdString());
    s_media->ensureSolidColours();
  }
  static void tearDownSuite() {
    delete s_media;
    s_media = nullptr;
    delete s_dir;
    s_dir = nullptr;
  }
  static test_panel::MediaLibrary& media() { return *s_media; }

  // Before each test: players without sound, on OpenGL windows, with the channels made.
  static ::testing::AssertionResult setUpTest() {
    playback::setMpvOptionOverrides({{"ao", "null"}});
    if (!openGlWindows()) {
      return ::testing::AssertionFailure() << "these tests need OpenGL windows (xvfb-run, xcb)";
    }
    if (s_media == nullptr || !s_media->hasSolidColours()) {
      return ::testing::AssertionFailure() << "the solid-colour channels were not made (ffmpeg)";
    }
    return ::testing::AssertionSuccess();
  }

  // After each test: every player of `gate` stopped and its connections freed; then the event
  // loop runs `settleMs` so the controllers' last timed steps end.
  static void stopPlayers(playback::GlobalPlaybackGate& gate, int settleMs) {
    support::blockingWait(gate.stopAll());
    support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
    if (settleMs > 0) waitUntil([] { return false; }, settleMs);
  }

 private:
  inline static QTemporaryDir* s_dir = nullptr;
  inline static test_panel::MediaLibrary* s_media = nullptr;
};

}  // namespace tarvio::test

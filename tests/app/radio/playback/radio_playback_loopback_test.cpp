/*
 * Plays radio stations through the notifier with real audio and a real engine, against a stream
 * server on the loopback interface. One test goes from MP3 to AAC on the same notifier and follows
 * the labels and live titles. The other forces the fallback from the audio-only player to the main
 * engine and lets a stalled stream trigger recovery. Waits use real time, so tear-down stops
 * playback and drains pending work before the server goes.
 */
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "icy_stream_server.h"
#include "playback/global_playback_gate.h"
#include "playback_test_env.h"
#include "radio/playback/radio_playback_notifier.h"
#include "scripted_audio_player.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_client.h"
#include "test_panel/media/media_library.h"

namespace tarvio::radio {
namespace {

using namespace std::chrono_literals;
using playback::ActivePlayerKind;
using playback::testing::spin;
using playback::testing::waitUntil;
using support::blockingWait;
using test_panel::MediaAsset;

// The category text is more than a caption: the bitrate label is read from it, so a test chooses
// the expected label through this argument.
data::LiveStream station(const std::string& url, std::optional<std::string> category) {
  data::LiveStream s;
  s.name = "Loopback";
  s.streamType = "radio_browser";
  s.directSource = url;
  s.customSid = "loopback";
  s.categoryName = std::move(category);
  return s;
}

// The radio player on real libmpv (silent) over the loopback stream server.
class RadioPlaybackLoopbackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    playback::testing::mediaServer({MediaAsset::radioMp3, MediaAsset::radioAac});
  }
  void SetUp() override { server.start(); }
  void TearDown() override {
    // A test can end before make() was called, so the notifier may be null. Stopping is awaited
    // first so that the player is not destroyed in the middle of it.
    if (radio) blockingWait(radio->stop());
    radio.reset();
    // What a stop leaves behind (the title poller's request, audio checks of a disposed player)
    // ends on the event loop.
    EXPECT_TRUE(waitUntil([] { return support::http::HttpClient::requestsInFlight() == 0; }));
    spin(1800ms);
    server.stop();
  }

  RadioPlaybackNotifier& make(RadioPlaybackOptions options = {}) {
    // Each test has a gate of its own, so a claim cannot leak into the next one. The gate is
    // declared before the notifier and therefore outlives it.
    options.runtime.gate = &gate;
    radio = std::make_unique<RadioPlaybackNotifier>(std::move(options));
    return *radio;
  }

  test_panel::IcyStreamServer server{&playback::testing::mediaLibrary()};
  playback::GlobalPlaybackGate gate;
  std::unique_ptr<RadioPlaybackNotifier> radio;
};

TEST_F(RadioPlaybackLoopbackTest, PlaysMp3AndThenAacWithTheirLiveTitles) {
  auto& r = make();
  blockingWait(r.play(
      station(server.url("/icy/r.mp3?titles=Loopback%20Song&period=60"), "Pop \u00b7 MP3 128 kbps"),
      std::nullopt, nullptr));
  EXPECT_TRUE(r.error().isEmpty()) << r.error().toStdString();
  EXPECT_TRUE(r.isPlaying());
  EXPECT_TRUE(r.usesAudioPlayer());
  EXPECT_EQ(r.formatLabel(), "MP3");
  EXPECT_EQ(r.bitrateLabel(), "128 kbps");
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::radio);
  EXPECT_TRUE(waitUntil([&] { return r.icyTitle() == "Loopback Song"; }));
  EXPECT_TRUE(waitUntil([&] { return r.metersRunning(); }));

  // Played without a stop in between, so the second play has to replace the first. "AAC" names no
  // rate, hence the dash, and this address yields the general "Audio" label where .mp3 gave "MP3".
  blockingWait(r.play(station(server.url("/icy/r.aac?titles=AAC%20Song&period=60"), "AAC"),
                      std::nullopt, nullptr));
  EXPECT_TRUE(r.isPlaying()) << r.error().toStdString();
  EXPECT_EQ(r.formatLabel(), "Audio");
  EXPECT_EQ(r.bitrateLabel(), "—");
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::radio);
  EXPECT_TRUE(waitUntil([&] { return r.icyTitle() == "AAC Song"; }));
}

TEST_F(RadioPlaybackLoopbackTest, TheWatchdogRestartsAStalledStationOnce) {
  testing::ScriptedAudioPlayers silent;
  // The scripted audio-only player does not start, which pushes playback to the engine that the
  // watchdog looks after.
  silent.plays = false;
  RadioPlaybackOptions options;
  options.audioPlayers = silent.factory();
  // Shortened so that a stall is noticed after about a second of buffering instead of making the
  // test wait for the normal limits.
  options.timings.recovery.tick = 200ms;
  options.timings.recovery.bufferingStuck = 1000ms;
  auto& r = make(std::move(options));
  blockingWait(r.play(station(server.url("/icy/st.mp3?fault=stall&titles=Stalled"), "128 kbps"),
                      std::nullopt, nullptr));
  ASSERT_TRUE(r.isPlaying()) << r.error().toStdString();
  EXPECT_FALSE(r.usesAudioPlayer());
  EXPECT_EQ(r.formatLabel(), "TS");
  EXPECT_EQ(r.codecLabel(), "mp3");  // the short name of the engine's audio track
  // The generation counts starts of playback, so one restart by the watchdog shows as first + 1.
  const auto first = r.playGeneration();
  ASSERT_TRUE(waitUntil([&] { return r.playGeneration() == first + 1 && r.isPlaying(); }, 20s));
  // Twice the stuck limit: a second restart would fall into this time and raise the generation
  // again.
  spin(2s);
  EXPECT_EQ(r.playGeneration(), first + 1);
}

}  // namespace
}  // namespace tarvio::radio

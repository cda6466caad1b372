/*
 * Tests the radio notifier's state machine with scripted players on a fake timeline, so time-outs
 * and races run in a fixed order without real waiting. A play first tries the audio-only player
 * and falls back to the video engine, and the notifier's labels, error and gate claim follow the
 * outcome. Calls are launched as coroutines, the timeline is advanced or settled, and only then
 * are the results checked. The title poller is the exception: it makes real requests on the event
 * loop, which the fixture drains at the end.
 */
#include "radio/playback/radio_playback_notifier.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "fake_player.h"
#include "fake_timeline.h"
#include "frame/playback/shell_stop_slots.h"
#include "launched.h"
#include "playback/global_playback_gate.h"
#include "playback_test_env.h"
#include "radio/radio_providers.h"
#include "scripted_audio_player.h"
#include "support/http/http_client.h"
#include "support/state/provider_container.h"

namespace tarvio::radio {
namespace {

using namespace std::chrono_literals;
using playback::ActivePlayerKind;
using playback::testing::FakePlayers;
using playback::testing::FakePlayerScript;
using playback::testing::FakeTimeline;
using playback::testing::launch;
using testing::ScriptedAudioPlayers;

// The name doubles as the stream id, so stations with different names also have different ids.
data::LiveStream station(const std::string& name, const std::string& url,
                         std::optional<std::string> category = std::nullopt) {
  data::LiveStream s;
  s.name = name;
  s.streamType = "radio_browser";
  s.directSource = url;
  s.customSid = name;
  s.categoryName = std::move(category);
  return s;
}

class RadioPlaybackNotifierTest : public ::testing::Test {
 protected:
  // The timeline supplies the runtime first and the test's own gate is set afterwards. The fixed
  // random value makes the synthetic meters repeatable, and the one-hour pause keeps the title
  // poller from reconnecting during a test.
  RadioPlaybackNotifierTest() {
    RadioPlaybackOptions options;
    options.runtime = timeline.runtime(video.factory());
    options.runtime.gate = &gate;
    options.audioPlayers = audio.factory();
    options.random = [] { return 0.5; };
    options.timings.icy.pauseBetweenRuns = 1h;
    radio = std::make_unique<RadioPlaybackNotifier>(std::move(options));
  }
  // Stopping may wait on fake time, so it is launched and the timeline settled before the notifier
  // is destroyed. Awaiting it directly would leave nobody to move the clock.
  ~RadioPlaybackNotifierTest() override {
    auto stopping = launch(radio->stop());
    timeline.settle();
    radio.reset();
    // The title poller's last request ends on the event loop.
    EXPECT_TRUE(playback::testing::waitUntil(
        [] { return support::http::HttpClient::requestsInFlight() == 0; }));
    playback::testing::spin(std::chrono::milliseconds(20));
  }

  // Runs a play to its end. The assertion fails if the coroutine is still waiting once the
  // timeline has settled, and rethrow brings an exception from inside it into the test.
  void playAndSettle(const data::LiveStream& s, RadioCatalogValues catalog = {}) {
    auto run = launch(radio->play(s, std::nullopt, nullptr, std::move(catalog)));
    timeline.settle();
    ASSERT_TRUE(run->done);
    run->rethrow();
  }

  // The members below depend on this order: video is built on the timeline, and radio, declared
  // last, is destroyed before the players and the gate it uses.
  FakeTimeline timeline;
  FakePlayers video{timeline};
  ScriptedAudioPlayers audio;
  playback::GlobalPlaybackGate gate;
  std::unique_ptr<RadioPlaybackNotifier> radio;
};

TEST(RadioPlaybackNotifierRules, ReadsTheBitrateOfACategoryName) {
  // The first number followed by the unit wins, in any letter case, so "aac 48 Kbps 96 kbps" gives
  // 48. Zero, a unit without a number and a number without the unit all give nothing.
  const std::vector<std::pair<std::optional<std::string>, std::optional<int>>> cases{
      {"Pop · MP3 128 kbps", 128}, {"64KBPS", 64},         {"aac 48 Kbps 96 kbps", 48},
      {"0 kbps", std::nullopt},    {"kbps", std::nullopt}, {std::nullopt, std::nullopt},
      {"128", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(RadioPlaybackNotifier::_parseCatalogBitrate(text), expected) << text.value_or("-");
  }
}

TEST_F(RadioPlaybackNotifierTest, AStationWithoutAnAddressOpensNothing) {
  // Blank addresses and schemes such as file and rtmp are refused before any player is made or the
  // gate is claimed, so an error is the only trace they leave.
  for (const std::string url : {"", "   ", "file:///etc/passwd", "rtmp://127.0.0.1/x"}) {
    playAndSettle(station("Nowhere", url));
    EXPECT_EQ(radio->error(), "Radio stream error (GEN-001)") << url;
    EXPECT_FALSE(radio->isConnecting()) << url;
    EXPECT_FALSE(radio->isPlaying()) << url;
    EXPECT_TRUE(video.opened.empty()) << url;
    EXPECT_EQ(audio.alive(), 0) << url;
    EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none) << url;
  }
}

TEST_F(RadioPlaybackNotifierTest, PlaysThroughTheAudioOnlyPlayerWithItsLabels) {
  // The format comes from the address ending and the bitrate from the category. With no catalogue
  // codec the label is the general "Audio". The gate's record adds "(AP)" for the audio-only
  // player, which the visible label does not show.
  playAndSettle(station("One", "http://127.0.0.1:9/one.mp3", "Pop 128 kbps"));
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_TRUE(radio->usesAudioPlayer());
  EXPECT_FALSE(radio->isConnecting());
  EXPECT_EQ(radio->formatLabel(), "MP3");
  EXPECT_EQ(radio->codecLabel(), "Audio");
  EXPECT_EQ(radio->bitrateLabel(), "128 kbps");
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::radio);
  EXPECT_EQ(gate.record().format, "MP3 (AP)");
  EXPECT_TRUE(video.opened.empty());
  ASSERT_NE(radio->icyPoller(), nullptr);

  // The catalogue codec is trimmed to "OGG". A catalogue bitrate of 0 means unknown, and "Jazz"
  // names none, so the label is a dash.
  playAndSettle(station("Two", "https://127.0.0.1:9/live", "Jazz"), {0, QStringLiteral(" OGG ")});
  EXPECT_EQ(radio->formatLabel(), "Audio");
  EXPECT_EQ(radio->codecLabel(), "OGG");
  EXPECT_EQ(radio->bitrateLabel(), "—");
}

TEST_F(RadioPlaybackNotifierTest, ASecondPlayInsideTheVerdictLeavesOnlyTheSecondStation) {
  auto first = launch(radio->play(station("First", "http://127.0.0.1:9/first.mp3", "96 kbps"),
                                  std::nullopt, nullptr, {}));
  // Far enough for the first play to be under way but still undecided, as isConnecting() confirms,
  // so the second call interrupts it.
  timeline.advance(200ms);
  EXPECT_TRUE(radio->isConnecting());
  auto second = launch(radio->play(station("Second", "http://127.0.0.1:9/second.m3u8"),
                                   std::nullopt, nullptr, {64, std::nullopt}));
  timeline.settle();
  // The overtaken play must finish too; a coroutine left hanging would still hold its player.
  ASSERT_TRUE(first->done && second->done);
  EXPECT_EQ(radio->stationName(), "Second");
  EXPECT_EQ(radio->formatLabel(), "HLS");
  EXPECT_EQ(radio->bitrateLabel(), "64 kbps");
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_TRUE(radio->error().isEmpty());
  // Each play made one player. The first is disposed, so a late result from it cannot bring back
  // the first station, whose 96 kbps would show in the label instead of the catalogue's 64.
  ASSERT_EQ(audio.made.size(), 2u);
  EXPECT_EQ(audio.made[0]->state, RadioAudioState::disposed);
  EXPECT_EQ(audio.alive(), 1);
  EXPECT_EQ(audio.made[1]->calls.first(), "source http://127.0.0.1:9/second.m3u8");
  EXPECT_TRUE(video.opened.empty());
}

TEST_F(RadioPlaybackNotifierTest, StopInsideTheVerdictEndsIdle) {
  auto run = launch(radio->play(station("One", "http://127.0.0.1:9/one.mp3", "128 kbps"),
                                std::nullopt, nullptr, {}));
  timeline.advance(200ms);
  // Issued while the play is still connecting. Both coroutines must finish, and the play must not
  // set its station, player or gate claim again after the stop has cleared them.
  auto stopping = launch(radio->stop());
  timeline.settle();
  ASSERT_TRUE(run->done && stopping->done);
  EXPECT_FALSE(radio->hasStation());
  EXPECT_FALSE(radio->isPlaying());
  EXPECT_FALSE(radio->isConnecting());
  EXPECT_EQ(radio->formatLabel(), "—");
  EXPECT_EQ(radio->codecLabel(), "—");
  EXPECT_EQ(radio->bitrateLabel(), "—");
  // Stopped meters are flat zeros in all 24 bands, unlike paused ones, which rest on a low idle
  // line.
  EXPECT_EQ(radio->levelsNotifier()->levels(), QList<qreal>(24, 0.0));
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
  EXPECT_EQ(audio.alive(), 0);
  EXPECT_EQ(radio->icyPoller(), nullptr);
}

TEST_F(RadioPlaybackNotifierTest, AnInitialisationTimeOutReleasesTheGate) {
  // Neither path can succeed: the audio-only player does not play, and an empty opening time means
  // the video engine never opens. Settling then carries the fake clock on to the time-out.
  audio.plays = false;
  video.script = [](const QString&) {
    FakePlayerScript script;
    script.opensAfterMs = std::nullopt;
    return script;
  };
  playAndSettle(station("Slow", "http://127.0.0.1:9/slow.mp3"));
  EXPECT_EQ(radio->error(), "Conexiunea a expirat. Încercați din nou. (NET-003)");
  EXPECT_FALSE(radio->isPlaying());
  EXPECT_FALSE(radio->isConnecting());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
  // The fallback opened one video player. It has to be disposed and no longer exposed, or a failed
  // start would keep an engine alive.
  ASSERT_EQ(video.opened.size(), 1u);
  EXPECT_TRUE(video.opened[0]->isDisposed());
  EXPECT_EQ(radio->videoController(), nullptr);
  EXPECT_EQ(audio.alive(), 0);
}

TEST_F(RadioPlaybackNotifierTest, TheVideoEngineTakesOverWhenTheAudioOnlyPlayerDoesNotPlay) {
  audio.plays = false;
  // The address ending gives the HLS label. The codec comes from the catalogue, as the scripted
  // engine reports none.
  playAndSettle(station("Video", "http://127.0.0.1:9/video.m3u8"), {0, QStringLiteral("MP3")});
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_FALSE(radio->usesAudioPlayer());
  EXPECT_EQ(radio->formatLabel(), "HLS");
  EXPECT_EQ(radio->codecLabel(), "MP3");  // the scripted engine knows no codec
  EXPECT_EQ(gate.record().format, "HLS");
  ASSERT_EQ(video.opened.size(), 1u);
  EXPECT_TRUE(video.opened[0]->isHls);
  EXPECT_EQ(video.opened[0]->headers.size(), 1u);
  EXPECT_EQ(radio->videoController(), video.opened[0]);
  // Recovery is set up for the video engine once it has taken over.
  EXPECT_NE(radio->watchdog().desktopRecovery(), nullptr);
}

TEST_F(RadioPlaybackNotifierTest, TheEndOfTheAudioOnlyStreamIsNotPlaying) {
  playAndSettle(station("Ends", "http://127.0.0.1:9/ends.mp3"));
  ASSERT_TRUE(radio->isPlaying());
  // A live station has no natural end, so the end of the stream is reported as an error and the
  // gate is released for other players.
  audio.endLast();
  timeline.settle();
  EXPECT_FALSE(radio->isPlaying());
  EXPECT_EQ(radio->error(), "Radio stream error (GEN-001)");
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
}

TEST_F(RadioPlaybackNotifierTest, PauseAndResumeThroughTheAudioOnlyPlayer) {
  playAndSettle(station("One", "http://127.0.0.1:9/one.mp3"));
  // The toggle acts on the player already open: the generation is still 1 after the resume, so the
  // station was not started a second time.
  auto pausing = launch(radio->togglePlayPause());
  timeline.settle();
  EXPECT_FALSE(radio->isPlaying());
  EXPECT_EQ(audio.made.back()->state, RadioAudioState::paused);
  auto resuming = launch(radio->togglePlayPause());
  timeline.settle();
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_EQ(audio.made.back()->state, RadioAudioState::playing);
  EXPECT_EQ(radio->playGeneration(), 1u);
}

TEST_F(RadioPlaybackNotifierTest, TheMetersSinkTowardsTheIdleLineWhilePaused) {
  // Ticks are driven by hand, so no timer is involved. Ten active ticks are enough to lift at
  // least one band above 0.2.
  for (int i = 0; i < 10; ++i) radio->_tickSynthetic(true);
  const auto playing = radio->levels();
  EXPECT_TRUE(std::any_of(playing.begin(), playing.end(), [](double l) { return l > 0.2; }));
  // The bands approach their idle level gradually, so many ticks are needed to come within the
  // tolerance of 1e-4.
  for (int i = 0; i < 80; ++i) radio->_tickSynthetic(false);
  const auto idle = radio->levels();
  for (int i = 0; i < RadioPlaybackNotifier::kBands; ++i) {
    // Position runs from 0 to 1 over 24 bands, so the divisor is 23. Band 0 has weight 1.0 and
    // rests at 0.06, band 12 lies at about 0.52 with weight 0.85 and rests at 0.051, and band 23
    // has 0.55 and rests at 0.033.
    const double t = i / 23.0;
    const double w = t < 0.25 ? 1.0 : t < 0.55 ? 0.85 : t < 0.8 ? 0.7 : 0.55;
    EXPECT_NEAR(idle[static_cast<std::size_t>(i)], w * 0.06, 1e-4) << i;
  }
  EXPECT_EQ(radio->levelsNotifier()->levels().size(), 24);
}

TEST_F(RadioPlaybackNotifierTest, AnotherKindsClaimStopsTheRadioThroughTheShellsSlot) {
  // The deleter does nothing because the fixture's unique_ptr still owns the notifier. The
  // container only borrows it, and a normal deleter would destroy it twice.
  const std::shared_ptr<RadioPlaybackNotifier> borrowed(radio.get(), [](RadioPlaybackNotifier*) {});
  support::state::ProviderContainer container(
      {radioStopActionOverride(), radioPlaybackProvider.overrideWithValue(borrowed)});
  // The stop action is looked up in the container when the gate calls, so the test covers the
  // whole path from the claim through the shell's slot to the notifier.
  gate.setRadioStopCallback(
      [&container] { return container.read(frame::radioStopActionProvider)(); });
  playAndSettle(station("One", "http://127.0.0.1:9/one.mp3"));
  ASSERT_EQ(gate.activeKind(), ActivePlayerKind::radio);
  // Taking the gate for another kind has to stop the radio first, which runs on the fake timeline,
  // so the claim completes only once that is settled.
  auto claim = launch(gate.claim(ActivePlayerKind::vod, QStringLiteral("vod"), std::nullopt));
  timeline.settle();
  ASSERT_TRUE(claim->done);
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::vod);
  EXPECT_FALSE(radio->hasStation());
  EXPECT_EQ(audio.alive(), 0);
}

}  // namespace
}  // namespace tarvio::radio

/*
 * Checks playback statistics from raw codec text to finished labels. Table tests pin the name
 * matching, the limits and the rounding; the monitor tests then push sizes and track lists through
 * a fake source and read the resulting snapshot. A change reaches the snapshot as soon as the
 * source announces it, while ticks come with time, so a test that counts them has to run the event
 * loop. The last test puts a real libmpv player with a generated clip in place of the fake.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/playback/surfaces/solid_colour_clip.h"
#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/mpv_player.h"
#include "playback/surfaces/audio_codec_name.h"
#include "playback/surfaces/player_stats_monitor.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio::playback;
using namespace std::chrono_literals;

namespace {

// Expected for an unknown resolution, codec, buffer or bit depth; unknown rates read "N/A"
// instead.
const QString kDash = QStringLiteral("\u2014");

class FakeStatsPlayer : public PlayerStatsSource {
 public:
  int width() const override { return m_width; }
  int height() const override { return m_height; }
  QList<StatsTrack> tracks() const override { return m_tracks; }

  void set(int width, int height, QList<StatsTrack> tracks) {
    m_width = width;
    m_height = height;
    m_tracks = std::move(tracks);
    // Emitted after all three values are stored, so a listener never reads a new size with old
    // tracks.
    emit statsChanged();
  }

 private:
  int m_width = 0;
  int m_height = 0;
  QList<StatsTrack> m_tracks;
};

StatsTrack audio(const char* id, const char* codec) { return {StatsTrack::Kind::audio, id, codec}; }
StatsTrack video(const char* id, const char* codec) { return {StatsTrack::Kind::video, id, codec}; }

}  // namespace

TEST(ShortAudioCodecName, NamesWhatPlayersReport) {
  struct Case {
    std::optional<QString> text;
    std::optional<QString> name;
  };
  // A longer name has to win over a shorter one inside it: "DTS-HD MA" gives dts-hd, not dts, and
  // "ddp5.1" gives eac3 although "dd" alone gives ac3. Punctuation, blanks, the dash, "Unknown"
  // and an absent value give no name.
  const Case cases[] = {
      {"EC-3", "eac3"},
      // Enhanced AC-3 under its usual spelling; matching "ac-3" first would call it AC-3.
      {"E-AC-3", "eac3"},
      {"Dolby Digital Plus (DD+)", "eac3"},
      {"ddp5.1", "eac3"},
      {"dd", "ac3"},
      {"ATSC A/52A (AC-3)", "ac3"},
      {"truehd", "truehd"},
      {"MLP FBA", "truehd"},
      {"DTS-HD MA", "dts-hd"},
      {"dts", "dts"},
      {"opus", "opus"},
      {"Audio: FLAC", "flac"},
      {"  audio:  vorbis ", "vorbis"},
      {"pcm_s16le", "pcm"},
      {"MPEG Audio layer 3", "mp3"},
      {"mpga", "mp3"},
      {"mp4a.40.2", "aac"},
      {"AAC (LC)", "aac"},
      {"wmapro 5.1", "wmapro"},
      {"--!!", std::nullopt},
      {"Unknown", std::nullopt},
      {"  ", std::nullopt},
      {kDash, std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("<none>").toStdString());
    EXPECT_EQ(shortAudioCodecName(c.text), c.name);
  }
  // Without a name the label is the bare dash, with no "Audio:" in front.
  EXPECT_EQ(formatPlayerAudioCodecLabel(QStringLiteral("unknown")), kDash);
  EXPECT_EQ(formatPlayerAudioCodecLabel(QStringLiteral("ac-3")), "Audio: ac3");
}

TEST(PlayerStatsSnapshot, Labels) {
  PlayerStatsSnapshot empty;
  EXPECT_EQ(empty.resolution, kDash);
  EXPECT_EQ(empty.bufferLabel(), kDash);
  EXPECT_EQ(empty.networkSpeedLabel(), "N/A");
  EXPECT_EQ(empty.bitrateLabel(), "N/A");
  EXPECT_EQ(empty.bitDepthLabel(), kDash);
  EXPECT_EQ(empty.fpsLabel(), "FPS: N/A");
  EXPECT_EQ(empty.audioCodecInfoLabel(), kDash);

  struct FpsCase {
    std::optional<double> fps;
    StatsSource source;
    const char* label;
  };
  // Both limits belong to the range: 15 and 72 give a rate, 14.9 and 72.01 do not. 23.5 is 0.5
  // away from 24 and reads as 24, while 23.46 is 0.54 away and keeps its decimal. 15 prints as
  // "15.0", so being a whole number is not enough to drop the decimal.
  const FpsCase fpsCases[] = {
      {23.976, StatsSource::native, "24 FPS"},    {23.5, StatsSource::native, "24 FPS"},
      {23.46, StatsSource::native, "23.5 FPS"},   {12, StatsSource::native, "FPS: N/A"},
      {14.9, StatsSource::estimated, "FPS: N/A"}, {15.04, StatsSource::estimated, "15.0 FPS ~est"},
      {15, StatsSource::native, "15.0 FPS"},      {72, StatsSource::native, "72 FPS"},
      {72.01, StatsSource::native, "FPS: N/A"},   {50, StatsSource::estimated, "50 FPS ~est"},
  };
  for (const auto& c : fpsCases) {
    SCOPED_TRACE(c.label);
    PlayerStatsSnapshot s;
    s.fps = c.fps;
    s.source = c.source;
    EXPECT_EQ(s.fpsLabel(), c.label);
  }

  struct RateCase {
    double value;
    const char* bitrate;
    const char* network;
  };
  const RateCase rateCases[] = {
      {0.8, "800 kbps", "1 kbps"},
      {4.25, "4.25 Mbps (4250 kbps)", "4 kbps"},
      {1.0, "1.00 Mbps (1000 kbps)", "1 kbps"},
      {0.0005, "1 kbps", "0 kbps"},  // halves away from zero
      {12.3456, "12.35 Mbps (12346 kbps)", "12 kbps"},
      {1.125, "1.13 Mbps (1125 kbps)", "1 kbps"},  // an exact half: away from zero, not to even
  };
  for (const auto& c : rateCases) {
    SCOPED_TRACE(c.bitrate);
    PlayerStatsSnapshot s;
    // One number serves as Mbps for the first label and as kbps for the second, so 4.25 has to
    // give 4250 kbps in one and 4 kbps in the other.
    s.bitrateMbps = c.value;
    s.networkKbps = c.value;
    EXPECT_EQ(s.bitrateLabel(), c.bitrate);
    EXPECT_EQ(s.networkSpeedLabel(), c.network);
  }
  PlayerStatsSnapshot s;
  s.networkKbps = 1500;
  EXPECT_EQ(s.networkSpeedLabel(), "1.50 Mbps");
  // The unit is chosen before rounding: 999.5 is below 1000 and stays in kbps, though it prints as
  // 1000.
  s.networkKbps = 999.5;
  EXPECT_EQ(s.networkSpeedLabel(), "1000 kbps");
  // 2.25 is exact in binary, so this is a true tie: away from zero gives 2.3, to even would give
  // 2.2.
  s.bufferSeconds = 2.25;
  EXPECT_EQ(s.bufferLabel(), "2.3 sec");
  s.bitDepth = 10;
  EXPECT_EQ(s.bitDepthLabel(), "10-bit");
  // A depth of zero counts as unknown, just like an unset one.
  s.bitDepth = 0;
  EXPECT_EQ(s.bitDepthLabel(), kDash);
  s.audioCodec = "eac3";
  EXPECT_EQ(s.audioCodecInfoLabel(), "Audio: eac3");
  EXPECT_EQ(formatFixed(-2.5, 0), "-3");
  EXPECT_EQ(formatFixed(0.05, 1), "0.1");
}

TEST(PlayerStatsMonitor, PollsWhatThePlayerPublishes) {
  FakeStatsPlayer player;
  PlayerStatsMonitor monitor(&player, "Prefer TS", 20ms);
  // Nothing known yet: placeholders, estimated.
  EXPECT_EQ(monitor.snapshot().resolution, kDash);
  EXPECT_EQ(monitor.snapshot().source, StatsSource::estimated);
  EXPECT_EQ(monitor.snapshot().typeLabel, "Prefer TS");

  // Pseudo-tracks are skipped; the first audio track with a short name wins.
  player.set(0, 0,
             {audio("auto", "aac"), audio("1", "unknown"), audio("2", "E-AC-3"), audio("3", "mp3"),
              video("no", "h264"), video("4", "  "), video("5", " hevc ")});
  // No event loop has run since set(), so the monitor must have read the tracks on the signal
  // itself. Track "1" is real but its codec has no short name, which leaves "2" as the first
  // match; for video, "4" is blank and "5" is trimmed.
  EXPECT_EQ(monitor.snapshot().audioCodec, "eac3");
  EXPECT_EQ(monitor.snapshot().videoCodec, "hevc");
  EXPECT_EQ(monitor.snapshot().resolution, kDash);
  // Codecs alone are enough for native; the size is still 0x0 here.
  EXPECT_EQ(monitor.snapshot().source, StatsSource::native);

  // A size arrives; the codecs stay when the tracks go (end of file empties the lists).
  player.set(1920, 1080, {});
  EXPECT_EQ(monitor.snapshot().resolution, "1920x1080");
  EXPECT_EQ(monitor.snapshot().audioCodec, "eac3");
  // The size goes away: the last resolution stays.
  player.set(0, 1080, {});
  // A width of 0 makes the whole size unknown, even with a height of 1080.
  EXPECT_EQ(monitor.snapshot().resolution, "1920x1080");

  // Listeners hear of ticks only, not of every poll.
  QSignalSpy ticks(&monitor, &PlayerStatsMonitor::ticked);
  player.set(1280, 720, {});
  // The event loop has not run since the spy was made, so no timed tick can blur this count.
  EXPECT_EQ(ticks.count(), 0);
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return ticks.count() >= 2; }, 2000));
  EXPECT_EQ(monitor.snapshot().resolution, "1280x720");

  monitor.dispose();
  const int afterDispose = ticks.count();
  player.set(640, 360, {});
  // The condition never holds, so this simply runs the event loop for 100 ms, five polling
  // intervals in which a live monitor would tick.
  tarvio::test::waitUntil([] { return false; }, 100);
  EXPECT_EQ(ticks.count(), afterDispose);
  EXPECT_EQ(monitor.snapshot().resolution, "1280x720");
}

TEST(PlayerStatsMonitor, SizeAloneMakesTheSourceNative) {
  FakeStatsPlayer player;
  // Set before the monitor exists and never announced again, so the monitor has to read the player
  // when it is built.
  player.set(720, 576, {audio("1", "wmav2"), video("2", "")});
  PlayerStatsMonitor monitor(&player, "VOD");
  EXPECT_EQ(monitor.snapshot().resolution, "720x576");
  EXPECT_EQ(monitor.snapshot().audioCodec, "wmav2");
  EXPECT_EQ(monitor.snapshot().videoCodec, kDash);
  EXPECT_EQ(monitor.snapshot().source, StatsSource::native);
}

// The monitor of a real player reads the demuxer's track list; without a surface the video
// stays off, so the picture size (and the resolution) stays unknown.
TEST(PlayerStatsMonitor, ReadsTheTracksOfALibmpvPlayer) {
  using tarvio::support::blockingWait;
  // The null audio output lets the clip play on a machine without a sound device.
  setMpvOptionOverrides({{"ao", "null"}});
  QTemporaryDir dir;
  const QString clip = tarvio::test::makeSolidColourClip(dir.path(), QColor(10, 200, 30));
  ASSERT_FALSE(clip.isEmpty());
  auto controller = blockingWait(AppVideoController::filePath(clip));
  blockingWait(controller->initialize());
  auto monitor = PlayerStatsMonitor::mpv(controller->mpvPlayer(), "VOD");
  // The track list arrives some time after loading, and audio and video may not appear together,
  // so both are awaited.
  const bool known = tarvio::test::waitUntil(
      [&] {
        return monitor->snapshot().audioCodec != kDash && monitor->snapshot().videoCodec != kDash;
      },
      10000);
  EXPECT_TRUE(known);
  EXPECT_EQ(monitor->snapshot().audioCodec, "aac");
  EXPECT_EQ(monitor->snapshot().videoCodec, "h264");
  EXPECT_EQ(monitor->snapshot().resolution, kDash);
  EXPECT_EQ(monitor->snapshot().source, StatsSource::native);
  EXPECT_EQ(monitor->snapshot().typeLabel, "VOD");
  // The monitor goes first because it reads from the player that dispose() shuts down.
  monitor.reset();
  blockingWait(controller->dispose());
}

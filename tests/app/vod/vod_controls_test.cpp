/*
 * Checks the text, ranges and key handling of the playback bar, and the size, row marking and
 * callbacks of the landscape browse panel. The bar tests share a fixture that puts the bar over a
 * real controller, whose player is scripted and whose time moves only as the fake timeline is
 * advanced. A test that needs a known duration or a running position first calls the fixture's
 * start; the others read the bar as the constructor left it. Seeks asked for by key are recorded
 * by the fixture instead of reaching the player.
 */
#include "vod/vod_controls.h"

#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fake_player.h"
#include "fake_timeline.h"
#include "launched.h"
#include "playback/controllers/vod_player_controller.h"
#include "playback/global_playback_gate.h"
#include "vod/mobile_landscape_browse_panel.h"
#include "vod/vod_player_screen_view_model.h"

namespace tarvio::vod {
namespace {

using namespace std::chrono_literals;
using playback::VodPlayerController;
using playback::testing::FakePlayers;
using playback::testing::FakeTimeline;
using playback::testing::launch;

TEST(VodPlayerTimeFormat, HoursAppearFromOneHourOnUnpadded) {
  struct Case {
    std::chrono::milliseconds duration;
    const char* text;
  };
  // Part seconds are cut, not rounded: 61 s + 999 ms is 1 min 1 s, so "01:01". Minutes keep two
  // digits even behind an unpadded hour ("1:05:09"), and a negative duration reads as zero.
  const Case cases[] = {
      {0ms, "00:00"},    {59min + 59s, "59:59"}, {1h + 5min + 9s, "1:05:09"},
      {10h, "10:00:00"}, {-5s, "00:00"},         {61s + 999ms, "01:01"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(VodPlayerScreenViewModel::format(row.duration), QString::fromUtf8(row.text))
        << row.duration.count();
  }
}

// The bar over a real controller on a scripted player of the given length.
struct BarFixture {
  explicit BarFixture(std::int64_t durationMs) {
    const QString file = dir.filePath(QStringLiteral("movie.mp4"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file has its content before the controller is built.
    std::ofstream(file.toStdString()) << "media";
    // The length is captured by value because the script is stored and outlives the constructor's
    // parameter.
    players.script = [durationMs](const QString&) {
      playback::testing::FakePlayerScript s;
      s.durationMs = durationMs;
      return s;
    };
    VodPlayerController::Title title{.stream = {}, .urls = {"http://127.0.0.1:9", "u", "p"}};
    title.stream.streamId = 7;
    title.localFilePath = file;
    title.progress = [](std::int64_t, std::int64_t) -> QCoro::Task<void> { co_return; };
    VodPlayerController::Services services;
    services.gate = &gate;
    services.runtime = timeline.runtime(players.factory());
    services.releaseAll = []() -> QCoro::Task<void> { co_return; };
    controller = std::make_shared<VodPlayerController>(std::move(title), std::move(services));
    // The dashes stand for unknown labels, which the bar leaves out, so the plain text ends at the
    // percentage.
    bar.setInputs(controller, true, QStringLiteral("\u2014"), QStringLiteral("\u2014"));
  }
  // Runs while every member is still alive: the stop is a coroutine, and settling the timeline
  // lets it proceed before the gate, players and controller it uses are destroyed.
  ~BarFixture() {
    auto stop = launch(controller->stopImmediately());
    timeline.settle();
  }
  void start() {
    auto started = launch(controller->initialize());
    timeline.advance(300ms);
    EXPECT_TRUE(started->done);
  }

  // Declaration order matters, as destruction runs backwards: the bar goes first, then the seek
  // list its callback writes to, then the controller, and only then the gate, players and timeline
  // the controller was given.
  QTemporaryDir dir;
  FakeTimeline timeline;
  FakePlayers players{timeline};
  playback::GlobalPlaybackGate gate;
  std::shared_ptr<VodPlayerController> controller;
  std::vector<int> relativeSeeks;
  // The seek callback holds this fixture's address, so a fixture must stay where it was built. The
  // next-episode action does nothing, but being set is enough for the button to show.
  VodControls bar{VodControls::Actions{
      .seekTo = {},
      .seekRelative = [this](int seconds) { relativeSeeks.push_back(seconds); },
      .togglePlayPause = {},
      .changeSpeed = {},
      .nextEpisode = [] {},
  }};
};

TEST(VodControls, TheSliderAndTheTextFollowTheDurationAndAnUnknownOneGivesOneMillisecond) {
  {
    // Never started, so no duration is known; a maximum of 1 keeps the slider's range from being
    // empty.
    BarFixture f(0);
    EXPECT_EQ(f.bar.sliderMaximum(), 1);
    EXPECT_EQ(f.bar.sliderValue(), 0);
    EXPECT_EQ(f.bar.infoText(), QStringLiteral("00:00 / 00:00 · 0%"));
  }
  {
    BarFixture f(59 * 60'000 + 59'000);
    f.start();
    f.timeline.advance(1000ms);
    // 59 × 60,000 + 59,000 = 3,599,000 ms. About one second of that is roughly 0.03%, hence the 0%
    // below although the position has moved.
    EXPECT_EQ(f.bar.sliderMaximum(), 3'599'000);
    EXPECT_GT(f.bar.sliderValue(), 0);
    EXPECT_TRUE(f.bar.infoText().endsWith(QStringLiteral(" / 59:59 · 0%")))
        << f.bar.infoText().toStdString();
    EXPECT_EQ(f.bar.speedText(), QStringLiteral("1.0x"));
  }
  {
    // Longer than 2^31 ms: the maximum stays at 2^31, held as a 64-bit value.
    BarFixture f(VodControls::kMaxSliderMs + 3'600'000);
    f.start();
    EXPECT_EQ(f.bar.sliderMaximum(), VodControls::kMaxSliderMs);
    // One more than a signed 32-bit integer can hold, and a value a double represents exactly.
    EXPECT_EQ(f.bar.sliderMaximumDouble(), 2147483648.0);
  }
}

TEST(VodControls, TheInformationTextLeavesOutUnknownLabelsAndNamesTheAudioCodec) {
  struct Case {
    const char* resolution;
    const char* audio;
    const char* tail;
  };
  // A dash, an empty or blank label and "unknown" add nothing. The "Audio: " prefix is added only
  // where the label doesn't already carry it, whatever its case: "audio: AC-3 5.1" stays as it is.
  const Case cases[] = {
      {"1920x1080", "aac", " · 1920x1080 · Audio: aac"},
      {"", "audio: AC-3 5.1", " · audio: AC-3 5.1"},
      {"\u2014", "\u2014", " · 0%"},
      {"  ", "unknown", " · 0%"},
      {"1280x720", "", " · 1280x720"},
  };
  BarFixture f(0);
  for (const auto& row : cases) {
    f.bar.setInputs(f.controller, false, QString::fromUtf8(row.audio),
                    QString::fromUtf8(row.resolution));
    EXPECT_TRUE(f.bar.infoText().endsWith(QString::fromUtf8(row.tail)))
        << f.bar.infoText().toStdString();
  }
}

TEST(VodControls, TheSeekBarStepsTenSecondsOnAPressAndSixtyOnEachRepeat) {
  struct Case {
    int key;
    bool repeat;
    // Empty means the key isn't the seek bar's: seekBarKey returns false and no seek is asked for.
    std::optional<int> step;
  };
  // The second repeat of Right in a row still gives 60, so the step doesn't grow while a key is
  // held. The channel keys seek like the arrows, up forwards and down backwards.
  const Case cases[] = {
      {Qt::Key_Right, false, 10},        {Qt::Key_Right, true, 60},
      {Qt::Key_Right, true, 60},         {Qt::Key_Left, false, -10},
      {Qt::Key_AudioForward, true, 60},  {Qt::Key_AudioRewind, false, -10},
      {Qt::Key_ChannelUp, false, 10},    {Qt::Key_ChannelDown, true, -60},
      {Qt::Key_Up, false, std::nullopt}, {Qt::Key_Return, false, std::nullopt},
  };
  BarFixture f(0);
  for (const auto& row : cases) {
    f.relativeSeeks.clear();
    EXPECT_EQ(f.bar.seekBarKey(row.key, 0, row.repeat), row.step.has_value()) << row.key;
    if (row.step) {
      // Fatal on failure, because front() on an empty list is undefined.
      ASSERT_EQ(f.relativeSeeks.size(), 1u);
      EXPECT_EQ(f.relativeSeeks.front(), *row.step);
    } else {
      EXPECT_TRUE(f.relativeSeeks.empty());
    }
  }
}

TEST(VodControls, TheNextEpisodeButtonNeedsANextEpisodeAndAnAction) {
  BarFixture f(0);
  EXPECT_TRUE(f.bar.nextEpisodeShown());
  f.bar.setInputs(f.controller, false, {}, {});
  EXPECT_FALSE(f.bar.nextEpisodeShown());
  VodControls noAction{VodControls::Actions{}};
  noAction.setInputs(f.controller, true, {}, {});
  EXPECT_FALSE(noAction.nextEpisodeShown());
}

TEST(VodControls, SpeedsShowAtLeastOneFractionalDigit) {
  EXPECT_EQ(VodControls::speedLabel(0.5), QStringLiteral("0.5x"));
  EXPECT_EQ(VodControls::speedLabel(1.0), QStringLiteral("1.0x"));
  EXPECT_EQ(VodControls::speedLabel(1.25), QStringLiteral("1.25x"));
  EXPECT_EQ(VodControls::speedLabel(2.0), QStringLiteral("2.0x"));
}

TEST(MobileLandscapeBrowsePanel, ThePanelTakesFortyTwoHundredthsOfTheWidthWithinItsBounds) {
  struct Case {
    double screen;
    double panel;
  };
  // 700 × 0.42 = 294 lies within the bounds; 480 gives 201.6, raised to 220; 890 gives 373.8, cut
  // to 360.
  for (const Case row : {Case{700, 294}, Case{480, 220}, Case{890, 360}, Case{2000, 360}}) {
    EXPECT_DOUBLE_EQ(MobileLandscapeBrowsePanel::panelWidth(row.screen), row.panel) << row.screen;
  }
}

TEST(MobileLandscapeBrowsePanel, OnlyTheCurrentIndexIsMarkedAndAnIndexOutsideMarksNone) {
  std::vector<int> selected;
  int closes = 0;
  MobileLandscapeBrowsePanel panel{MobileLandscapeBrowsePanel::Actions{
      .select = [&](int index) { selected.push_back(index); },
      .close = [&] { ++closes; },
  }};
  // With three rows, 7 lies past the end and -1 before the start. The same panel is reused, so a
  // mark left over from index 1 would show up in the later rounds.
  for (const int current : {1, 7, -1}) {
    panel.setInputs(QStringLiteral("Sezonul 1"), {"A", "B", "C"}, current);
    int marked = 0;
    const std::vector<LandscapeBrowseRow>& rows = panel.rowList().rows();
    ASSERT_EQ(rows.size(), 3u);
    for (int row = 0; row < 3; ++row) {
      const LandscapeBrowseRow& r = rows[static_cast<std::size_t>(row)];
      EXPECT_EQ(r.itemIndex, row);
      if (r.current) {
        ++marked;
        EXPECT_EQ(row, current);
      }
    }
    EXPECT_EQ(marked, current >= 0 && current < 3 ? 1 : 0) << current;
  }
  // The current index is -1 by now: choosing a row passes its index on without that row being the
  // marked one.
  panel.select(2);
  panel.close();
  EXPECT_EQ(selected, std::vector<int>{2});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(panel.title(), QStringLiteral("Sezonul 1"));
  // An empty title falls back to the default one, here with no rows at all.
  panel.setInputs({}, {}, 0);
  EXPECT_EQ(panel.title(), QStringLiteral("Filme"));
}

}  // namespace
}  // namespace tarvio::vod

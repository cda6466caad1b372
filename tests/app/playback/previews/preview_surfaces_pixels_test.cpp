// Real pixels under Xvfb: the preview panes over real libmpv players playing the loopback
// panel's solid-colour channels, so a pixel tells which channel (or background) is on screen.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTemporaryDir>

#include "app/playback/controllers/launched.h"
#include "catalogue/tmdb_trailer_panel_client.h"
#include "data/config/operator_settings.h"
#include "data/local/database_helper.h"
#include "data/local/tmdb_trailer_key_cache_dao.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "playback/previews/channel_preview_source.h"
#include "playback/previews/live_preview_video_surface.h"
#include "playback/previews/trailer_preview_source.h"
#include "playback/previews/trailer_preview_video_surface.h"
#include "playback/trailers/playable_trailer_resolver.h"
#include "playback/trailers/trailer_preview_controller.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/quick/solid_colour_pixels.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

using namespace tarvio;
using namespace tarvio::playback;
using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::MediaLibrary;
using test_panel::MediaServer;

namespace {

constexpr int kWaitMs = 20000;
constexpr const char* kUser = "u";
constexpr const char* kPassword = "p";
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

data::LiveStream channel(std::int64_t id) {
  return data::LiveStream{
      .num = id, .name = "Canal " + std::to_string(id), .streamId = id, .categoryId = "1"};
}

// Every centre colour drawn until `until` holds (at most kWaitMs).
std::vector<QColor> sampleUntil(QQuickWindow& window, const std::function<bool(QColor)>& until) {
  std::vector<QColor> seen;
  test::waitUntil(
      [&] {
        seen.push_back(test::centreColour(window));
        return until(seen.back());
      },
      kWaitMs);
  return seen;
}

// Every centre colour drawn during `ms`.
std::vector<QColor> sampleFor(QQuickWindow& window, int ms) {
  std::vector<QColor> seen;
  test::waitUntil(
      [&] {
        seen.push_back(test::centreColour(window));
        return false;
      },
      ms);
  return seen;
}

// The colours in order, each run once with its length: "#fe0000 x40, #000000 x3".
std::string names(const std::vector<QColor>& colours) {
  std::string out;
  for (std::size_t k = 0; k < colours.size();) {
    std::size_t run = k;
    while (run < colours.size() && colours[run] == colours[k]) ++run;
    out += colours[k].name().toStdString() + " x" + std::to_string(run - k) + ", ";
    k = run;
  }
  return out;
}

// Whether every colour seen is one of the two channels.
bool onlyChannels(const std::vector<QColor>& colours) {
  return std::all_of(colours.begin(), colours.end(), [](QColor c) {
    return test::nearColour(c, kRed) || test::nearColour(c, kGreen);
  });
}

class PreviewSurfacePixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::SolidColourPixels::setUpSuite(); }
  static void TearDownTestSuite() { test::SolidColourPixels::tearDownSuite(); }

  void SetUp() override {
    ASSERT_TRUE(test::SolidColourPixels::setUpTest());
    window = test::makeBlackWindow(640, 360);
    ASSERT_TRUE(test::waitForFrames(*window, 2));
  }

  void TearDown() override {
    window.reset();
    test::SolidColourPixels::stopPlayers(gate, 300);
  }

  // The channel's colour as a whole file: a trailer with a duration.
  std::string solidFileUrl(std::int64_t id) const {
    return server.url(MediaServer::kSolidColourFilePrefix + std::to_string(id) + ".ts");
  }

  template <typename Surface>
  Surface* addSurface() {
    auto* surface = new Surface(window->contentItem());
    surface->setSize(window->size());
    return surface;
  }

  MediaServer server{test::SolidColourPixels::media(),
                     {.solidColourLive = true, .panelUser = kUser, .panelPassword = kPassword}};
  GlobalPlaybackGate gate;
  std::unique_ptr<QQuickWindow> window;
};

class LivePreviewPixels : public PreviewSurfacePixels {
 protected:
  void SetUp() override {
    PreviewSurfacePixels::SetUp();
    ChannelPreviewOptions options;
    options.runtime.gate = &gate;
    options.mutePreviewAudio = true;
    preview = ChannelPreviewController::create(data::PlaybackUrls(server.url(""), kUser, kPassword),
                                               "TarvioTests/1.0", options);
    source = std::make_unique<ChannelPreviewSource>(preview);
  }
  void TearDown() override {
    window.reset();
    source.reset();
    std::weak_ptr<ChannelPreviewController> gone = preview;
    preview->dispose();
    preview.reset();
    EXPECT_TRUE(test::waitUntil([&] { return gone.expired(); }, kWaitMs));
    PreviewSurfacePixels::TearDown();
  }

  std::shared_ptr<ChannelPreviewController> preview;
  std::unique_ptr<ChannelPreviewSource> source;
};

TEST_F(LivePreviewPixels, AChannelChangeGoesFromRedToGreenWithoutABackgroundFrame) {
  auto* surface = addSurface<LivePreviewVideoSurface>();
  surface->setPreview(source.get());
  const QColor background = surface->backgroundColor();
  EXPECT_EQ(background.rgba(), 0xFF050508);

  playback::testing::launch(preview->startPreviewNow(channel(1)));
  const auto first = sampleUntil(*window, [](QColor c) { return test::nearColour(c, kRed); });
  ASSERT_TRUE(test::nearColour(first.back(), kRed)) << names(first);
  EXPECT_EQ(surface->shownStreamId(), 1);

  // Channel 2 disposes channel 1's player before it opens its own: the red frame stays until
  // green is drawn.
  playback::testing::launch(preview->startPreviewNow(channel(2)));
  const auto change = sampleUntil(*window, [](QColor c) { return test::nearColour(c, kGreen); });
  ASSERT_TRUE(test::nearColour(change.back(), kGreen)) << names(change);
  EXPECT_TRUE(onlyChannels(change)) << names(change);
  // And green stays: the new player's output is not restarted behind the picture.
  const auto after = sampleFor(*window, 2000);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](QColor c) {
    return test::nearColour(c, kGreen);
  })) << names(after);
  EXPECT_EQ(surface->shownStreamId(), 2);
  EXPECT_TRUE(test::waitUntil([&] { return surface->leavingCount() == 0; }, kWaitMs));
}

TEST_F(LivePreviewPixels, AfterAHandOverOnlyTheBackgroundShows) {
  QQuickItem placeholder;
  auto* surface = addSurface<LivePreviewVideoSurface>();
  surface->setPlaceholder(&placeholder);
  surface->setPreview(source.get());
  EXPECT_EQ(surface->showing(), "placeholder");
  EXPECT_TRUE(placeholder.isVisible());

  const data::LiveStream row = channel(1);
  playback::testing::launch(preview->startPreviewNow(row));
  EXPECT_TRUE(test::waitUntil([&] { return surface->showing() == "background"; }, kWaitMs));
  EXPECT_FALSE(placeholder.isVisible());
  const auto red = sampleUntil(*window, [](QColor c) { return test::nearColour(c, kRed); });
  ASSERT_TRUE(test::nearColour(red.back(), kRed)) << names(red);

  auto handoff = preview->takeHandoffFor(row);
  ASSERT_TRUE(handoff);
  const auto after = sampleUntil(*window, [&](QColor c) { return c.rgba() == 0xFF050508; });
  EXPECT_EQ(after.back().rgba(), 0xFF050508) << names(after);
  EXPECT_EQ(surface->showing(), "background");
  EXPECT_FALSE(placeholder.isVisible());
  // The handed-over player plays on for its new owner.
  EXPECT_FALSE(handoff->controller->isDisposed());
  blockingWait(handoff->controller->dispose());
}

class TrailerPreviewPixels : public PreviewSurfacePixels {
 protected:
  void SetUp() override {
    PreviewSurfacePixels::SetUp();
    ASSERT_TRUE(dir.isValid());
    resolver = std::make_shared<PlayableTrailerResolver>(keyCache, keyClient,
                                                         PlayableTrailerResolverOptions{});
    TrailerPreviewOptions options;
    options.runtime.gate = &gate;
    controller = TrailerPreviewController::create(resolver, std::move(options));
    source = std::make_unique<TrailerPreviewSource>(controller);
  }
  void TearDown() override {
    window.reset();
    source.reset();
    blockingWait(controller->cancelPreview());
    controller->dispose();
    PreviewSurfacePixels::TearDown();
  }

  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  data::TmdbTrailerKeyCacheDao keyCache{database};
  catalogue::TmdbTrailerPanelClient keyClient{data::OperatorSettings{}};
  std::shared_ptr<PlayableTrailerResolver> resolver;
  std::shared_ptr<TrailerPreviewController> controller;
  std::unique_ptr<TrailerPreviewSource> source;
};

TEST_F(TrailerPreviewPixels, TheNextTrailerReplacesThePictureAndAStopLeavesTheBackground) {
  auto* surface = addSurface<TrailerPreviewVideoSurface>();
  surface->setPreview(source.get());
  EXPECT_EQ(surface->backgroundColor().rgba(), 0xFF08080C);
  const auto idle = sampleUntil(*window, [](QColor c) { return c.rgba() == 0xFF08080C; });
  EXPECT_EQ(idle.back().rgba(), 0xFF08080C) << names(idle);

  blockingWait(controller->playNow({"movie:1"}, std::nullopt, solidFileUrl(1)));
  ASSERT_TRUE(controller->playing()) << "failed=" << controller->failed();
  const auto red = sampleUntil(*window, [](QColor c) { return test::nearColour(c, kRed); });
  ASSERT_TRUE(test::nearColour(red.back(), kRed)) << names(red);
  EXPECT_EQ(surface->shownKey(), "movie:1");

  // While the next trailer loads the previous picture stays.
  playback::testing::launch(controller->playNow({"movie:2"}, std::nullopt, solidFileUrl(2)));
  const auto change = sampleUntil(*window, [](QColor c) { return test::nearColour(c, kGreen); });
  ASSERT_TRUE(test::nearColour(change.back(), kGreen)) << names(change);
  EXPECT_TRUE(onlyChannels(change)) << names(change);
  const auto after = sampleFor(*window, 2000);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](QColor c) {
    return test::nearColour(c, kGreen);
  })) << names(after);
  EXPECT_EQ(surface->shownKey(), "movie:2");

  blockingWait(controller->cancelPreview());
  const auto stopped = sampleUntil(*window, [](QColor c) { return c.rgba() == 0xFF08080C; });
  EXPECT_EQ(stopped.back().rgba(), 0xFF08080C) << names(stopped);
  EXPECT_EQ(surface->showing(), "background");
  EXPECT_EQ(surface->shownKey(), "");
}

}  // namespace

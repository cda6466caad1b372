// Real pixels: libmpv draws through the render interface into Qt Quick windows under Xvfb.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>

#include "app/playback/surfaces/test_clips.h"
#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/mpv_player.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/app_video_view.h"
#include "playback/surfaces/mpv_video_output.h"
#include "playback/surfaces/stable_mpv_video.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

using namespace tarvio;
using playback::AppVideoController;
using playback::StableMpvVideo;
using support::blockingWait;

namespace {

using test::kBottomLeft;
using test::kBottomRight;
using test::kTop;
constexpr int kWaitMs = 15000;

bool near(QColor a, QColor b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor pixelAt(QQuickWindow& window, QPointF point) {
  const QImage image = window.grabWindow();
  if (image.isNull()) return {};
  const double ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(point.x() * ratio), static_cast<int>(point.y() * ratio));
}

QPointF centre(const QQuickWindow& window) { return {window.width() / 2.0, window.height() / 2.0}; }

QRectF whole(const QQuickWindow& window) {
  return {0, 0, 1.0 * window.width(), 1.0 * window.height()};
}

// The two-tone picture fills `rect` the right way up and unmirrored.
bool showsTwoTone(QQuickWindow& window, QRectF rect) {
  const QImage image = window.grabWindow();
  if (image.isNull()) return false;
  const auto at = [&](double fx, double fy) {
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>((rect.left() + fx * rect.width()) * ratio),
                            static_cast<int>((rect.top() + fy * rect.height()) * ratio));
  };
  return near(at(0.5, 0.25), kTop) && near(at(0.25, 0.75), kBottomLeft) &&
         near(at(0.75, 0.75), kBottomRight);
}

bool waitForTwoTone(QQuickWindow& window, QRectF rect, int timeoutMs = kWaitMs) {
  return test::waitUntil([&] { return showsTwoTone(window, rect); }, timeoutMs);
}

bool isBlack(QColor colour) { return near(colour, Qt::black, 4); }

// Waits until the pixel at `point` is near `colour`; answers the last colour seen.
QColor waitForColour(QQuickWindow& window, QPointF point, QColor colour, int timeoutMs = kWaitMs) {
  QColor seen;
  test::waitUntil(
      [&] {
        seen = pixelAt(window, point);
        return near(seen, colour);
      },
      timeoutMs);
  return seen;
}

class SurfacePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    playback::setMpvOptionOverrides({{"ao", "null"}});
    ASSERT_TRUE(test::openGlWindows()) << "these tests need OpenGL windows (xvfb-run, xcb)";
    ASSERT_TRUE(dir.isValid());
    clip = test::makeTwoToneClip(dir.path());
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
    window = test::makeBlackWindow(640, 360);
    ASSERT_TRUE(test::waitForFrames(*window, 2));
  }

  void TearDown() override {
    window.reset();  // the surfaces go with it
    if (controller) blockingWait(controller->dispose());
    // Requests still waiting for the engine end from the event loop.
    test::waitUntil([] { return false; }, 50);
  }

  // Opens the clip paused through the program's own player and gives it a surface source.
  void openClip() { openFile(clip); }
  void openFile(const QString& file) {
    controller = blockingWait(AppVideoController::filePath(file));
    blockingWait(controller->initialize());
    source = std::make_unique<playback::AppVideoSurfaceSource>(controller);
  }
  // Opens a loopback live address the way the live player does.
  void openLive(const test_panel::MediaServer& server, const char* path) {
    playback::NetworkUrlOptions live;
    live.desktopLivePlayback = true;
    const playback::HttpHeaders headers{{"User-Agent", "TarvioTests/1.0"}};
    controller = blockingWait(AppVideoController::networkUrl(
        false, headers, QString::fromStdString(server.url(path)), live));
    blockingWait(controller->initialize());
    source = std::make_unique<playback::AppVideoSurfaceSource>(controller);
  }
  void play() { blockingWait(controller->play()); }
  playback::MpvPlayer& engine() { return *controller->mpvPlayer(); }

  QTemporaryDir dir;
  QString clip;
  std::shared_ptr<AppVideoController> controller;
  std::unique_ptr<playback::AppVideoSurfaceSource> source;
  std::unique_ptr<QQuickWindow> window;
};

StableMpvVideo* addStableSurface(QQuickWindow& window, QSize output) {
  auto* surface = new StableMpvVideo(window.contentItem());
  surface->setSize(window.size());
  surface->setOutputSize(output);
  return surface;
}

}  // namespace

TEST_F(SurfacePixels, PlayingClipShowsItsPictureReducedOutput) {
  StableMpvVideo* surface = addStableSurface(*window, {854, 480});
  openClip();
  surface->setSource(source.get());
  // Black until the player has a picture.
  EXPECT_TRUE(isBlack(pixelAt(*window, centre(*window))));
  play();
  ASSERT_TRUE(test::waitUntil([&] { return surface->pictureShown(); }, kWaitMs));
  EXPECT_GT(controller->value().size.width, 0);
  EXPECT_TRUE(waitForTwoTone(*window, whole(*window)));
  EXPECT_TRUE(
      test::waitUntil([&] { return surface->framebufferSize() == QSize(854, 480); }, kWaitMs))
      << surface->framebufferSize().width() << "x" << surface->framebufferSize().height();
}

TEST_F(SurfacePixels, StoppedPlayerShowsBlack) {
  StableMpvVideo* surface = addStableSurface(*window, {854, 480});
  openClip();
  surface->setSource(source.get());
  blockingWait(engine().command({"stop"}));
  play();
  test::waitUntil([] { return false; }, 1500);
  ASSERT_TRUE(test::waitForFrames(*window, 3));
  EXPECT_EQ(engine().state().width, 0);
  EXPECT_TRUE(isBlack(pixelAt(*window, centre(*window))));

  // Played, then stopped: the picture goes with the size.
  blockingWait(engine().loadFile(clip));
  play();
  ASSERT_TRUE(waitForTwoTone(*window, whole(*window)));
  blockingWait(engine().command({"stop"}));
  const QColor seen = waitForColour(*window, centre(*window), Qt::black);
  EXPECT_TRUE(isBlack(seen)) << seen.name().toStdString();
}

TEST_F(SurfacePixels, AppVideoViewDrawsTheFullOutput) {
  auto* view = new playback::AppVideoView(window->contentItem());
  view->setSize(window->size());
  openClip();
  view->setSource(source.get());
  play();
  EXPECT_TRUE(waitForTwoTone(*window, whole(*window)));
  EXPECT_TRUE(
      test::waitUntil([&] { return view->framebufferSize() == QSize(1280, 720); }, kWaitMs));
}

TEST_F(SurfacePixels, AspectRatioLayoutPutsThePictureInItsBox) {
  openClip();
  auto qml = test::makeQmlEngine();
  QQmlComponent component(qml.get(),
                          QUrl("qrc:/Tarvio/Playback/Surfaces/AspectRatioVideoLayout.qml"));
  std::unique_ptr<QObject> root(component.createWithInitialProperties(
      {{"source", QVariant::fromValue(static_cast<playback::VideoSurfaceSource*>(source.get()))},
       {"aspectRatioMode", "ratio4x3"}}));
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto* layout = qobject_cast<QQuickItem*>(root.get());
  layout->setParentItem(window->contentItem());
  layout->setSize(window->size());
  play();
  // A 4:3 box of 480x360 in the middle of 640x360; the 16:9 picture fills its width (480x270).
  EXPECT_TRUE(waitForTwoTone(*window, {80, 45, 480, 270}));
  EXPECT_TRUE(isBlack(pixelAt(*window, {70, 180})));
  EXPECT_TRUE(isBlack(pixelAt(*window, {570, 180})));
  EXPECT_TRUE(isBlack(pixelAt(*window, {320, 30})));
  // Zoom fills the window.
  layout->setProperty("aspectRatioMode", "zoom");
  EXPECT_TRUE(waitForTwoTone(*window, whole(*window)));
}

// Tearing a playing surface down and building it again: no crash, no leak (the sanitizers
// watch), no lost output reported as a player error. bench/surface_teardown_bench prints the
// time and UI-loop figures of the same rounds.
TEST_F(SurfacePixels, TearDownAndUpFiftyTimes) {
  openClip();
  play();
  for (int round = 1; round <= 50; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<StableMpvVideo> surface(addStableSurface(*window, {854, 480}));
    surface->setSource(source.get());
    ASSERT_TRUE(waitForTwoTone(*window, whole(*window)));
    surface.reset();
    ASSERT_TRUE(isBlack(waitForColour(*window, centre(*window), Qt::black)));
  }
  // Taking the output away never reads as a playback error (which would start a failover).
  EXPECT_FALSE(controller->value().hasError)
      << controller->value().errorDescription.value_or("").toStdString();
}

// The render context belongs to one OpenGL context at a time: a surface in a second window
// waits while the first window's surface holds it, and takes over once that one is gone.
TEST_F(SurfacePixels, ASecondSurfaceShowsThePictureOnceTheFirstGoes) {
  openClip();
  auto second = test::makeBlackWindow(640, 360);
  ASSERT_TRUE(test::waitForFrames(*second, 2));
  std::unique_ptr<StableMpvVideo> first(addStableSurface(*window, {854, 480}));
  first->setSource(source.get());
  play();
  ASSERT_TRUE(waitForTwoTone(*window, whole(*window)));
  StableMpvVideo* other = addStableSurface(*second, {854, 480});
  other->setSource(source.get());
  test::waitUntil([] { return false; }, 500);
  first.reset();
  QElapsedTimer sinceRemoval;
  sinceRemoval.start();
  ASSERT_TRUE(waitForTwoTone(*second, whole(*second), 5000));
  EXPECT_LT(sinceRemoval.elapsed(), 1000);
  // Two surfaces of one player in one window share the output: both show the picture.
  std::unique_ptr<StableMpvVideo> twin(addStableSurface(*second, {854, 480}));
  twin->setSource(source.get());
  twin->setSize({320, 180});
  EXPECT_TRUE(waitForTwoTone(*second, {0, 0, 320, 180}));
  twin.reset();
  test::waitUntil([] { return false; }, 300);
  EXPECT_TRUE(waitForTwoTone(*second, whole(*second)));
  EXPECT_FALSE(controller->value().hasError);
}

// A screen replaces its surface while the channel changes: the old drawing waits for the new
// surface to take over, and that one goes with the disposed player before it drew. The old
// drawing goes then too, not at its hand-over limit, so the core (and its stream) is let go.
TEST_F(SurfacePixels, AReplacedSurfaceLetsADisposedPlayerGoAtOnce) {
  openClip();
  std::unique_ptr<StableMpvVideo> first(addStableSurface(*window, {854, 480}));
  first->setSource(source.get());
  play();
  ASSERT_TRUE(waitForTwoTone(*window, whole(*window)));
  const std::shared_ptr<playback::MpvVideoOutput> output =
      playback::MpvVideoOutput::of(engine().handle());
  std::unique_ptr<StableMpvVideo> next(addStableSurface(*window, {854, 480}));
  next->setSource(source.get());
  first.reset();
  // One turn of the loop: the old drawing sees the new surface, which has not drawn yet.
  QCoreApplication::processEvents();
  ASSERT_EQ(output->retiredCount(), 1) << "the old drawing waits for the new surface";
  blockingWait(controller->dispose());
  ASSERT_TRUE(test::waitForFrames(*window, 3));
  EXPECT_EQ(output->retiredCount(), 0);
  EXPECT_TRUE(test::waitUntil([&] { return controller->hasClosedStream(); }, kWaitMs));
}

// libmpv draws the selected soft subtitle over the picture: a white line on a dark box in the
// bottom band, gone once the track is cleared.
TEST_F(SurfacePixels, ASelectedSubtitleShowsAndAClearedOneGoes) {
  const QString subtitled = test::makeSubtitledClip(dir.path());
  ASSERT_FALSE(subtitled.isEmpty());
  StableMpvVideo* surface = addStableSurface(*window, {854, 480});
  openFile(subtitled);
  surface->setSource(source.get());
  play();
  ASSERT_TRUE(near(waitForColour(*window, centre(*window), test::kSubtitledBackground),
                   test::kSubtitledBackground));
  const auto whiteInBand = [&] {
    const QImage image = window->grabWindow();
    int white = 0;
    for (int y = image.height() * 3 / 4; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (near(image.pixelColor(x, y), Qt::white, 40)) ++white;
      }
    }
    return white;
  };
  test::waitUntil([] { return false; }, 500);
  EXPECT_EQ(whiteInBand(), 0);  // no track selected: nothing drawn
  ASSERT_TRUE(test::waitUntil(
      [&] {
        return std::any_of(engine().state().tracks.begin(), engine().state().tracks.end(),
                           [](const playback::MpvTrack& t) { return t.type == "sub"; });
      },
      kWaitMs));
  blockingWait(engine().selectSubtitle(1));
  EXPECT_TRUE(test::waitUntil([&] { return whiteInBand() > 50; }, kWaitMs)) << whiteInBand();
  window->grabWindow().save(dir.path() + "/subtitle.png");
  if (const char* keep = std::getenv("TARVIO_SHOT_DIR")) {
    window->grabWindow().save(QString::fromLocal8Bit(keep) + "/subtitle.png");
  }
  blockingWait(engine().selectSubtitle(std::nullopt));
  EXPECT_TRUE(test::waitUntil([&] { return whiteInBand() == 0; }, kWaitMs)) << whiteInBand();
}

// A live channel through the aspect-ratio layout on a loopback TS with a key frame every 2 s:
// once the picture shows it stays (the surface rebuilt for the known size and for a mode change
// keeps the engine's output), and the engine never loses its picture size.
TEST_F(SurfacePixels, LiveTsThroughTheLayoutNeverGoesBlackAfterItsFirstFrame) {
  QTemporaryDir mediaDir;
  test_panel::MediaLibrary media(mediaDir.path().toStdString());
  media.ensure({test_panel::MediaAsset::liveTsGop2});
  test_panel::MediaServer server(media);
  openLive(server, test_panel::MediaServer::kLiveTsGop2Path);
  int widthDrops = 0;
  bool shown = false;
  QObject::connect(&engine(), &playback::MpvPlayer::widthChanged, window.get(), [&](int w) {
    if (shown && w <= 0) ++widthDrops;
  });
  auto qml = test::makeQmlEngine();
  QQmlComponent component(qml.get(),
                          QUrl("qrc:/Tarvio/Playback/Surfaces/AspectRatioVideoLayout.qml"));
  std::unique_ptr<QObject> root(component.createWithInitialProperties(
      {{"source", QVariant::fromValue(static_cast<playback::VideoSurfaceSource*>(source.get()))},
       {"aspectRatioMode", "auto"},
       {"deviceKnown", true}}));
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto* layout = qobject_cast<QQuickItem*>(root.get());
  layout->setParentItem(window->contentItem());
  layout->setSize(window->size());
  play();
  const auto centreLit = [&] { return !isBlack(pixelAt(*window, centre(*window))); };
  ASSERT_TRUE(test::waitUntil(centreLit, 20000)) << "no first frame";
  shown = true;
  int blackSamples = 0;
  QElapsedTimer watch;
  watch.start();
  bool modeChanged = false;
  while (watch.elapsed() < 10000) {
    if (!modeChanged && watch.elapsed() > 5000) {
      layout->setProperty("aspectRatioMode", "ratio16x9");
      modeChanged = true;
    }
    if (!centreLit()) ++blackSamples;
    test::waitUntil([] { return false; }, 40);
  }
  EXPECT_EQ(blackSamples, 0);
  EXPECT_EQ(widthDrops, 0);
  EXPECT_GT(engine().state().width, 0);
  EXPECT_FALSE(controller->value().hasError)
      << controller->value().errorDescription.value_or("").toStdString();
  root.reset();
}

// A live stream joined mid-GOP, its surface re-attached over and over while the output starts
// and runs (the source notifies, as the live player's refreshes do, and the size becomes known):
// no re-attach restarts the engine's video, so the picture comes and its size never drops back
// to none (a dropped size is a restarted video: the next key frame is waited for again).
TEST_F(SurfacePixels, LiveStreamKeepsItsVideoOutputOnceTheSizeIsKnown) {
  struct Case {
    test_panel::MediaAsset asset;
    const char* path;
  };
  const Case cases[] = {
      {test_panel::MediaAsset::liveTsGop05, test_panel::MediaServer::kLiveTsGop05Path},
      {test_panel::MediaAsset::liveHls, test_panel::MediaServer::kLiveHlsPath},
  };
  QTemporaryDir mediaDir;
  test_panel::MediaLibrary media(mediaDir.path().toStdString());
  test_panel::MediaServer server(media);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    media.ensure({c.asset});
    std::unique_ptr<StableMpvVideo> surface(addStableSurface(*window, {854, 480}));
    openLive(server, c.path);
    surface->setSource(source.get());
    int sizeDrops = 0;
    bool sized = false;
    QObject::connect(&engine(), &playback::MpvPlayer::widthChanged, window.get(), [&](int w) {
      if (sized && w <= 0) ++sizeDrops;
      sized = sized || w > 0;
    });
    QTimer notifications;
    QObject::connect(&notifications, &QTimer::timeout, source.get(),
                     &playback::VideoSurfaceSource::notified);
    notifications.start(60);
    play();
    ASSERT_TRUE(test::waitUntil([&] { return sized; }, 20000)) << "no picture size";
    // Longer than the surface's whole re-attach watch (15 ticks of 350 ms).
    test::waitUntil([] { return false; }, 6000);
    EXPECT_EQ(sizeDrops, 0);
    EXPECT_TRUE(surface->pictureShown());
    EXPECT_FALSE(isBlack(pixelAt(*window, centre(*window))));
    surface.reset();
    blockingWait(controller->dispose());
    controller.reset();
    source.reset();
  }
}

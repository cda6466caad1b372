// Real pixels: libmpv draws through the render interface into Qt Quick windows under Xvfb.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>

#include "app/playback/surfaces/solid_colour_clip.h"
#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/mpv_player.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/app_video_view.h"
#include "playback/surfaces/stable_mpv_video.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio;
using playback::AppVideoController;
using playback::StableMpvVideo;
using support::blockingWait;

namespace {

const QColor kClipColour(224, 60, 40);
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
    clip = test::makeSolidColourClip(dir.path(), kClipColour);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
    window = test::makeBlackWindow(640, 360);
    ASSERT_TRUE(test::waitForFrames(*window, 2));
  }

  void TearDown() override {
    window.reset();  // the surfaces go with it
    if (controller) blockingWait(controller->dispose());
  }

  // Opens the clip paused through the program's own player and gives it a surface source.
  void openClip() {
    controller = blockingWait(AppVideoController::filePath(clip));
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

TEST_F(SurfacePixels, PlayingClipShowsItsColourReducedOutput) {
  StableMpvVideo* surface = addStableSurface(*window, {854, 480});
  openClip();
  surface->setSource(source.get());
  // Black until the player has a picture.
  EXPECT_TRUE(near(pixelAt(*window, centre(*window)), Qt::black));
  play();
  ASSERT_TRUE(test::waitUntil([&] { return surface->pictureShown(); }, kWaitMs));
  EXPECT_GT(controller->value().size.width, 0);
  const QColor seen = waitForColour(*window, centre(*window), kClipColour);
  EXPECT_TRUE(near(seen, kClipColour)) << seen.name().toStdString();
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
  EXPECT_TRUE(near(pixelAt(*window, centre(*window)), Qt::black, 4));

  // Played, then stopped: the picture goes with the size.
  blockingWait(engine().loadFile(clip));
  play();
  ASSERT_TRUE(near(waitForColour(*window, centre(*window), kClipColour), kClipColour));
  blockingWait(engine().command({"stop"}));
  const QColor seen = waitForColour(*window, centre(*window), Qt::black);
  EXPECT_TRUE(near(seen, Qt::black, 4)) << seen.name().toStdString();
}

TEST_F(SurfacePixels, AppVideoViewDrawsTheFullOutput) {
  auto* view = new playback::AppVideoView(window->contentItem());
  view->setSize(window->size());
  openClip();
  view->setSource(source.get());
  play();
  const QColor seen = waitForColour(*window, centre(*window), kClipColour);
  EXPECT_TRUE(near(seen, kClipColour)) << seen.name().toStdString();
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
  // A 4:3 box of 480x360 in the middle of 640x360: picture inside, black bars beside it.
  ASSERT_TRUE(near(waitForColour(*window, centre(*window), kClipColour), kClipColour));
  EXPECT_TRUE(near(pixelAt(*window, {90, 180}), kClipColour));
  EXPECT_TRUE(near(pixelAt(*window, {70, 180}), Qt::black, 4));
  EXPECT_TRUE(near(pixelAt(*window, {570, 180}), Qt::black, 4));
  // Zoom fills the window.
  layout->setProperty("aspectRatioMode", "zoom");
  EXPECT_TRUE(near(waitForColour(*window, {20, 180}, kClipColour), kClipColour));
}

// Tearing a playing surface down and building it again: no crash, no leak (the sanitizers
// watch), no lost output reported as a player error. bench/surface_teardown_bench prints the
// time and memory figures of the same rounds.
TEST_F(SurfacePixels, TearDownAndUpFiftyTimes) {
  openClip();
  play();
  for (int round = 1; round <= 50; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<StableMpvVideo> surface(addStableSurface(*window, {854, 480}));
    surface->setSource(source.get());
    ASSERT_TRUE(near(waitForColour(*window, centre(*window), kClipColour), kClipColour));
    surface.reset();
    ASSERT_TRUE(near(waitForColour(*window, centre(*window), Qt::black), Qt::black, 4));
  }
  // Taking the output away never reads as a playback error (which would start a failover).
  EXPECT_FALSE(controller->value().hasError)
      << controller->value().errorDescription.value_or("").toStdString();
}

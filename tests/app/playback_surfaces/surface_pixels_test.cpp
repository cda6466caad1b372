// Real pixels: libmpv draws through the render interface into Qt Quick windows under Xvfb.
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <cstdio>

#include "app/playback_surfaces/fake_surface_player.h"
#include "app/playback_surfaces/test_mpv_player.h"
#include "playback/surfaces/app_video_view.h"
#include "playback/surfaces/stable_mpv_video.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio;
using playback::StableMpvVideo;

namespace {

const QColor kClipColour(224, 60, 40);
constexpr int kWaitMs = 15000;

// The tolerance is inclusive and per channel: with 24, a red of 224 accepts 200 to 248. Exact
// equality would not hold, because the clip goes through lossy H.264 in yuv420p and back to RGB.
bool near(QColor a, QColor b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// The point is in logical window coordinates, the grabbed image in device pixels: at a ratio of 2,
// point (320, 180) reads pixel (640, 360).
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
  // The wait's own result is dropped. Callers compare the returned colour again, so a timeout
  // becomes a failed check that can print what was on screen.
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
  // A fatal failure here makes gtest skip the test body, so the tests may use the clip and the
  // window without checking them.
  void SetUp() override {
    ASSERT_TRUE(test::openGlWindows()) << "these tests need OpenGL windows (xvfb-run, xcb)";
    ASSERT_TRUE(dir.isValid());
    // QColor names the colour "#e03c28", and the replacement turns it into "0xe03c28", a form
    // ffmpeg's colour filter reads.
    clip = test::makeSolidColourClip(dir.path(), kClipColour.name().replace('#', "0x"), 640, 360);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
    window = test::makeBlackWindow(640, 360);
    ASSERT_TRUE(test::waitForFrames(*window, 2));
  }

  // The player is created with pause=yes, so opening the clip is not enough to make it run.
  void playClip() {
    source.setPlayer(&player);
    player.open(clip);
    player.play();
  }

  QTemporaryDir dir;
  QString clip;
  std::unique_ptr<QQuickWindow> window;
  test::FakeSurfaceSource source;
  test::TestMpvPlayer player;
};

// The window's content item becomes the QObject parent and deletes the surface with the window. A
// caller may delete it sooner, since a QObject leaves its parent when destroyed. The output size
// is set apart from the item size, which follows the window.
StableMpvVideo* addStableSurface(QQuickWindow& window, QSize output) {
  auto* surface = new StableMpvVideo(window.contentItem());
  surface->setSize(window.size());
  surface->setOutputSize(output);
  return surface;
}

}  // namespace

TEST_F(SurfacePixels, PlayingClipShowsItsColourReducedOutput) {
  StableMpvVideo* surface = addStableSurface(*window, {854, 480});
  surface->setSource(&source);
  // Black until the player has a picture.
  EXPECT_TRUE(near(pixelAt(*window, centre(*window)), Qt::black));
  playClip();
  ASSERT_TRUE(
      test::waitUntil([&] { return player.width() > 0 && surface->pictureShown(); }, kWaitMs));
  const QColor seen = waitForColour(*window, centre(*window), kClipColour);
  EXPECT_TRUE(near(seen, kClipColour)) << seen.name().toStdString();
  // The framebuffer has to follow the 854x480 output size and not the 640x360 item.
  EXPECT_TRUE(
      test::waitUntil([&] { return surface->framebufferSize() == QSize(854, 480); }, kWaitMs))
      << surface->framebufferSize().width() << "x" << surface->framebufferSize().height();
  // The test never asks for video output itself, so the count shows that the attached surface led
  // to the request.
  EXPECT_GE(player.videoOutputRequests(), 1);
}

TEST_F(SurfacePixels, StoppedPlayerShowsBlack) {
  StableMpvVideo* surface = addStableSurface(*window, {854, 480});
  surface->setSource(&source);
  source.setPlayer(&player);
  player.open(clip);
  player.stop();
  // The condition is never true, so this spends the full 1500 ms: a picture that must not appear
  // cannot be waited for, only given time to show up.
  test::waitUntil([] { return false; }, 1500);
  ASSERT_TRUE(test::waitForFrames(*window, 3));
  EXPECT_EQ(player.width(), 0);
  EXPECT_TRUE(near(pixelAt(*window, centre(*window)), Qt::black, 4));

  // Played, then stopped: the picture goes with the size.
  player.open(clip);
  player.play();
  ASSERT_TRUE(near(waitForColour(*window, centre(*window), kClipColour), kClipColour));
  player.stop();
  const QColor seen = waitForColour(*window, centre(*window), Qt::black);
  EXPECT_TRUE(near(seen, Qt::black, 4)) << seen.name().toStdString();
}

TEST_F(SurfacePixels, AppVideoViewDrawsTheFullOutput) {
  auto* view = new playback::AppVideoView(window->contentItem());
  view->setSize(window->size());
  view->setSource(&source);
  playClip();
  const QColor seen = waitForColour(*window, centre(*window), kClipColour);
  EXPECT_TRUE(near(seen, kClipColour)) << seen.name().toStdString();
  // No output size is set on this view, yet it must draw at 1280x720, twice the window in each
  // direction.
  EXPECT_TRUE(
      test::waitUntil([&] { return view->framebufferSize() == QSize(1280, 720); }, kWaitMs));
}

TEST_F(SurfacePixels, AspectRatioLayoutPutsThePictureInItsBox) {
  auto engine = test::makeQmlEngine();
  QQmlComponent component(engine.get(),
                          QUrl("qrc:/Tarvio/Playback/Surfaces/AspectRatioVideoLayout.qml"));
  std::unique_ptr<QObject> root(component.createWithInitialProperties(
      {{"source", QVariant::fromValue(static_cast<playback::VideoSurfaceSource*>(&source))},
       {"aspectRatioMode", "ratio4x3"}}));
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto* layout = qobject_cast<QQuickItem*>(root.get());
  layout->setParentItem(window->contentItem());
  layout->setSize(window->size());
  playClip();
  // A 4:3 box of 480x360 in the middle of 640x360: picture inside, black bars beside it.
  ASSERT_TRUE(near(waitForColour(*window, centre(*window), kClipColour), kClipColour));
  // The 160 pixels left over are split into two bars of 80, so the picture spans x from 80 to 560:
  // 90 is just inside, 70 and 570 just outside.
  EXPECT_TRUE(near(pixelAt(*window, {90, 180}), kClipColour));
  EXPECT_TRUE(near(pixelAt(*window, {70, 180}), Qt::black, 4));
  EXPECT_TRUE(near(pixelAt(*window, {570, 180}), Qt::black, 4));
  // Zoom fills the window.
  layout->setProperty("aspectRatioMode", "zoom");
  // At x = 20 the 4:3 layout had its left bar, so the clip's colour there proves that the picture
  // grew.
  EXPECT_TRUE(near(waitForColour(*window, {20, 180}, kClipColour), kClipColour));
}

namespace {

long residentKib() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // The line looks like "VmRSS: 123456 kB": the six characters of the label go, then the first
    // word is the number.
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

}  // namespace

// Tearing a playing surface down and building it again: no crash, no render context left behind,
// and the figure of what the process holds afterwards.
TEST_F(SurfacePixels, TearDownAndUpFiftyTimes) {
  // The player runs through all the rounds, and its keep-open option holds the last frame should
  // they outlast the 10 s clip.
  playClip();
  long afterTen = 0;
  for (int round = 1; round <= 50; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<StableMpvVideo> surface(addStableSurface(*window, {854, 480}));
    surface->setSource(&source);
    ASSERT_TRUE(near(waitForColour(*window, centre(*window), kClipColour), kClipColour));
    surface.reset();
    // Black must be back before the next round, or that round could pass on the old picture.
    ASSERT_TRUE(near(waitForColour(*window, centre(*window), Qt::black), Qt::black, 4));
    // Ten rounds let one-time allocations settle before the baseline is read. The growth is
    // printed, not checked.
    if (round == 10) afterTen = residentKib();
  }
  const long afterFifty = residentKib();
  std::printf("surface teardown: resident %ld KiB after 10 rounds, %ld KiB after 50 (%+ld KiB)\n",
              afterTen, afterFifty, afterFifty - afterTen);
}

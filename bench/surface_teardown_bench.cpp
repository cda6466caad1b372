// Tearing a playing video surface down and building it again, 50 rounds in one process: the
// time a rebuild takes (until the new surface shows a picture), the time the teardown itself
// takes, the longest gap of the UI event loop from the teardown until the engine has switched
// video off (target: under 16 ms, one frame), and the resident memory after 10 and after 50
// rounds. Needs OpenGL windows: without a display it runs itself under xvfb-run.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "host/font_rules.h"
#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/mpv_player.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/stable_mpv_video.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/media_library.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using Clock = std::chrono::steady_clock;

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

long residentKib() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

// Watches the UI event loop with a 1 ms timer: the longest time between two of its ticks while
// measuring.
class LoopGapMonitor {
 public:
  LoopGapMonitor() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      const auto now = Clock::now();
      if (m_measuring) {
        m_longest =
            std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
      }
      m_last = now;
    });
    m_timer.start();
  }
  void start() {
    m_measuring = true;
    m_last = Clock::now();
    m_longest = 0;
  }
  // The longest gap since start(), the time up to now included.
  double stop() {
    m_longest = std::max(m_longest,
                         std::chrono::duration<double, std::milli>(Clock::now() - m_last).count());
    m_measuring = false;
    return m_longest;
  }

 private:
  QTimer m_timer;
  bool m_measuring = false;
  Clock::time_point m_last = Clock::now();
  double m_longest = 0;
};

int countOver(const std::vector<double>& values, double limit) {
  return static_cast<int>(
      std::count_if(values.begin(), values.end(), [limit](double v) { return v >= limit; }));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (tarvio::bench::needsXvfb()) return tarvio::bench::runUnderXvfb(argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QLoggingCategory::setFilterRules("*.info=false");
  playback::setMpvOptionOverrides({{"ao", "null"}});

  QTemporaryDir dir;
  test_panel::MediaLibrary media(dir.path().toStdString());
  media.ensure({test_panel::MediaAsset::vod});
  auto controller = support::blockingWait(playback::AppVideoController::filePath(
      QString::fromStdString(media.file(test_panel::MediaAsset::vod).string())));
  support::blockingWait(controller->initialize());
  support::blockingWait(controller->mpvPlayer()->setString("loop-file", "inf"));
  playback::AppVideoSurfaceSource source(controller);

  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(640, 360);
  window.show();
  support::blockingWait(controller->play());

  // `surface_teardown_bench N` runs N rounds instead (at least 10).
  const int kRounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 50;
  long afterTen = 0;
  std::vector<double> roundMs;
  std::vector<double> teardownMs;
  std::vector<double> gapMs;
  std::vector<double> steadyGapMs;
  LoopGapMonitor loop;
  playback::MpvPlayer* engine = controller->mpvPlayer();
  for (int round = 1; round <= kRounds; ++round) {
    const auto start = Clock::now();
    auto surface = std::make_unique<playback::StableMpvVideo>(window.contentItem());
    surface->setSize(window.size());
    surface->setOutputSize({854, 480});
    surface->setSource(&source);
    if (!spinUntil([&] { return surface->pictureShown() && !surface->framebufferSize().isEmpty(); },
                   10000)) {
      std::fprintf(stderr, "surface_teardown_bench: no picture in round %d\n", round);
      return 1;
    }
    roundMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // The same stretch of playback without a teardown, for comparison: what one frame of the
    // threaded scene graph costs the UI loop anyway.
    loop.start();
    QDeadlineTimer steady(150);
    while (!steady.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    steadyGapMs.push_back(loop.stop());
    // The teardown: from the surface's removal until the engine has closed its video output,
    // with the event loop running as the program's would (no sleeping in between).
    loop.start();
    const auto teardownStart = Clock::now();
    surface.reset();
    teardownMs.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - teardownStart).count());
    QDeadlineTimer closed(5000);
    while (!engine->state().videoOutput.isEmpty() && !closed.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    // A few more frames: the render context is freed after the output closed.
    QDeadlineTimer settle(100);
    while (!settle.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    gapMs.push_back(loop.stop());
    if (!engine->state().videoOutput.isEmpty()) {
      std::fprintf(stderr, "surface_teardown_bench: video output still open in round %d\n", round);
      return 1;
    }
    if (round == 10) afterTen = residentKib();
  }
  const long afterFifty = residentKib();
  const double longestGap = *std::max_element(gapMs.begin(), gapMs.end());
  std::printf("surface rebuild until the picture shows, %d rounds: median %.1f ms, max %.1f ms\n",
              kRounds, median(roundMs), *std::max_element(roundMs.begin(), roundMs.end()));
  std::printf("surface teardown call: median %.2f ms, max %.2f ms\n", median(teardownMs),
              *std::max_element(teardownMs.begin(), teardownMs.end()));
  std::printf(
      "longest UI-loop gap from teardown to video off, over %d teardowns: %.1f ms (median "
      "round %.1f ms, %d rounds at 16 ms or more; target under 16 ms: %s)\n",
      kRounds, longestGap, median(gapMs), countOver(gapMs, 16), longestGap < 16 ? "met" : "MISSED");
  std::printf(
      "longest UI-loop gap in 150 ms of steady playback before each teardown: %.1f ms "
      "(median round %.1f ms, %d rounds at 16 ms or more)\n",
      *std::max_element(steadyGapMs.begin(), steadyGapMs.end()), median(steadyGapMs),
      countOver(steadyGapMs, 16));
  std::printf("resident memory: %ld KiB after 10 rounds, %ld KiB after %d (%+ld KiB)\n", afterTen,
              afterFifty, kRounds, afterFifty - afterTen);
  if (controller->value().hasError) std::printf("player error: the output was lost on a round\n");
  support::blockingWait(controller->dispose());
  return 0;
}

// Tearing a playing video surface down and building it again, 50 rounds in one process: the
// time a round takes (until the new surface shows a picture) and the resident memory after 10
// and after 50 rounds. Needs OpenGL windows: without a display it runs itself under xvfb-run.
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/mpv_player.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/stable_mpv_video.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/media_library.h"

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

int runUnderXvfb(char** argv) {
  setenv("TARVIO_BENCH_UNDER_XVFB", "1", 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("QT_QUICK_BACKEND");
  std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
  for (char** arg = argv; *arg; ++arg) args.push_back(*arg);
  args.push_back(nullptr);
  execvp("xvfb-run", args.data());
  std::perror("surface_teardown_bench: xvfb-run");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("TARVIO_BENCH_UNDER_XVFB")) return runUnderXvfb(argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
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
    surface.reset();
    spinUntil([] { return false; }, 30);
    if (round == 10) afterTen = residentKib();
  }
  const long afterFifty = residentKib();
  std::sort(roundMs.begin(), roundMs.end());
  std::printf("surface teardown and rebuild, %d rounds: median %.1f ms, max %.1f ms per round\n",
              kRounds, roundMs[roundMs.size() / 2], roundMs.back());
  std::printf("resident memory: %ld KiB after 10 rounds, %ld KiB after %d (%+ld KiB)\n", afterTen,
              afterFifty, kRounds, afterFifty - afterTen);
  if (controller->value().hasError) std::printf("player error: the output was lost on a round\n");
  support::blockingWait(controller->dispose());
  return 0;
}

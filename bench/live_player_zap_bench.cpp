// Channel zaps in the live player screen, under Xvfb: a key press into the window to the next
// channel's first frame drawn by the screen's surface (the window's centre turns to the next
// channel's colour), 20 zaps each on loopback live MPEG-TS and live HLS, beside bare libmpv
// zapping the same channels in the same run, each channel playing as long before its zap in
// both. Prints medians and the machine's load; target: the screen's median within 150 ms of
// bare. Then 20 zaps on TS with the overlay hidden at each zap and 20 with the guide bar and the
// programme details shown: their medians side by side (target: within 5 %), and the time of each
// frame drawn while the details show under the player's 500 ms statistics tick, from the
// scene's sync to its swap (target: p95 within 16.7 ms).
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "bare_mpv.h"
#include "bench_basics.h"
#include "frame/settings/app_preferences_provider.h"
#include "host/font_rules.h"
#include "live/live_player_screen_view_model.h"
#include "live_player_shot.h"
#include "live_player_window.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_options.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "test_panel/media/media_library.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;

constexpr int kZaps = 20;

// How long each channel plays before zap i, the same for the screen and bare libmpv: spread over
// a whole GOP, since zaps a fixed time apart would each join the stream at the same point of its
// key-frame cycle and measure that one wait, not the zap.
int dwellMs(std::size_t zap) { return 300 + static_cast<int>((zap * 173) % 500); }

QColor colourOf(std::int64_t streamId) {
  const auto rgb =
      test_panel::MediaLibrary::kSolidColours
          [static_cast<std::size_t>(test_panel::MediaLibrary::solidColourIndex(streamId))]
              .rgb;
  return QColor(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
         std::abs(a.blue() - b.blue()) <= 24;
}

QColor centre(QQuickWindow& window) {
  const QImage image = window.grabWindow();
  return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Zaps whose details had the programme's text drawn.
int detailsDrawn = 0;

// What the overlay shows when a zap key comes: whatever the last zap left (the guide bar),
// nothing (it hid after its time-out), or the guide bar with the programme details.
enum class AtZap { asLeft, hidden, details };

// Brings the overlay to what the zap should meet: waits out its 3 s time-out, or presses OK
// until the programme details show. False when it never got there.
bool overlayAtZap(QQuickItem& root, AtZap atZap, QQuickWindow& window) {
  auto* screen = root.findChild<live::LivePlayerScreenViewModel*>();
  if (!screen) return false;
  if (atZap == AtZap::hidden) return bench::waitFor([&] { return !screen->epgBarVisible(); }, 8000);
  // OK shows the guide bar, a second OK the details (a third would hide them).
  for (int press = 0; press < 2 && screen->overlayLevel() < 2; ++press) {
    const int level = screen->overlayLevel();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
    bench::waitFor([&] { return screen->overlayLevel() != level; }, 1000);
  }
  // The details' text comes with the new channel's guide, when the panel has one for it.
  bench::waitFor([&] { return screen->nowDetailsVisible(); }, 3000);
  if (screen->nowDetailsVisible()) ++detailsDrawn;
  return screen->overlayLevel() >= 2;
}

// Sync-to-swap time of every frame while `recording` is set (the scene graph may render on its
// own thread).
struct FrameClock {
  std::mutex mutex;
  bool recording = false;
  std::chrono::steady_clock::time_point began;
  std::vector<double> ms;

  void attach(QQuickWindow& window) {
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [this] {
          std::lock_guard lock(mutex);
          began = std::chrono::steady_clock::now();
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this] {
          std::lock_guard lock(mutex);
          if (!recording) return;
          ms.push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                  .count());
        },
        Qt::DirectConnection);
  }
  void record(bool on) {
    std::lock_guard lock(mutex);
    recording = on;
  }
};

// The screen's zaps; `urls` gets the channels in zap order, on the session's media server (which
// must outlive the bare run).
bench::Figures screenZaps(shot::LivePlayerShot& session, std::vector<std::string>& urls,
                          AtZap atZap = AtZap::asLeft, FrameClock* frames = nullptr) {
  bench::Figures figures;
  const auto& channels = session.channels();
  for (int i = 0; i <= kZaps; ++i) {
    urls.push_back(
        session.streamUrl(channels[static_cast<std::size_t>(i) % channels.size()].streamId));
  }
  bench::LivePlayerWindow scene(session, 640, 360, "live_player_zap_bench");
  QQuickWindow& window = scene.window;
  std::unique_ptr<QQuickItem>& root = scene.root;
  if (frames) frames->attach(window);
  window.show();
  root->forceActiveFocus();
  const auto waitFor = [&](QColor colour) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
      if (near(centre(window), colour)) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return false;
  };
  shot::LivePlayerShot::waitForStart(window, 30000);
  waitFor(colourOf(channels[0].streamId));
  for (int i = 1; i <= kZaps; ++i) {
    // The channel plays a while (the zap throttle and the overlay settle meanwhile).
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < dwellMs(static_cast<std::size_t>(i))) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (atZap != AtZap::asLeft && !overlayAtZap(*root, atZap, window)) ++figures.missed;
    if (frames && atZap == AtZap::details) {
      // A few statistics ticks with the details drawn, then the zap under them.
      frames->record(true);
      bench::spin(1200);
    }
    const QColor next = colourOf(channels[static_cast<std::size_t>(i) % channels.size()].streamId);
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    const bool shown = waitFor(next);
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (frames) frames->record(false);
    if (!shown) ++figures.missed;
    std::fprintf(stderr, "zap %d: %.1f ms%s (centre %s, wanted %s)\n", i, figures.ms.back(),
                 shown ? "" : " missed", qPrintable(centre(window).name()),
                 qPrintable(next.name()));
  }
  root.reset();
  support::blockingWait(playback::GlobalPlaybackGate::instance().stopAll());
  support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
  playback::setMpvOptionOverrides({{"ao", "null"}});
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("live player zaps: key press to the next channel's first drawn frame, %d zaps\n",
              kZaps);
  std::printf("load average %.2f %.2f %.2f, %ld cores\n\n", load[0], load[1], load[2],
              sysconf(_SC_NPROCESSORS_ONLN));
  // "--overlay": only the runs with the overlay hidden and shown.
  const bool overlayOnly = argc > 1 && std::string(argv[1]) == "--overlay";
  for (const bool hls : {false, true}) {
    if (overlayOnly) break;
    shot::LivePlayerShot session(hls);
    QString error;
    if (!session.start(&error)) {
      std::fprintf(stderr, "live_player_zap_bench: %s\n", qPrintable(error));
      return 1;
    }
    std::vector<std::string> urls;
    const bench::Figures screen = screenZaps(session, urls);
    const bench::Figures bare = bench::bareZapsThrough(urls, &dwellMs);
    bench::report(hls ? "zap, live HLS" : "zap, live TS", screen, bare, 150);
  }
  {
    shot::LivePlayerShot session(false);
    QString error;
    if (!session.start(&error)) {
      std::fprintf(stderr, "live_player_zap_bench: %s\n", qPrintable(error));
      return 1;
    }
    support::blockingWait(session.services()
                              ->container()
                              .notifier(frame::appPreferencesProvider)
                              .setOverlayTimeout(data::OverlayTimeout::sec3));
    std::vector<std::string> hiddenUrls;
    const bench::Figures hidden = screenZaps(session, hiddenUrls, AtZap::hidden);
    // The details stay while the new channel's guide is read.
    support::blockingWait(session.services()
                              ->container()
                              .notifier(frame::appPreferencesProvider)
                              .setOverlayTimeout(data::OverlayTimeout::sec10));
    FrameClock frames;
    std::vector<std::string> detailsUrls;
    const bench::Figures details = screenZaps(session, detailsUrls, AtZap::details, &frames);
    const double hiddenMedian = bench::percentile(hidden.ms, 0.5);
    const double detailsMedian = bench::percentile(details.ms, 0.5);
    const double apart = hiddenMedian > 0 ? (detailsMedian - hiddenMedian) / hiddenMedian : 0;
    std::printf("zap, TS, overlay hidden   median %7.1f ms  p90 %7.1f  missed %d\n", hiddenMedian,
                bench::percentile(hidden.ms, 0.9), hidden.missed);
    std::printf("zap, TS, bar and details  median %7.1f ms  p90 %7.1f  missed %d\n", detailsMedian,
                bench::percentile(details.ms, 0.9), details.missed);
    std::printf("%-25s the programme's text drawn at %d of %d zaps\n", "", detailsDrawn, kZaps);
    std::printf("%-25s %+.1f %% (target: within 5 %%) %s\n", "", apart * 100,
                std::abs(apart) <= 0.05 ? "ok" : "OVER");
    const double p95 = frames.ms.empty() ? 0 : bench::percentile(frames.ms, 0.95);
    std::printf(
        "frames with the details shown: %zu, sync to swap p50 %.2f ms, p95 %.2f ms "
        "(target: p95 within 16.7 ms) %s\n\n",
        frames.ms.size(), frames.ms.empty() ? 0 : bench::percentile(frames.ms, 0.5), p95,
        !frames.ms.empty() && p95 <= 16.7 ? "ok" : "OVER");
  }
  getloadavg(load, 3);
  std::printf("load average after %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  return 0;
}

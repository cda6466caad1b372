// The movie player's seeks by key, under Xvfb at 1280 × 720: a loopback movie plays in the
// screen and 20 presses of Right or Left (±10 s) are timed from the press to the swap of the
// first frame drawn after the engine restarted playback at the new position; beside it, bare
// libmpv on the same address seeks by the same steps, timed from the command to its playback
// restart. Then the render thread's time per frame (synchronisation to swap) while the movie
// plays with the overlay shown, and hidden for comparison. Targets: the median within bare +
// 100 ms; p95 frame within 16.7 ms.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <mpv/client.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickWindow>

#include "bare_mpv.h"
#include "bench_basics.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/routes/router_providers.h"
#include "playback/mpv_player.h"
#include "quick_bench_app.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "test_panel.h"
#include "under_xvfb.h"
#include "vod/vod_player_screen_view_model.h"
#include "vod_player_session.h"
#include "vod_player_window.h"

namespace {

using namespace tarvio;
using Clock = std::chrono::steady_clock;

constexpr int kSeeks = 20;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kStepSecs = 10;
// Between two seeks the movie plays on a moment, as a viewer looks before the next press.
constexpr int kGapMs = 400;
constexpr int kFrameSampleMs = 4000;
constexpr double kFrameBudgetMs = 16.7;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The step from `positionSecs` that keeps the seeks inside the 20 s title: forward from its
// first seconds, back from later ones.
double stepFrom(double positionSecs) { return positionSecs < 6 ? kStepSecs : -kStepSecs; }

// The render thread's synchronisation-to-swap time of each frame, while recording.
class FrameTimes {
 public:
  explicit FrameTimes(QQuickWindow& window) {
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [this] {
          std::lock_guard lock(m_mutex);
          m_syncStart = Clock::now();
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this] {
          std::lock_guard lock(m_mutex);
          if (m_recording && m_syncStart) m_times.push_back(msBetween(*m_syncStart, Clock::now()));
        },
        Qt::DirectConnection);
  }
  void record(bool on) {
    std::lock_guard lock(m_mutex);
    m_recording = on;
  }
  std::vector<double> take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_times, {});
  }

 private:
  std::mutex m_mutex;
  std::optional<Clock::time_point> m_syncStart;
  std::vector<double> m_times;
  bool m_recording = false;
};

// The frames of `kFrameSampleMs` of playback.
std::vector<double> sampleFrames(FrameTimes& frames) {
  bench::spin(500);
  frames.record(true);
  bench::spin(kFrameSampleMs);
  frames.record(false);
  return frames.take();
}

void printFrames(const char* what, const std::vector<double>& times) {
  std::printf("frames, %-14s render thread median %6.2f ms  p95 %6.2f  max %6.2f  of %zu\n", what,
              bench::percentile(times, 0.5), bench::percentile(times, 0.95),
              bench::percentile(times, 1), times.size());
}

// The screen's window as this benchmark makes it.
struct PlayerWindow : bench::VodPlayerWindow {
  PlayerWindow() : VodPlayerWindow(kWidth, kHeight, "vod_player_seek_bench") {}
};

data::VodStream firstMovie(const test_panel::TestPanel& panel) {
  const auto& m = panel.catalogue().movies().front();
  data::VodStream s;
  s.streamId = m.streamId;
  s.name = m.name;
  s.containerExtension = m.extension;
  return s;
}

// Each press of Right or Left, to the first frame swapped after the engine's playback restart
// at the new position (seen by a second client of the screen's own libmpv core).
bench::Figures screenSeeks(PlayerWindow& player) {
  bench::Figures figures;
  const auto engine = player.player() ? player.player()->mpvPlayer() : nullptr;
  const std::shared_ptr<mpv_handle> core = engine ? engine->handle() : nullptr;
  mpv_handle* watcher = core ? mpv_create_client(core.get(), "seek-bench") : nullptr;
  if (!watcher) {
    figures.missed = kSeeks;
    return figures;
  }
  const auto restarted = [watcher] {
    for (;;) {
      const mpv_event* event = mpv_wait_event(watcher, 0);
      if (event->event_id == MPV_EVENT_NONE) return false;
      if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) return true;
    }
  };
  for (int i = 0; i < kSeeks; ++i) {
    bench::spin(kGapMs);
    while (mpv_wait_event(watcher, 0)->event_id != MPV_EVENT_NONE) {
    }
    const double from = player.positionSecs();
    const double step = stepFrom(from);
    const double target = std::max(0.0, from + step);
    QElapsedTimer timer;
    timer.start();
    player.key(step > 0 ? Qt::Key_Right : Qt::Key_Left);
    const bool drawn = bench::waitFor(restarted, 10000) && player.nextSwap(2000);
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (!drawn || std::abs(player.positionSecs() - target) > 1.5) {
      ++figures.missed;
      std::fprintf(stderr, "seek %d: from %.1f s to %.1f s missed (at %.1f s)\n", i + 1, from,
                   target, player.positionSecs());
    }
  }
  mpv_destroy(watcher);
  return figures;
}

// Bare libmpv on the same address: the first picture, then the same kind of steps, each timed
// from the seek command to the playback restart.
bench::Figures bareSeeks(const std::string& url) {
  bench::Figures figures;
  mpv_handle* mpv = mpv_create();
  for (const auto& option : playback::mpvOptionsFor(playback::PlayerMode::network)) {
    const std::string value = option.name == "vid" ? "auto" : option.value;
    mpv_set_option_string(mpv, option.name.c_str(), value.c_str());
  }
  mpv_initialize(mpv);
  mpv_observe_property(mpv, 1, "time-pos", MPV_FORMAT_DOUBLE);
  const char* load[] = {"loadfile", url.c_str(), "replace", nullptr};
  mpv_command(mpv, load);
  int unpause = 0;
  mpv_set_property(mpv, "pause", MPV_FORMAT_FLAG, &unpause);
  double position = -1;
  // Events until `done` says stop or the limit passes; time-pos is followed throughout.
  const auto until = [&](auto done, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
      const mpv_event* event = mpv_wait_event(mpv, 0.05);
      if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
        const auto* property = static_cast<const mpv_event_property*>(event->data);
        if (property->format == MPV_FORMAT_DOUBLE) position = *static_cast<double*>(property->data);
      }
      if (done(event->event_id)) return true;
    }
    return false;
  };
  if (!until([&](mpv_event_id) { return position > 0.5; }, 20000)) {
    figures.missed = kSeeks;
    mpv_terminate_destroy(mpv);
    return figures;
  }
  for (int i = 0; i < kSeeks; ++i) {
    until([](mpv_event_id) { return false; }, kGapMs);
    const double step = stepFrom(position);
    const std::string by = std::to_string(static_cast<int>(step));
    QElapsedTimer timer;
    timer.start();
    const char* seek[] = {"seek", by.c_str(), "relative", nullptr};
    mpv_command_async(mpv, 0, seek);
    const bool restarted =
        until([](mpv_event_id id) { return id == MPV_EVENT_PLAYBACK_RESTART; }, 10000);
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (!restarted) ++figures.missed;
  }
  mpv_terminate_destroy(mpv);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  bench::QuickBenchApp app(argc, argv);
  QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
  std::printf(
      "movie player seeks: %d presses of Right or Left (%.0f s) to the new position's "
      "first drawn frame, %d x %d\n",
      kSeeks, kStepSecs, kWidth, kHeight);
  std::printf("load average %s, %ld cores\n\n", bench::loadAverage().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
  int code = 0;
  {
    shot::VodPlayerSession session;
    QString error;
    if (!session.start(&error)) {
      std::printf("vod_player_seek_bench: FAILED: %s\n", qPrintable(error));
      return 1;
    }
    vod::VodPlayerScreenViewModel::setOptionsForTesting([] {
      vod::VodPlayerScreenViewModel::Options options;
      options.progressInterval = std::chrono::milliseconds(1000);
      return options;
    });
    frame::setVodPlaybackSession(session.container(), firstMovie(session.panel()),
                                 frame::VodPlaybackRequest{});
    session.container().read(frame::appRouterProvider)->push("/vod-player");
    PlayerWindow player;
    FrameTimes frames(player.window);
    if (!player.open(session)) return 1;
    if (!bench::waitFor([&] { return player.pictured() && player.positionSecs() > 0.5; }, 20000)) {
      std::printf("vod_player_seek_bench: FAILED: the movie does not play\n");
      code = 1;
    } else {
      const std::string url = player.screen->controller()->playAddress()
                                  ? player.screen->controller()->playAddress()->toStdString()
                                  : std::string();
      const bench::Figures screen = screenSeeks(player);
      // The overlay stays shown (the session never hides it): frames while the movie plays;
      // then, for comparison, the same with the overlay hidden by Back.
      player.screen->revealOverlay();
      const std::vector<double> shown = sampleFrames(frames);
      player.screen->back();
      const std::vector<double> hidden = sampleFrames(frames);
      player.close();
      const bench::Figures bare = bareSeeks(url);
      bench::report("seek by key", screen, bare, 100);
      const double p95 = bench::percentile(shown, 0.95);
      printFrames("overlay shown", shown);
      printFrames("overlay hidden", hidden);
      std::printf("%-18s p95 frame with the overlay shown %.2f ms (target: at most %.1f ms) %s\n",
                  "", p95, kFrameBudgetMs, p95 <= kFrameBudgetMs ? "ok" : "OVER");
      if (screen.ms.empty() || shown.empty()) code = 1;
    }
    bench::spin(2000);
    vod::VodPlayerScreenViewModel::setOptionsForTesting({});
  }
  std::printf("load average after %s\n", bench::loadAverage().c_str());
  return code;
}

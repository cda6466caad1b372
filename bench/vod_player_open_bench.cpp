// The movie player's opens, under Xvfb at 1280 × 720: 20 times "/vod-player" is pushed for a
// movie of the loopback panel (each title its own solid colour from the media server) and timed
// from the push to the swap of the first frame drawn once the player has its first picture;
// beside it, bare libmpv opens the same resolved addresses in the same run. Target: the
// screen's median within bare + the start's 200 ms wait + 100 ms. Then the auto-next switch: an
// episode resumed 12 s before its end counts down, and the switch is timed from the countdown's
// end to the next episode's first drawn frame. Prints medians and the machine's load.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <QElapsedTimer>
#include <QLoggingCategory>

#include "bare_mpv.h"
#include "bench_basics.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/routes/router_providers.h"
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

constexpr int kOpens = 40;
constexpr int kSwitches = 10;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The screen's window as this benchmark makes it.
struct PlayerWindow : bench::VodPlayerWindow {
  PlayerWindow() : VodPlayerWindow(kWidth, kHeight, "vod_player_open_bench") {}
};

support::router::Router& router(shot::VodPlayerSession& session) {
  return *session.container().read(frame::appRouterProvider);
}

data::VodStream movieOf(const test_panel::TestPanel& panel, std::size_t index) {
  const auto& movies = panel.catalogue().movies();
  const auto& m = movies.at(index % std::min<std::size_t>(movies.size(), 4));
  data::VodStream s;
  s.streamId = m.streamId;
  s.name = m.name;
  s.containerExtension = m.extension;
  return s;
}

bench::Figures screenOpens(shot::VodPlayerSession& session, std::vector<std::string>& urls) {
  bench::Figures figures;
  PlayerWindow player;
  for (int i = 0; i < kOpens; ++i) {
    frame::setVodPlaybackSession(session.container(), movieOf(session.panel(), i),
                                 frame::VodPlaybackRequest{});
    QElapsedTimer timer;
    timer.start();
    router(session).push("/vod-player");
    if (!player.open(session)) std::exit(1);
    const bool shown = player.firstFrame(20000);
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (shown && player.screen->controller()->playAddress()) {
      urls.push_back(player.screen->controller()->playAddress()->toStdString());
    } else {
      ++figures.missed;
    }
    if (shown) {
      std::fprintf(stderr, "open %d: %.1f ms\n", i + 1, figures.ms.back());
    } else {
      const auto& c = player.screen->controller();
      std::fprintf(stderr,
                   "open %d: %.1f ms missed: state %d ready %d loading %d picture %d %s (%s)\n",
                   i + 1, figures.ms.back(), static_cast<int>(player.screen->videoState()),
                   player.screen->ready(), c && c->loading(),
                   c && c->player() && c->player()->value().hasPicture(),
                   qPrintable(player.screen->errorText()), qPrintable(player.engineVideo()));
    }
    // The movie plays a while, as a viewer watches before going back.
    bench::spin(500);
    player.close();
    router(session).pop();
    bench::spin(300);
  }
  return figures;
}

// From the countdown's end (its last tick, which starts the switch) to the next episode's first
// drawn frame.
bench::Figures autoNextSwitches(shot::VodPlayerSession& session) {
  bench::Figures figures;
  const auto& series = session.panel().catalogue().series().front();
  std::vector<data::SeriesEpisode> episodes;
  try {
    const auto info = support::blockingWait(
        session.container().future(frame::seriesInfoProvider(series.seriesId)));
    episodes = info.orderedEpisodes(series.seriesId, series.name);
  } catch (...) {
    std::fprintf(stderr, "vod_player_open_bench: no series information\n");
    return figures;
  }
  if (episodes.size() < 2) return figures;
  PlayerWindow player;
  for (int i = 0; i < kSwitches; ++i) {
    const std::size_t from = static_cast<std::size_t>(i) % (episodes.size() - 1);
    frame::EpisodePlaybackRequest request;
    request.startPositionSecs = 8;  // 12 s before the end of the 20 s title
    request.nextEpisode = episodes[from + 1];
    frame::setEpisodePlaybackSession(session.container(), episodes[from],
                                     frame::seriesEpisodeToVodStream(episodes[from]), request);
    router(session).push("/vod-player");
    if (!player.open(session)) std::exit(1);
    const char* stage = "no first frame";
    bool counting = player.firstFrame(20000);
    if (counting) {
      stage = "no countdown";
      counting = bench::waitFor([&] { return player.screen->countdownActive(); }, 15000) &&
                 bench::waitFor([&] { return player.screen->countdownSeconds() <= 1; }, 15000);
    }
    const auto old = player.screen->controller();
    if (!counting || !bench::waitFor([&] { return !player.screen->countdownActive(); }, 3000)) {
      ++figures.missed;
      std::fprintf(stderr, "switch %d: %s: ready %d %s (%s)\n", i + 1, stage,
                   player.screen->ready(), qPrintable(player.screen->errorText()),
                   qPrintable(player.engineVideo()));
    } else {
      QElapsedTimer timer;
      timer.start();
      const bool shown =
          bench::waitFor([&] { return player.screen->controller() != old; }, 10000) &&
          player.firstFrame(20000);
      figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
      if (!shown) ++figures.missed;
      std::fprintf(stderr, "switch %d: %.1f ms%s%s\n", i + 1, figures.ms.back(),
                   shown ? "" : " missed: ", shown ? "" : qPrintable(player.engineVideo()));
    }
    player.close();
    router(session).pop();
    bench::spin(300);
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  bench::QuickBenchApp app(argc, argv);
  QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
  std::printf(
      "movie player opens: push of \"/vod-player\" to its first drawn frame, %d opens, %d x %d\n",
      kOpens, kWidth, kHeight);
  std::printf("load average %s, %ld cores\n\n", bench::loadAverage().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
  int code = 0;
  {
    shot::VodPlayerSession session;
    QString error;
    if (!session.start(&error)) {
      std::printf("vod_player_open_bench: FAILED: %s\n", qPrintable(error));
      return 1;
    }
    // The standard players and timers; the position saver's wait ends within the wind-down.
    vod::VodPlayerScreenViewModel::setOptionsForTesting([] {
      vod::VodPlayerScreenViewModel::Options options;
      options.progressInterval = std::chrono::milliseconds(1000);
      return options;
    });
    std::vector<std::string> urls;
    const bench::Figures screen = screenOpens(session, urls);
    if (urls.empty()) {
      std::printf("vod_player_open_bench: FAILED: no movie played\n");
      code = 1;
    } else {
      bench::Figures bare;
      int missed = 0;
      for (const auto& url : urls) bare.ms.push_back(bench::bareStart(url, missed));
      bare.missed = missed;
      const double waitMs = static_cast<double>(vod::VodPlayerScreenViewModel::kStartWait.count());
      bench::report("movie open", screen, bare, waitMs + 100);
      const bench::Figures switches = autoNextSwitches(session);
      std::printf(
          "auto-next switch   countdown end to the next episode's first frame: median "
          "%7.1f ms  max %7.1f  of %zu, missed %d\n",
          bench::percentile(switches.ms, 0.5), bench::percentile(switches.ms, 1),
          switches.ms.size(), switches.missed);
      if (switches.ms.empty()) code = 1;
    }
    bench::spin(3000);
    vod::VodPlayerScreenViewModel::setOptionsForTesting({});
  }
  std::printf("load average after %s\n", bench::loadAverage().c_str());
  return code;
}

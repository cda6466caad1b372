// Catch-up starts in the live player screen, under Xvfb at 1280 × 720: 20 times Left opens the
// guide and archive panel on the programme on air, Up goes one to three programmes back, and OK
// replays it; timed from the OK to the swap of the first frame drawn once the replay's first
// picture came (the controller is ready with it). Between starts Back, Right and OK on the stop
// question go back to live. Beside it, bare libmpv opens the same timeshift addresses of the
// loopback media server in the same run. Prints medians and the machine's load; target: the
// screen's median within 150 ms of bare. (The panel's frame times with Down held over 2,000
// programmes are guide_timeline_frame_bench --panel.)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include "bare_mpv.h"
#include "bench_basics.h"
#include "live/live_player_screen_view_model.h"
#include "live/player_archive_epg_overlay.h"
#include "live_player_window.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "quick_bench_app.h"
#include "support/coro/blocking_wait.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;

constexpr int kStarts = 20;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void press(QQuickWindow& window, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &up);
}

QString focusName(QQuickWindow& window) {
  return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString();
}

// The replay's address as the controller opened it, with the account the diagnostics hide.
std::string withAccount(std::string url, const shot::LivePlayerShot& session) {
  // The session's live address is …/live/USER/PASS/ID.ts.
  const QStringList parts = QString::fromStdString(session.streamUrl(1)).split('/');
  const auto put = [&url](const std::string& field, const QString& value) {
    const std::string hidden = field + "=***";
    if (const auto at = url.find(hidden); at != std::string::npos) {
      url.replace(at, hidden.size(), field + "=" + value.toStdString());
    }
  };
  if (parts.size() >= 3) {
    put("username", parts[parts.size() - 3]);
    put("password", parts[parts.size() - 2]);
  }
  return url;
}

// The screen's starts; `urls` gets each replay's address. `swallowedBacks` counts the returns
// to live whose first Back did not show the stop question.
bench::Figures screenStarts(shot::LivePlayerShot& session, std::vector<std::string>& urls,
                            int& swallowedBacks) {
  bench::Figures figures;
  bench::LivePlayerWindow scene(session, kWidth, kHeight, "catchup_start_bench");
  QQuickWindow& window = scene.window;
  int swaps = 0;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swaps] { ++swaps; });
  window.show();
  scene.root->forceActiveFocus();
  auto* screen = scene.root->findChild<live::LivePlayerScreenViewModel*>();
  if (!screen || !shot::LivePlayerShot::waitForStart(window, 30000)) {
    std::fprintf(stderr, "catchup_start_bench: the live player did not start\n");
    std::exit(1);
  }
  const auto playingLive = [&] {
    return !screen->catchupMode() && screen->controller() && screen->controller()->isReady() &&
           focusName(window) == QLatin1String("live_player_keys");
  };
  // The controller is ready once the replay's first picture came.
  const auto replaying = [&] {
    const auto& c = screen->controller();
    return screen->catchupMode() && c && c->catchupEntry() && c->isReady() && !c->isLoading() &&
           c->lastAttempt() && c->lastAttempt()->kind == "catchup";
  };
  bench::waitFor(playingLive, 20000);
  for (int i = 0; i < kStarts; ++i) {
    // Live plays a while, as a viewer stays before going back in the guide.
    bench::spin(400 + (i * 173) % 500);
    press(window, Qt::Key_Left);
    if (!bench::waitFor(
            [&] {
              return screen->archivePanelVisible() && screen->archivePanel() &&
                     !screen->archivePanel()->loading() &&
                     focusName(window).startsWith(QLatin1String("archiveEpgRow"));
            },
            5000)) {
      std::fprintf(stderr, "start %d: the panel did not open\n", i + 1);
      ++figures.missed;
      break;
    }
    // The panel's full guide comes after the cached rows and puts the focus back on air.
    bench::spin(300);
    const int onAir = screen->archivePanel()->focusedIndex();
    press(window, Qt::Key_Up);
    if (!bench::waitFor([&] { return screen->archivePanel()->focusedIndex() == onAir - 1; },
                        1000)) {
      std::fprintf(stderr, "start %d: no programme before the one on air\n", i + 1);
      ++figures.missed;
      break;
    }
    QElapsedTimer timer;
    timer.start();
    press(window, Qt::Key_Return);
    bool shown = bench::waitFor(replaying, 25000);
    const int swapsAtStart = swaps;
    shown = shown && bench::waitFor([&] { return swaps > swapsAtStart; }, 2000);
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (shown) {
      urls.push_back(withAccount(screen->controller()->lastAttempt()->entryUrl, session));
    } else {
      ++figures.missed;
    }
    std::fprintf(stderr, "start %d: %.1f ms%s\n", i + 1, figures.ms.back(), shown ? "" : " missed");
    // Back to live through the stop question (its first Back guard is 450 ms). A Back may be
    // swallowed first (the closed panel's refused pop), so Back again until the question shows.
    int backs = 0;
    for (; backs < 3 && !screen->catchupStopConfirmVisible(); ++backs) {
      press(window, Qt::Key_Escape);
      bench::waitFor([&] { return screen->catchupStopConfirmVisible(); }, 1000);
    }
    if (backs > 1) ++swallowedBacks;
    bench::spin(600);
    press(window, Qt::Key_Right);
    press(window, Qt::Key_Return);
    if (!bench::waitFor(playingLive, 20000)) {
      std::fprintf(stderr, "start %d: live did not come back\n", i + 1);
      break;
    }
  }
  scene.root.reset();
  support::blockingWait(playback::GlobalPlaybackGate::instance().stopAll());
  support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
  return figures;
}

bench::Figures bareStarts(const std::vector<std::string>& urls) {
  bench::Figures figures;
  int missed = 0;
  for (const auto& url : urls) figures.ms.push_back(bench::bareStart(url, missed));
  figures.missed = missed;
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  bench::QuickBenchApp app(argc, argv);
  QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf(
      "catch-up starts: OK on a past programme in the guide panel to its first drawn "
      "frame, %d starts, %d x %d\n",
      kStarts, kWidth, kHeight);
  std::printf("load average %.2f %.2f %.2f, %ld cores\n\n", load[0], load[1], load[2],
              sysconf(_SC_NPROCESSORS_ONLN));
  int code = 0;
  {
    shot::LivePlayerShot session(false);
    session.setView(QStringLiteral("archive"));  // the first channel keeps three days
    QString error;
    std::vector<std::string> urls;
    int swallowedBacks = 0;
    const bool started = session.start(&error);
    const bench::Figures screen =
        started ? screenStarts(session, urls, swallowedBacks) : bench::Figures{};
    if (!started || urls.empty()) {
      std::printf("catchup_start_bench: FAILED: %s\n",
                  started ? "no replay started" : qPrintable(error));
      code = 1;
    } else {
      const bench::Figures bare = bareStarts(urls);
      bench::report("catch-up start", screen, bare, 150);
      std::printf("returns to live whose first Back did not ask to stop: %d of %zu\n",
                  swallowedBacks, screen.ms.size());
    }
  }
  getloadavg(load, 3);
  std::printf("load average after %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  return code;
}

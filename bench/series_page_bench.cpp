// The series page under Xvfb over the loopback panel: a series of 3,000 episodes in ten seasons of
// 300. Prints, for each layout, one rebuild (fresh progress for the page) and one focus move as
// the view model takes them and to the next frame (target: <= 4 ms); the frame times of the
// studio grid while Down is held, one move a frame (target: p95 <= 16.7 ms); and the CPU that 50
// film-strip placeholders take when nothing else moves.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>

#include "bench_basics.h"
#include "frame/catalogue/series_providers.h"
#include "frame/common/service_scope.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "frame_bench_support.h"
#include "qml_bench_scene.h"
#include "quick_bench_app.h"
#include "support/router/router.h"
#include "under_xvfb.h"
#include "vod/series_detail_screen_view_model.h"

namespace {

using tarvio::bench::msSince;
using tarvio::bench::percentile;
using tarvio::vod::SeriesDetailScreenViewModel;
using Clock = std::chrono::steady_clock;

// Waits for the window's next swap; the milliseconds it took. The swap is reported from the render
// thread, queued: a report still queued after the wait finds its flag alive.
double toNextFrame(QQuickWindow& window, Clock::time_point since) {
  const auto swapped = std::make_shared<bool>(false);
  const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                                           [swapped] { *swapped = true; });
  window.update();
  QElapsedTimer limit;
  limit.start();
  while (!*swapped && limit.elapsed() < 5000) QCoreApplication::processEvents();
  QObject::disconnect(connection);
  return msSince(since);
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

constexpr char kPlaceholders[] = R"(
import QtQuick
import Tarvio.Ui
import Tarvio.Vod
Rectangle {
  AppPaletteScope.themeId: "dark_premium"
  color: AppTheme.palette.backgroundDark
  Grid {
    columns: 10
    spacing: 8
    Repeater {
      model: 50
      EpisodeFilmStripPlaceholder {
        required property int index
        width: 176; height: 99
        compact: true
        label: "S01E" + (index + 1)
      }
    }
  }
}
)";

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (tarvio::bench::needsXvfb()) return tarvio::bench::runUnderXvfb(argv);
  tarvio::bench::QuickBenchApp app(argc, argv);
  std::printf("load %s\n", tarvio::bench::loadAverage().c_str());

  tarvio::test_panel::TestPanel panel({.vodCategories = 1,
                                       .moviesPerCategory = 1,
                                       .seriesCategories = 1,
                                       .seriesPerCategory = 1,
                                       .seasonsPerSeries = 10,
                                       .episodesPerSeason = 300});
  const auto login = tarvio::bench::startWithBenchAccount(panel);
  tarvio::bench::Install install;
  auto& c = install.container();
  // As the program after its start: the content cache ready, the series categories listed.
  c.read(tarvio::frame::seriesCategoriesProvider);
  c.notifier(tarvio::frame::contentCacheReadyProvider).set(true);
  if (!tarvio::bench::signIn(c, login)) return 1;
  tarvio::bench::waitFor(
      [&] {
        return !c.notifier(tarvio::frame::seriesCategoriesProvider).state().categories.empty();
      },
      10000);
  // The session's first stop, then the page over it.
  const auto router = c.read(tarvio::frame::appRouterProvider);
  router->go("/series");
  router->go("/series");
  router->push("/series/30001");
  if (router->location() != "/series/30001") {
    std::printf("the router is at %s\n", router->location().c_str());
    return 1;
  }
  tarvio::frame::ServiceScope scope(c);

  {
    tarvio::bench::QmlBenchScene page(
        QUrl(QStringLiteral("qrc:/Tarvio/Vod/SeriesDetailScreen.qml")),
        {{QStringLiteral("services"), QVariant::fromValue(&scope)}}, 1920, 1080);
    if (page.item == nullptr) return 1;
    auto* vm = page.item->property("screenState").value<SeriesDetailScreenViewModel*>();
    if (vm == nullptr) return 1;
    QElapsedTimer limit;
    limit.start();
    while ((vm->loading() || !vm->browseState()->initialFocusApplied()) &&
           limit.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (vm->loading() || vm->episodeRows().empty()) {
      std::printf("the page did not load: %s %s\n", qPrintable(vm->loadWarning()),
                  qPrintable(vm->bootstrapError()));
      return 1;
    }
    std::printf("%-44s %zu episodes, %zu in the season\n", "series",
                vm->browseState()->orderedSeries().size(), vm->episodeRows().size());

    struct Layout {
      const char* name;
      SeriesDetailScreenViewModel::Layout layout;
      int key;
    };
    for (const Layout l :
         {Layout{"studio", SeriesDetailScreenViewModel::Layout::Studio, Qt::Key_Right},
          Layout{"list", SeriesDetailScreenViewModel::Layout::List, Qt::Key_Down},
          Layout{"carousel", SeriesDetailScreenViewModel::Layout::Carousel, Qt::Key_Right}}) {
      vm->setLayout(l.layout);
      toNextFrame(page.window, Clock::now());
      tarvio::bench::spin(100);
      vm->focusEpisodeAt(100);
      toNextFrame(page.window, Clock::now());
      // A rebuild: fresh progress for the whole page (statuses, bars and counts).
      tarvio::vod::EpisodeProgressMap progress = vm->browseState()->progress();
      auto start = Clock::now();
      vm->updateProgressMap(std::move(progress));
      const double rebuild = msSince(start);
      const double rebuildFrame = toNextFrame(page.window, start);
      start = Clock::now();
      vm->episodeKey(l.key);
      const double move = msSince(start);
      const double moveFrame = toNextFrame(page.window, start);
      std::printf(
          "%-10s rebuild %6.2f ms (to the frame %6.2f)  focus move %6.2f ms (to the frame "
          "%6.2f)  (target: <= 4 ms)\n",
          l.name, rebuild, rebuildFrame, move, moveFrame);
    }

    // Down held in the studio grid: one move a frame down the season and back.
    vm->setLayout(SeriesDetailScreenViewModel::Layout::Studio);
    vm->focusEpisodeAt(0);
    toNextFrame(page.window, Clock::now());
    tarvio::bench::spin(200);
    std::vector<double> intervals;
    QElapsedTimer clock;
    clock.start();
    double last = -1;
    int direction = Qt::Key_Down;
    const auto connection =
        QObject::connect(&page.window, &QQuickWindow::frameSwapped, &page.window, [&] {
          const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
          if (last >= 0) intervals.push_back(now - last);
          last = now;
          const int before = vm->focusedIndex();
          vm->episodeKey(direction);
          if (vm->focusedIndex() == before) {
            direction = direction == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down;
          }
          page.window.update();
        });
    page.window.update();
    limit.restart();
    while (intervals.size() < 300 && limit.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QObject::disconnect(connection);
    std::printf("%-44s p50 %6.2f ms  p95 %6.2f ms  (%zu frames; target: p95 <= 16.7 ms)\n",
                "studio grid, Down held", percentile(intervals, 0.5), percentile(intervals, 0.95),
                intervals.size());
  }

  {
    tarvio::bench::QmlBenchScene strips(kPlaceholders, 1920, 1080);
    if (strips.item == nullptr) return 1;
    tarvio::bench::spin(1000);
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    tarvio::bench::spin(5000);
    const double wall = msSince(start) / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    std::printf("%-44s CPU %5.1f %% of one core over %.1f s\n", "50 placeholders shown, idle",
                100.0 * cpu / wall, wall);
  }
  return 0;
}

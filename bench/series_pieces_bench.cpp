// The series page's pieces under Xvfb: a season of 300 episode cards, 30 of them on screen, each
// with the animated film-strip placeholder. Prints the frame time (p50, p95; target p95 <= 16.7
// ms), the frame time with the strips at rest (what the painters add per frame), and the heap of
// the browser's labels and state for 1,000 episodes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "data/records/series_info_response.h"
#include "host/font_rules.h"
#include "qml_bench_scene.h"
#include "under_xvfb.h"
#include "vod/tv_series_episodes_browse_state.h"

namespace {

// At 1920 × 1080 the 192 × 360 cells give 10 columns and 3 rows, so 30 cards, and `cacheBuffer: 0`
// keeps the grid from preparing more beyond its edge. update() walks the items under the grid,
// hands `animate` to each visible strip and stores their number in `placeholders`; a card created
// later is not reached until it runs again.
constexpr char kScene[] = R"(
import QtQuick
import Tarvio.Ui
import Tarvio.Vod
Rectangle {
  property bool animate: true
  AppPaletteScope.themeId: "dark_premium"
  color: AppTheme.palette.backgroundDark
  GridView {
    id: grid
    anchors.fill: parent
    cacheBuffer: 0
    cellWidth: 192; cellHeight: 360
    model: 300
    interactive: false
    delegate: EpisodeCarouselCard {
      required property int index
      height: 170
      episodeId: 40000 + index
      shortLabel: "E" + (index + 1)
      displayTitle: "Episode " + (index + 1)
      statusText: "NOU"; statusKind: 0
      progress: index % 3 === 0 ? 0.4 : -1
      percent: 40
      movieImage: ""
    }
  }
  // The cards' placeholders follow the scene's switch.
  Component.onCompleted: update()
  onAnimateChanged: update()
  function update() {
    const strips = []
    function walk(item) {
      if (!item) return
      if (item.objectName === "filmStripPlaceholder" && item.visible) strips.push(item)
      const kids = item.children
      if (!kids) return
      for (let i = 0; i < kids.length; ++i) walk(kids[i])
    }
    walk(grid.contentItem)
    for (const s of strips) s.animate = animate
    placeholders = strips.length
  }
  property int placeholders: 0
}
)";

struct Frames {
  double p50 = 0;
  double p95 = 0;
};

// Each swap asks for the next frame, so the window keeps drawing even when nothing is animated,
// and moving and resting strips are timed alike. The first swap only sets `last`: 300 intervals
// need 301 swaps. After 30 seconds it settles for the intervals it has, and with none it returns
// zeros.
Frames measure(QQuickWindow& window, int frames) {
  std::vector<double> intervals;
  QElapsedTimer clock;
  clock.start();
  double last = -1;
  const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
    const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (last >= 0) intervals.push_back(now - last);
    last = now;
    window.update();
  });
  window.update();
  QElapsedTimer limit;
  limit.start();
  while (static_cast<int>(intervals.size()) < frames && limit.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QObject::disconnect(connection);
  std::sort(intervals.begin(), intervals.end());
  if (intervals.empty()) return {};
  // For 300 intervals these are the sorted entries 150 and 285. Both indexes stay below the size
  // of any list that is not empty.
  return {intervals[intervals.size() / 2], intervals[intervals.size() * 95 / 100]};
}

// Counts what the whole process holds from malloc at this moment, so the difference of two calls
// covers everything allocated between them and not yet freed.
std::size_t heapInUse() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;  // large blocks are mapped apart from the arena
}

}  // namespace

// The heap part comes first because fonts, the application and the window would otherwise add
// their own allocations to the figures.
int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (tarvio::bench::needsXvfb()) return tarvio::bench::runUnderXvfb(argv);

  // The browser's state for a series of 1,000 episodes, before any window.
  {
    tarvio::data::SeriesInfoResponse info;
    info.info.name = "Bench";
    std::vector<tarvio::data::SeriesEpisode> episodes;
    for (int n = 1; n <= 1000; ++n) {
      tarvio::data::SeriesEpisode e;
      e.id = 100000 + n;
      e.seasonNumber = 1;
      e.episodeNumber = n;
      e.title = "Episode " + std::to_string(n);
      episodes.push_back(e);
    }
    info.episodes.set(1, std::move(episodes));
    auto shared = std::make_shared<const tarvio::data::SeriesInfoResponse>(std::move(info));
    // The episode data is already built and shared here, so the difference covers the browser's
    // state and not the response it points to.
    const std::size_t before = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    tarvio::vod::TvSeriesEpisodesBrowseState::Inputs inputs;
    inputs.info = shared;
    inputs.seriesId = 1;
    inputs.plan.episodeId = 100001;
    auto state = std::make_unique<tarvio::vod::TvSeriesEpisodesBrowseState>(inputs);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // `state` must still be alive at this reading, or its memory would be missing from the
    // difference. The set-up time was taken before it, so the heap query is not timed.
    const std::size_t after = heapInUse();
    std::printf("%-52s %8.1f KiB  set-up %6.2f ms\n", "browser state, 1,000 episodes and labels",
                static_cast<double>(after - before) / 1024.0, ms);
  }

  tarvio::host::FontRules::apply();
  // The graphics API has to be chosen before the first QQuickWindow is used, and the scene below
  // brings that window.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  tarvio::bench::QmlBenchScene scene(kScene, 1920, 1080);
  if (scene.item == nullptr) return 1;
  QQuickItem* item = scene.item;
  QQuickWindow& window = scene.window;
  measure(window, 30);  // warm up: the delegates and their first paint
  // Walks the cards again, since those created after the scene's completion were not in the first
  // walk. Without it the count read next could be too low.
  QMetaObject::invokeMethod(item, "update");
  const int placeholders = item->property("placeholders").toInt();
  const Frames moving = measure(window, 300);
  // The scene's change handler runs update() during this call, so the strips are told to rest
  // before the second measurement starts.
  item->setProperty("animate", false);
  const Frames resting = measure(window, 300);
  std::printf("%-52s p50 %7.2f ms  p95 %7.2f ms  (target: p95 <= 16.7 ms)\n",
              "300-episode season, strips moving", moving.p50, moving.p95);
  // With medians of 8 ms moving and 6 ms resting the share is 100 × 2 / 8 = 25 %. A resting run
  // that comes out slower counts as 0, and a moving run without intervals skips the division.
  std::printf("%-52s p50 %7.2f ms  p95 %7.2f ms  painters' share of p50 %5.1f %%\n",
              "the same, strips at rest", resting.p50, resting.p95,
              moving.p50 > 0 ? 100.0 * std::max(0.0, moving.p50 - resting.p50) / moving.p50 : 0.0);
  std::printf("%-52s %d\n", "placeholders on screen", placeholders);
  return 0;
}

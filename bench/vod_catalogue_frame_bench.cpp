// The wide movie catalogue under Xvfb at 1280 × 720 on 10,000 movies of the loopback panel with
// their posters, opened on "__vod_all__": Down held for 6 s with fast scroll, sent as X11
// auto-repeat sends it (release/press pairs every 33 ms), in the poster grid and in the list, and
// beside them a bare GridView of the same cells and posters moved by the same steps. Each scene
// runs in a fresh child. Prints, per scene, the time from each key to the swap of the frame that
// shows the ring moved and the render thread's time per frame (median, p95, longest; target:
// p95 at most 16.7 ms and none over 33 ms), the press with the longest work, how far the hold
// went, the delegates made and the titles shown as paging grows them; then
// the year label over 10,000 names; and the machine's load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "data/options/vod_category_browse_layout.h"
#include "data/records/vod_stream.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/common/service_scope.h"
#include "frame/device/device_info_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "frame_bench_support.h"
#include "frame_walk.h"
#include "key_hold.h"
#include "quick_bench_app.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_client.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"
#include "test_pictures.h"
#include "ui/focus/tv_shell_hooks.h"
#include "under_xvfb.h"
#include "vod/movie_catalogue_traits.h"
#include "vod/movies_screen_view_model.h"

namespace {

using namespace tarvio;

constexpr int kMovies = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr auto kHold = std::chrono::seconds(6);
constexpr auto kRepeat = std::chrono::milliseconds(33);
constexpr double kLongestMs = 33;
constexpr test_panel::CatalogueSize kCatalogue{.liveCategories = 1,
                                               .channelsPerCategory = 1,
                                               .vodCategories = 1,
                                               .moviesPerCategory = kMovies,
                                               .seriesCategories = 1,
                                               .seriesPerCategory = 1,
                                               .seasonsPerSeries = 1,
                                               .episodesPerSeason = 1,
                                               .epgEntriesPerChannel = 1};

constexpr const char* kScreen =
    "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Vod\nFocusScope { id: root; focus: true;"
    " property ServiceScope services\n MoviesScreen { objectName: \"screen\"; services:"
    " root.services; anchors.fill: parent; focus: true } }";

// The same cells as the catalogue's grid in a plain GridView: one ring as its highlight, Down
// moving 1, 3, then 5 rows by the time since the hold began, as fast scroll does.
constexpr const char* kBare = R"(
import QtQuick
import Tarvio.Home
Rectangle {
    id: scene
    color: "black"
    property var model
    property real cellW
    property real cellH
    property real gap
    property int columns
    property real heldSince: 0
    GridView {
        id: view
        objectName: "bareGrid"
        focus: true
        clip: true
        model: scene.model
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        cellWidth: scene.cellW + scene.gap
        cellHeight: scene.cellH + scene.gap
        highlightFollowsCurrentItem: true
        highlightMoveDuration: 0
        highlight: Rectangle {
            z: 2
            color: "transparent"
            radius: 6
            border.width: 2
            border.color: "#F0F6FF"
        }
        delegate: MovieGridTile {
            required title
            required poster
            required year
            required rating
            tvBrowseStyle: true
            width: scene.cellW
            height: scene.cellH
        }
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_Down) return
            const now = Date.now()
            if (scene.heldSince === 0) scene.heldSince = now
            const held = now - scene.heldSince
            const rows = held < 800 ? 1 : held < 2000 ? 3 : 5
            currentIndex = Math.min(count - 1, currentIndex + rows * scene.columns)
            positionViewAtIndex(currentIndex, GridView.Contain)
            event.accepted = true
        }
    }
}
)";

// Signed in on a TV device to a panel of `kMovies` movies with pattern posters, the catalogue on
// "__vod_all__" in `layout`.
struct Session {
  test_panel::TestPanel panel{kCatalogue};
  QTemporaryDir dir;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> services;

  bool start(data::VodCategoryBrowseLayout layout) {
    panel.servePictureAddresses();
    const frame::LoginCredentials login = bench::startWithBenchAccount(panel);
    auto database = std::make_shared<data::DatabaseHelper>(dir.path());
    auto keyring = std::make_shared<support::secure_store::InMemorySecureStore>();
    auto yes = [](support::state::Ref&) -> QCoro::Task<bool> { co_return true; };
    auto no = [](support::state::Ref&) -> QCoro::Task<bool> { co_return false; };
    container = std::make_unique<support::state::ProviderContainer>(
        std::vector<support::state::ProviderOverride>{
            frame::databaseHelperProvider.overrideWithValue(database),
            frame::secureStoreProvider.overrideWithValue(keyring),
            frame::isAndroidTvDeviceProvider.overrideWith(yes),
            frame::isFireTvDeviceProvider.overrideWith(no),
        });
    auto& c = *container;
    c.read(frame::vodCategoriesProvider);
    c.read(frame::vodMoviesProvider);
    c.notifier(frame::contentCacheReadyProvider).set(true);
    if (!bench::signIn(c, login)) return false;
    if (!bench::waitFor(
            [&] { return !c.notifier(frame::vodCategoriesProvider).state().categories.empty(); },
            30000)) {
      std::fprintf(stderr, "no movie categories\n");
      return false;
    }
    bench::waitFor([&] { return c.read(frame::isAndroidTvDeviceProvider).hasValue(); }, 5000);
    support::blockingWait(c.notifier(frame::appPreferencesProvider)
                              .setLastVodMovieBrowse(std::string("__vod_all__"), std::nullopt));
    auto& settings = c.notifier(frame::tvSettingsProvider);
    data::TvExperienceSettings chosen = settings.state().settings;
    chosen.vodCategoryBrowseLayout = layout;
    support::blockingWait(settings.update(chosen));
    services = std::make_unique<frame::ServiceScope>(c);
    return true;
  }

  // Ends the container and waits until its requests settled, before the panel stops.
  void end() {
    services.reset();
    container.reset();
    bench::waitFor([] { return support::http::HttpClient::requestsInFlight() == 0; }, 20000);
    bench::spin(300);
    panel.stop();
  }
};

QQuickItem* visibleNamed(QQuickItem* at, const QString& name) {
  if (at->objectName() == name && at->isVisible()) return at;
  for (QQuickItem* child : at->childItems()) {
    if (QQuickItem* found = visibleNamed(child, name)) return found;
  }
  return nullptr;
}

// The delegates alive under `item` whose objectName starts with `prefix`.
int delegatesUnder(QQuickItem* item, const QString& prefix) {
  int n = item->objectName().startsWith(prefix) ? 1 : 0;
  for (QQuickItem* child : item->childItems()) n += delegatesUnder(child, prefix);
  return n;
}

struct HoldFigures {
  bench::KeyHold keys;
  std::vector<double> render;
  std::vector<double> intervals;
};

// A scene made from text with initial properties, in its window at the bench's size with the
// window's frame clock; `root` is null (the error printed) when the text makes no item.
struct Scene {
  QQuickWindow window;
  bench::FrameClock clock{window};
  QQmlEngine engine;
  std::unique_ptr<QQuickItem> root;

  Scene(const char* qml, const char* name, const QVariantMap& initial) {
    window.setColor(Qt::black);
    window.resize(kWidth, kHeight);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/") + QLatin1String(name)));
    root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
    if (!root) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return;
    }
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(kWidth, kHeight));
  }
  // Hidden first: no frame after it, so the clock may go before the window.
  ~Scene() {
    window.hide();
    root.reset();
    bench::spin(300);
  }
};

// `clock` is the window's for the scene's whole life: its handlers run on the render thread.
HoldFigures holdDown(QQuickWindow& window, bench::FrameClock& clock) {
  clock.record(true);
  HoldFigures out;
  out.keys = bench::holdKey(window, Qt::Key_Down, kHold, kRepeat);
  clock.record(false);
  out.render = clock.renderThread();
  out.intervals = clock.intervals();
  return out;
}

void printHold(const char* what, const HoldFigures& held) {
  const bench::Figures toSwap = bench::figuresOf(held.keys.toSwap);
  std::printf("%s: Down held %llds as X11 pairs every %lldms, %zu presses\n", what,
              static_cast<long long>(kHold.count()), static_cast<long long>(kRepeat.count()),
              held.keys.work.size());
  bench::print("key UI-loop work", bench::figuresOf(held.keys.work));
  bench::print("key to ring moved", toSwap);
  bench::print("render per frame", bench::figuresOf(held.render));
  bench::print("swap interval", bench::figuresOf(held.intervals));
  const auto& work = held.keys.work;
  if (!work.empty()) {
    const auto longest = std::max_element(work.begin(), work.end());
    std::printf("  %-24s press %lld of %zu, %.2f ms\n", "longest key work",
                static_cast<long long>(longest - work.begin()) + 1, work.size(), *longest);
  }
  const bool ok = toSwap.p95 <= bench::kFrameBudgetMs && toSwap.max <= kLongestMs;
  std::printf(
      "  %-24s p95 %.2f ms, longest %.2f ms (target: p95 <= 16.7, none over 33) %s; "
      "%d presses without a frame\n",
      "key to ring moved", toSwap.p95, toSwap.max, ok ? "ok" : "OVER", held.keys.missed);
}

// The grid's cells and box as the catalogue laid them out, handed to the bare grid's child.
struct Geometry {
  int columns = 0;
  double cellW = 0, cellH = 0, gap = 0, x = 0, y = 0, w = 0, h = 0;

  bool write(const char* path) const {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f, "%d %f %f %f %f %f %f %f\n", columns, cellW, cellH, gap, x, y, w, h);
    return std::fclose(f) == 0;
  }
  static std::optional<Geometry> read(const char* path) {
    FILE* f = std::fopen(path, "r");
    if (!f) return std::nullopt;
    Geometry g;
    const int n = std::fscanf(f, "%d %lf %lf %lf %lf %lf %lf %lf", &g.columns, &g.cellW, &g.cellH,
                              &g.gap, &g.x, &g.y, &g.w, &g.h);
    std::fclose(f);
    if (n != 8 || g.columns <= 0) return std::nullopt;
    return g;
  }
};

int runScreen(bool list, const char* geometryPath) {
  Session session;
  if (!session.start(list ? data::VodCategoryBrowseLayout::list
                          : data::VodCategoryBrowseLayout::grid)) {
    return 1;
  }
  ui::TvShellHooks::shellIsWideLayout = [] { return true; };
  std::optional<Scene> scene;
  scene.emplace(
      kScreen, "vod_catalogue_frame_bench.qml",
      QVariantMap{{QStringLiteral("services"), QVariant::fromValue(session.services.get())}});
  if (!scene->root) return 1;
  QQuickWindow& window = scene->window;
  QQuickItem* root = scene->root.get();
  window.show();
  root->forceActiveFocus();
  auto* state = root->findChild<QQuickItem*>(QStringLiteral("screen"))
                    ->property("screenState")
                    .value<vod::MoviesScreenViewModel*>();
  const auto& movies = session.container->notifier(frame::vodMoviesProvider).state();
  vod::TvVodFocusViewState* view =
      list ? static_cast<vod::TvVodFocusViewState*>(state->listState()) : state->gridState();
  if (!bench::waitFor(
          [&] {
            return state->gridNode()->hasFocus() && view->hasRing() && !movies.isLoading &&
                   movies.filtered.size() >= static_cast<std::size_t>(kMovies);
          },
          60000)) {
    std::fprintf(stderr, "the catalogue did not take the focus (%zu movies)\n",
                 movies.filtered.size());
    return 1;
  }
  bench::spin(1500);  // the first screen's posters arrive
  if (!list) {
    const QQuickItem* grid = visibleNamed(root, QStringLiteral("vodGrid"));
    if (!grid) return 1;
    const QPointF at = grid->mapToScene(QPointF(0, 0));
    const Geometry g{state->gridState()->columns(),
                     state->gridState()->cellWidth(),
                     state->gridState()->cellHeight(),
                     state->gridState()->spacing(),
                     at.x(),
                     at.y(),
                     grid->width(),
                     grid->height()};
    std::printf("grid: %d columns, cells %.1f x %.1f, gap %.0f, box %.0f x %.0f at %.0f, %.0f\n",
                g.columns, g.cellW, g.cellH, g.gap, g.w, g.h, g.x, g.y);
    if (!g.write(geometryPath)) return 1;
  }
  const QString prefix = list ? QStringLiteral("movie_list_") : QStringLiteral("movie_");
  const int before = state->focusedIndex();
  // The shown titles as paging grows them during the hold.
  std::vector<int> shown{state->tiles()->rowCount()};
  const auto paging = QObject::connect(state->tiles(), &ui::RecordListModelBase::countChanged,
                                       state, [&] { shown.push_back(state->tiles()->rowCount()); });
  const HoldFigures held = holdDown(window, scene->clock);
  QObject::disconnect(paging);
  printHold(list ? "list" : "poster grid", held);
  std::printf("  %-24s title %d to %d of %zu shown (%zu in the category)\n", "moved", before + 1,
              state->focusedIndex() + 1, static_cast<std::size_t>(state->tiles()->rowCount()),
              movies.filtered.size());
  std::printf("  %-24s %d alive after the hold\n", "delegates", delegatesUnder(root, prefix));
  std::printf("  %-24s", "titles shown (paging)");
  for (const int n : shown) std::printf(" %d", n);
  std::printf("\n");
  std::printf("\n");
  std::fflush(stdout);
  scene.reset();
  session.end();
  return 0;
}

// The bare GridView over the same cells and box as the catalogue's grid, the panel's movies as
// its tiles.
int runBare(const char* geometryPath) {
  const std::optional<Geometry> g = Geometry::read(geometryPath);
  if (!g) {
    std::fprintf(stderr, "bare grid: no geometry from the grid's run\n");
    return 1;
  }
  // The same panel; its movies made into tiles as the catalogue makes them.
  test_panel::TestPanel panel{kCatalogue};
  panel.servePictureAddresses();
  panel.start();
  ui::RecordListModel<vod::VodBrowseTile> tiles;
  std::vector<vod::VodBrowseTile> rows;
  for (const test_panel::CatalogueMovie& m : panel.catalogue().movies()) {
    data::VodStream stream;
    stream.streamId = m.streamId;
    stream.name = m.name;
    stream.streamIcon = panel.baseUrl() + test_panel::TestPictures::patternPath(m.streamId);
    stream.rating = "7.5";
    rows.push_back(vod::MovieCatalogueTraits::tile(stream, false));
  }
  tiles.setRows(std::move(rows));
  if (tiles.rowCount() < kMovies) {
    std::fprintf(stderr, "bare grid: %d movies\n", tiles.rowCount());
    return 1;
  }
  std::optional<Scene> scene;
  scene.emplace(
      kBare, "vod_catalogue_bare_grid.qml",
      QVariantMap{{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(&tiles))},
                  {QStringLiteral("cellW"), g->cellW},
                  {QStringLiteral("cellH"), g->cellH},
                  {QStringLiteral("gap"), g->gap},
                  {QStringLiteral("columns"), g->columns}});
  if (!scene->root) return 1;
  QQuickWindow& window = scene->window;
  QQuickItem* root = scene->root.get();
  auto* grid = root->findChild<QQuickItem*>(QStringLiteral("bareGrid"));
  grid->setPosition(QPointF(g->x, g->y));
  grid->setSize(QSizeF(g->w, g->h));
  window.show();
  grid->forceActiveFocus();
  bench::spin(1500);
  const HoldFigures held = holdDown(window, scene->clock);
  printHold("bare GridView, same cells", held);
  std::printf("  %-24s title 1 to %d of %d\n", "moved", grid->property("currentIndex").toInt() + 1,
              tiles.rowCount());
  std::printf("\n");
  std::fflush(stdout);
  scene.reset();
  panel.stop();
  return 0;
}

// The year label over 10,000 names of the forms panels send.
void yearLabels() {
  std::vector<data::VodStream> streams(kMovies);
  for (int i = 0; i < kMovies; ++i) {
    const std::string n = std::to_string(20001 + i);
    const std::string year = std::to_string(1950 + i % 75);
    switch (i % 4) {
      case 0:
        streams[i].name = "Movie " + n;
        break;
      case 1:
        streams[i].name = "Movie " + n + " (" + year + ")";
        break;
      case 2:
        streams[i].name = "RO | Movie " + n + " - " + year + " 4K";
        break;
      default:
        streams[i].name = "Movie " + n + " [" + year + "] [MULTI-SUB]";
        break;
    }
  }
  std::size_t found = 0;
  const double ms = bench::bestOf(5, [&] {
    found = 0;
    for (const auto& s : streams) found += !s.displayYearLabel().empty();
  });
  std::printf("displayYearLabel over %d names: %.2f ms (best of 5; %zu with a year)\n", kMovies, ms,
              found);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  if (argc == 4 && std::strcmp(argv[1], "--scene") == 0) {
    bench::QuickBenchApp app(argc, argv);
    QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
    if (std::strcmp(argv[2], "bare") == 0) return runBare(argv[3]);
    return runScreen(std::strcmp(argv[2], "list") == 0, argv[3]);
  }
  QCoreApplication app(argc, argv);
  std::printf("movie catalogue, wide, %d x %d: %d movies with posters in \"__vod_all__\"\n", kWidth,
              kHeight, kMovies);
  std::printf("load average %s, %ld cores\n\n", bench::loadAverage().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
  std::fflush(stdout);
  QTemporaryDir dir;
  const QString geometry = dir.filePath(QStringLiteral("grid_geometry"));
  bool ok = bench::runChild("vod_catalogue_frame_bench", {"--scene", "grid", geometry}, "grid");
  ok = bench::runChild("vod_catalogue_frame_bench", {"--scene", "list", geometry}, "list") && ok;
  ok = ok && bench::runChild("vod_catalogue_frame_bench", {"--scene", "bare", geometry}, "bare");
  yearLabels();
  std::printf("load average after %s\n", bench::loadAverage().c_str());
  return ok ? 0 : 1;
}

// The home screens' frame times under Xvfb at 1280 × 720, with Mesa (llvmpipe over GLX) and with
// Qt Quick's software renderer. The loopback panel serves the posters; a first run fills the disk
// cache and each measured run starts a fresh process over that warm cache. One key a frame:
// - cosmic-view: the cinematic home view, its first genre lane 50 posters long over two more:
//   Right across the lane and back, then Down/Up;
// - cosmic: the same walk over the cinematic pieces alone (backdrop, hero, a lane of 50 posters
//   over a live lane);
// - classic: the classic home's cards and 40 genre rows of 20 posters, down every lane, Right and
//   back along it, then up again.
// Prints, per run, the interval between swaps (what the eye sees) and the render thread's time
// from the sync to the swap: median, p95, max and the count over 16.7 ms (target: 95 % of the
// intervals within 16.7 ms), the picture requests the run made and the load average. An argument
// ("cosmic-view", "cosmic", "classic") runs one scene only. A run that fails says why (a missing
// piece of the scene, no OpenGL frame, a walk without frames, an exception, a signal) and the
// benchmark exits non-zero.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "frame_walk.h"
#include "home/cosmic_cover_list_model.h"
#include "home/cosmic_hero_stage_view_model.h"
#include "home/cosmic_home_sources.h"
#include "home/home_focus_coordinator.h"
#include "home/home_genre_browse_section_view_model.h"
#include "host/font_rules.h"
#include "test_panel.h"
#include "test_pictures.h"
#include "ui/images/picture_loader.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using Clock = std::chrono::steady_clock;
using bench::append;
using bench::figuresOf;
using bench::print;
using bench::repeated;
using test_panel::TestPictures;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPosters = 50;

const char* const kCosmicScene = R"(
import QtQuick
import Tarvio.Ui
import Tarvio.Home
import Tarvio.Shell
Rectangle {
    id: scene
    property CosmicCoverListModel movies
    property CosmicCoverListModel channels
    property CosmicHeroStageViewModel hero
    color: CosmicShellTheme.background
    HomeFocusCoordinator { id: coordinator; objectName: "coordinator"; cosmicMode: true }
    HomeFocusScope.coordinator: coordinator
    CosmicShellBackdrop { anchors.fill: parent }
    Column {
        anchors { fill: parent; topMargin: 24; leftMargin: 8 }
        spacing: 12
        CosmicHeroStage { width: scene.width - 16; height: 222; model: scene.hero }
        Row {
            CosmicStripGutterLabel { label: "Top filme"; height: movieStrip.height }
            CosmicPosterStrip {
                id: movieStrip
                objectName: "movieStrip"
                width: scene.width - 46
                lane: HomeLane.topMovies
                focusLaneBelow: HomeLane.topChannels
                covers: scene.movies
            }
        }
        Row {
            CosmicStripGutterLabel { label: "Live"; isLiveLane: true; height: liveStrip.height }
            CosmicPosterStrip {
                id: liveStrip
                width: scene.width - 46
                lane: HomeLane.topChannels
                focusLaneAbove: HomeLane.topMovies
                liveBroadcastTiles: true
                covers: scene.channels
            }
        }
    }
}
)";

const char* const kCosmicViewScene = R"(
import QtQuick
import Tarvio.Home
FocusScope {
    HomeFocusCoordinator { id: coordinator; objectName: "coordinator"; cosmicMode: true }
    HomeFocusScope.coordinator: coordinator
    focus: true
    CosmicHomeView { objectName: "view"; anchors.fill: parent; focus: true }
}
)";

std::string pictureAddress(const std::string& base, int id) {
  return base + TestPictures::patternPath(id);
}

std::unique_ptr<home::CosmicCoverListModel> movieCovers(const std::string& base) {
  std::vector<home::CosmicCoverItem> items;
  for (int id = 1; id <= kPosters; ++id) {
    data::VodStream movie;
    movie.streamId = id;
    movie.name = "Movie " + std::to_string(id);
    movie.streamIcon = pictureAddress(base, id);
    items.push_back(home::CosmicMovieCover{movie});
  }
  auto model = std::make_unique<home::CosmicCoverListModel>();
  model->setItems(std::move(items));
  return model;
}

std::vector<data::LiveStream> liveChannels(const std::string& base) {
  std::vector<data::LiveStream> streams;
  for (int id = 1; id <= 8; ++id) {
    data::LiveStream stream;
    stream.streamId = 1000 + id;
    stream.name = "Channel " + std::to_string(id);
    stream.streamIcon = pictureAddress(base, 1000 + id);
    streams.push_back(std::move(stream));
  }
  return streams;
}

std::unique_ptr<home::CosmicCoverListModel> channelCovers(const std::string& base) {
  std::vector<home::CosmicCoverItem> items;
  for (auto& stream : liveChannels(base)) {
    items.push_back(home::CosmicLiveCover{std::move(stream), std::nullopt});
  }
  auto model = std::make_unique<home::CosmicCoverListModel>();
  model->setItems(std::move(items));
  return model;
}

// Rows of 20 posters, the first `firstRow` long.
data::HomeGenreBrowseData genreRows(const std::string& base, int rows, int firstRow = 20) {
  data::HomeGenreBrowseData data;
  for (int r = 0; r < rows; ++r) {
    data::HomeGenreBrowseRow row;
    row.label = "Genre " + std::to_string(r + 1);
    for (int i = 0; i < (r == 0 ? firstRow : 20); ++i) {
      data::VodStream movie;
      movie.streamId = r * 100 + i + 1;
      movie.name = "Movie " + std::to_string(movie.streamId);
      movie.streamIcon = pictureAddress(base, movie.streamId);
      row.items.push_back({movie, std::nullopt});
    }
    data.rows.push_back(std::move(row));
  }
  return data;
}

// One run in its own process: the scene, the renderer, the panel's address and the cache folder.
int runScene(const std::string& scene, const std::string& renderer, const std::string& base,
             const QString& cacheDir, int argc, char** argv) {
  const bool software = renderer == "software";
  QQuickWindow::setGraphicsApi(software ? QSGRendererInterface::Software
                                        : QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");

  ui::PictureLoader loader(cacheDir);
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  ui::PictureLoader::installOn(engine, loader);

  std::unique_ptr<home::CosmicCoverListModel> movies;
  std::unique_ptr<home::CosmicCoverListModel> channels;
  home::CosmicHeroStageViewModel hero;
  QQmlComponent component(&engine);
  std::vector<int> keys;
  const auto walkLane = [&keys] {
    for (int pass = 0; pass < 2; ++pass) {
      append(keys, repeated(Qt::Key_Right, kPosters - 1));
      append(keys, repeated(Qt::Key_Left, kPosters - 1));
      for (int i = 0; i < 10; ++i) append(keys, {Qt::Key_Down, Qt::Key_Up});
    }
  };
  if (scene == "cosmic-view") {
    component.setData(kCosmicViewScene, QUrl(QStringLiteral("qrc:/home_frame_bench.qml")));
    walkLane();
  } else if (scene == "cosmic") {
    movies = movieCovers(base);
    channels = channelCovers(base);
    home::CosmicHeroMetadata metadata;
    metadata.title = QStringLiteral("Movie 2");
    metadata.overview = QStringLiteral("A generated movie of the loopback panel, in the hero.");
    metadata.rating = QStringLiteral("7.5");
    metadata.releaseDate = QStringLiteral("2019");
    metadata.genre = QStringLiteral("Drama");
    hero.setInputs({.mode = home::CosmicHeroMode::coverBackdrop,
                    .focused = movies->items().at(1),
                    .metadata = metadata});
    component.setData(kCosmicScene, QUrl(QStringLiteral("qrc:/home_frame_bench.qml")));
    walkLane();
  } else {
    component.loadUrl(QUrl(QStringLiteral("qrc:/Tarvio/Home/HomeScreen.qml")));
    keys.push_back(Qt::Key_Down);  // the lower row of cards
    for (int lane = 0; lane < 40; ++lane) {
      keys.push_back(Qt::Key_Down);
      append(keys, repeated(Qt::Key_Right, 6));
      append(keys, repeated(Qt::Key_Left, 6));
    }
    append(keys, repeated(Qt::Key_Up, 40));
  }
  QVariantMap initial;
  if (movies) {
    initial.insert("movies", QVariant::fromValue(movies.get()));
    initial.insert("channels", QVariant::fromValue(channels.get()));
    initial.insert("hero", QVariant::fromValue(&hero));
  }
  std::unique_ptr<QObject> root(component.createWithInitialProperties(initial));
  auto* item = qobject_cast<QQuickItem*>(root.get());
  if (!item) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(kWidth, kHeight);
  item->setParentItem(window.contentItem());
  item->setSize(QSizeF(kWidth, kHeight));
  bench::FrameClock clock(window);
  window.show();
  const auto fail = [&](const std::string& why) {
    root.reset();
    std::printf("home_frame_bench: FAILED: %s, %s: %s\n", scene.c_str(), renderer.c_str(),
                why.c_str());
    return 1;
  };
  if (scene == "cosmic-view") {
    auto* view = root->findChild<QQuickItem*>(QStringLiteral("view"));
    auto* sources = view ? view->property("sources").value<home::CosmicHomeSources*>() : nullptr;
    auto* coordinator = root->findChild<home::HomeFocusCoordinator*>(QStringLiteral("coordinator"));
    if (!sources || !coordinator) return fail("the cinematic view has no sources or coordinator");
    home::CosmicHomeSources::Sources given;
    // The channels themselves, not a loop over `channelCovers(base)->items()`: the model made in
    // the loop's head is gone before the loop reads its items (the copies of freed names killed
    // the child now and then with bad_alloc).
    given.liveChannels = liveChannels(base);
    given.genres = genreRows(base, 3, kPosters);
    sources->setSources(std::move(given));
    bench::spin(300);
    coordinator->focusLane(home::HomeFocusLane::genreBrowse0);
  } else if (scene == "cosmic") {
    auto* strip = root->findChild<QQuickItem*>(QStringLiteral("movieStrip"));
    if (!strip) return fail("the scene has no movie strip");
    QMetaObject::invokeMethod(strip, "focusTile", Q_ARG(QVariant, 0));
  } else {
    auto* section = root->findChild<QQuickItem*>(QStringLiteral("homeGenreSection"));
    auto* genres = section
                       ? section->property("model").value<home::HomeGenreBrowseSectionViewModel*>()
                       : nullptr;
    if (!genres) return fail("the classic home has no genre section");
    genres->setSource(genreRows(base, 40));
  }
  bench::spin(1500);
  const std::string gl = software ? std::string("Qt Quick software") : bench::glRenderer(window);
  if (gl == "?") return fail("no frame was rendered with an OpenGL context");

  clock.record(true);
  bench::walk(window, keys);
  clock.record(false);
  std::printf(" %s, %s (%s), %zu keys one a frame:\n", scene.c_str(), renderer.c_str(), gl.c_str(),
              keys.size());
  print("interval between swaps", figuresOf(clock.intervals()));
  print("render thread sync-swap", figuresOf(clock.renderThread()));
  std::fflush(stdout);
  // A walk whose keys made (almost) no frames measured nothing.
  const std::size_t frames = clock.intervals().size();
  if (frames < keys.size() / 2) {
    return fail(std::to_string(frames) + " frames for " + std::to_string(keys.size()) + " keys");
  }
  root.reset();
  bench::spin(100);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc >= 6 && std::string(argv[1]) == "--run") {
    bench::explainUncaught("home_frame_bench");
    return runScene(argv[2], argv[3], argv[4], QString::fromLocal8Bit(argv[5]), argc, argv);
  }
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  QCoreApplication app(argc, argv);
  test_panel::TestPanel panel;
  panel.start();
  panel.servePictureAddresses();
  QTemporaryDir cache;
  std::printf("home frame times, %d x %d under Xvfb; load average before: %s\n", kWidth, kHeight,
              bench::loadAverage().c_str());
  const auto run = [&](const char* scene, const char* renderer, const char* label) {
    const int before = panel.pictureRequests();
    const bool ok = bench::runChild(
        "home_frame_bench",
        {"--run", scene, renderer, QString::fromStdString(panel.baseUrl()), cache.path()}, label);
    std::printf("  (%s) picture requests to the panel: %d; load average: %s\n", label,
                panel.pictureRequests() - before, bench::loadAverage().c_str());
    return ok;
  };
  bool ok = true;
  const std::string only = argc > 1 ? argv[1] : "";  // one scene's name, or both
  for (const char* scene : {"cosmic-view", "cosmic", "classic"}) {
    if (!only.empty() && only != scene) continue;
    ok = run(scene, "mesa", "first run, cold cache") && ok;
    for (const char* renderer : {"mesa", "software"}) ok = run(scene, renderer, "warm cache") && ok;
  }
  std::printf(
      "target: 95 %% of the intervals within 16.7 ms (60 fps) at a load average of 10 or less\n");
  return ok ? 0 : 1;
}

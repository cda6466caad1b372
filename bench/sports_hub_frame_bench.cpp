// The sports hub's frame times under Xvfb, with Mesa (llvmpipe over GLX) and with Qt Quick's
// software renderer: the signed-in program on "/sport" over the loopback panel's sport line-up
// and a crowded sports cache (60 live matches, 500 matches later today, the featured
// competitions and the World Cup with badges only, a Premier League table of 100 rows), each scene
// in a fresh child. One key a frame, from the tab's button into the content:
// - live-two-columns (1280 px): across and down the 60 live cards, two a row, then up again;
// - live-one-column (880 px): down the 60 cards in one column and up again;
// - today: down the 500 programme rows and up again;
// - competitions (inside the World Cup window): around the eight tiles under the World Cup hero,
//   the badges blurred behind them all, four times;
// - standings: from the league chip down the 100 rows of the table and up again;
// - plain-grid, plain-list: the same walks over a grid of 60 and a list of 500 plain rectangles,
//   what Qt Quick itself gives.
// Prints, per run, the interval between swaps and the render thread's sync-to-swap time (median,
// p95, max, the count over 16.7 ms; target: p95 within 16.7 ms), where the focus was at the far
// end of the walk, the one-time cost of each competition badge's blur and the load average. An
// argument (a scene's name) runs one scene only.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QDateTime>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>

#include "bench_basics.h"
#include "find_named.h"
#include "frame/sports/sport_hub_return_providers.h"
#include "frame_walk.h"
#include "program_window.h"
#include "quick_bench_app.h"
#include "signed_in_session.h"
#include "sports/sports_blurred_picture.h"
#include "sports/sports_hub_providers.h"
#include "sports_hub_seeder.h"
#include "support/state/provider_container.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using bench::append;
using bench::repeated;

constexpr int kHeight = 720;
constexpr test_panel::SportsHubSeeder::Crowd kCrowd{};

const char* const kPlainScene = R"(
import QtQuick
Rectangle {
    id: scene
    property int columns: 2
    property int cells: 60
    property int cellHeight: 300
    color: "#0b0f14"
    GridView {
        id: grid
        anchors { fill: parent; margins: 24 }
        focus: true
        cellWidth: width / scene.columns
        cellHeight: scene.cellHeight
        model: scene.cells
        delegate: Item {
            id: cell
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            Rectangle {
                anchors { fill: parent; margins: 8 }
                radius: 16
                color: "#1b2430"
                border.width: grid.currentIndex === cell.index ? 3 : 1
                border.color: grid.currentIndex === cell.index ? "#ffd54a" : "#334455"
            }
        }
    }
}
)";

using shot::findNamed;

// The name of the focused item or of its nearest named parent.
std::string focusName(QQuickWindow& window) {
  for (QQuickItem* item = window.activeFocusItem(); item; item = item->parentItem()) {
    if (!item->objectName().isEmpty()) return item->objectName().toStdString();
  }
  return "(none)";
}

// A scene: its window width, the tab it opens on, the item the content shows first, and its walk
// as keys there and back.
struct Scene {
  int width = 1280;
  frame::SportsHubTab tab = frame::SportsHubTab::liveNow;
  const char* shownFirst = "";
  std::vector<int> there;
  std::vector<int> back;
  bool plain = false;
  bool worldCupWindow = false;  // the hero over the grid
  int plainColumns = 2;
  int plainCells = 60;
  int plainCellHeight = 300;
};

std::vector<int> zigzag(int rows) {
  std::vector<int> keys;
  for (int r = 0; r + 1 < rows; r += 2)
    append(keys, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down});
  keys.push_back(Qt::Key_Right);
  return keys;
}

// Around the eight tiles of three columns and back to the first, never past an edge (Left in
// the first column would leave for the rail, Up on the top row for the tab bar).
std::vector<int> aroundGrid(int rounds) {
  std::vector<int> keys;
  for (int i = 0; i < rounds; ++i) {
    append(keys,
           {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down,
            Qt::Key_Right, Qt::Key_Up, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left});
  }
  return keys;
}

bool sceneNamed(const std::string& name, Scene* out) {
  const int liveRows = kCrowd.live / 2;
  Scene s;
  if (name == "live-two-columns" || name == "plain-grid") {
    s.shownFirst = "sportsLive0";
    s.there = {Qt::Key_Down};
    append(s.there, zigzag(liveRows));
    s.back = repeated(Qt::Key_Up, liveRows - 1);
    s.plain = name == "plain-grid";
  } else if (name == "live-one-column") {
    s.width = 880;
    s.shownFirst = "sportsLive0";
    s.there = repeated(Qt::Key_Down, kCrowd.live);
    s.back = repeated(Qt::Key_Up, kCrowd.live - 1);
  } else if (name == "today" || name == "plain-list") {
    s.tab = frame::SportsHubTab::programToday;
    s.shownFirst = "sportsProgram0";
    s.there = repeated(Qt::Key_Down, kCrowd.programme);
    s.back = repeated(Qt::Key_Up, kCrowd.programme - 1);
    s.plain = name == "plain-list";
    s.plainColumns = 1;
    s.plainCells = kCrowd.programme;
    s.plainCellHeight = 154;
  } else if (name == "competitions") {
    s.tab = frame::SportsHubTab::competitions;
    s.shownFirst = "sportsLeague7";
    s.worldCupWindow = true;
    s.there = {Qt::Key_Down};
    append(s.there, aroundGrid(2));
    append(s.there, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down});  // to the eighth tile
    s.back = {Qt::Key_Up, Qt::Key_Left, Qt::Key_Up};
    append(s.back, aroundGrid(2));
  } else if (name == "standings") {
    s.tab = frame::SportsHubTab::standings;
    s.shownFirst = "standingsRow0";
    s.there = repeated(Qt::Key_Down, kCrowd.tableRows + 1);
    s.back = repeated(Qt::Key_Up, kCrowd.tableRows - 1);
  } else {
    return false;
  }
  *out = s;
  return true;
}

void collectBlurs(QQuickItem* item, std::vector<sports::SportsBlurredPicture*>& into) {
  if (!item) return;
  if (auto* blur = qobject_cast<sports::SportsBlurredPicture*>(item)) into.push_back(blur);
  for (QQuickItem* child : item->childItems()) collectBlurs(child, into);
}

// The competition badges' blurs, once each is made (up to 10 s).
void printBlurs(QQuickWindow& window) {
  std::vector<sports::SportsBlurredPicture*> blurs;
  collectBlurs(window.contentItem(), blurs);
  std::erase_if(blurs, [](auto* b) { return b->source().isEmpty(); });
  bench::waitFor(
      [&] { return std::all_of(blurs.begin(), blurs.end(), [](auto* b) { return b->ready(); }); },
      10'000);
  std::printf("  one-time blur of each badge behind the tiles and the hero:");
  int ready = 0;
  for (auto* blur : blurs) {
    if (!blur->ready()) continue;
    ++ready;
    std::printf(" %.2f (sigma %.0f at %d)", blur->blurMs(), blur->sigma(), blur->decodeWidth());
  }
  std::printf(" ms; %d of %zu made\n", ready, blurs.size());
}

// Times the walk of `scene` in `window` once `shownFirst` shows. The clock outlives the window
// (the render thread reports its swaps to it).
bool measure(const std::string& name, const Scene& scene, const std::string& renderer,
             QQuickWindow& window, std::unique_ptr<bench::FrameClock>& clockOut) {
  if (!scene.plain &&
      !bench::waitFor(
          [&] { return findNamed(window.contentItem(), QString(scene.shownFirst)) != nullptr; },
          20'000)) {
    std::printf("sports_hub_frame_bench: FAILED: %s shows no %s\n", name.c_str(), scene.shownFirst);
    return false;
  }
  window.requestActivate();
  bench::waitFor([&] { return window.isActive(); }, 3000);
  bench::spin(1500);  // the pictures arrive
  if (name == "competitions") printBlurs(window);
  const bool software = renderer == "software";
  const std::string gl = software ? std::string("Qt Quick software") : bench::glRenderer(window);

  clockOut = std::make_unique<bench::FrameClock>(window);
  bench::FrameClock& clock = *clockOut;
  clock.record(true);
  bench::walk(window, scene.there);
  const std::string farEnd = focusName(window);
  bench::walk(window, scene.back);
  clock.record(false);
  std::printf(" %s, %d x %d, %s (%s), %zu keys one a frame, focus at the far end: %s:\n",
              name.c_str(), scene.width, kHeight, renderer.c_str(), gl.c_str(),
              scene.there.size() + scene.back.size(), scene.plain ? "-" : farEnd.c_str());
  bench::print("interval between swaps", bench::figuresOf(clock.intervals()));
  bench::print("render thread sync-swap", bench::figuresOf(clock.renderThread()));
  std::fflush(stdout);
  return true;
}

int runPlain(const std::string& name, const Scene& scene, const std::string& renderer) {
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(kPlainScene, QUrl(QStringLiteral("qrc:/sports_hub_frame_bench.qml")));
  std::unique_ptr<QObject> root(
      component.createWithInitialProperties({{"columns", scene.plainColumns},
                                             {"cells", scene.plainCells},
                                             {"cellHeight", scene.plainCellHeight}}));
  auto* item = qobject_cast<QQuickItem*>(root.get());
  if (!item) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  std::unique_ptr<bench::FrameClock> clock;
  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(scene.width, kHeight);
  item->setParentItem(window.contentItem());
  item->setSize(QSizeF(scene.width, kHeight));
  window.show();
  item->forceActiveFocus();
  const bool ok = measure(name, scene, renderer, window, clock);
  root.reset();
  bench::spin(100);
  return ok ? 0 : 1;
}

int runHub(const std::string& name, const Scene& scene, const std::string& renderer) {
  std::unique_ptr<bench::FrameClock> clock;  // outlives the window
  bench::ProgramWindow program("sports_hub_frame_bench");
  shot::SignedInSession& session = program.session();
  if (scene.worldCupWindow) {
    // 11 June 2026, 20:00 in Bucharest: inside the World Cup window.
    session.useSportsAt(QDateTime(QDate(2026, 6, 11), QTime(20, 0),
                                  QTimeZone(QByteArrayLiteral("Europe/Bucharest")))
                            .toMSecsSinceEpoch());
  } else {
    session.useSports();
  }
  session.seedSportsWith([](test_panel::SportsHubSeeder& seeder, std::int64_t nowMs,
                            const std::string& base) { seeder.seedCrowd(nowMs, base, kCrowd); });
  if (!program.start()) return 1;
  session.container().notifier(sports::sportsHubTabProvider).set(scene.tab);
  if (!program.go("/sport", scene.width, kHeight)) return 1;
  return measure(name, scene, renderer, program.window(), clock) ? 0 : 1;
}

int runScene(const std::string& name, const std::string& renderer, int argc, char** argv) {
  Scene scene;
  if (!sceneNamed(name, &scene)) {
    std::printf("sports_hub_frame_bench: no scene %s\n", name.c_str());
    return 2;
  }
  // The program's diagnostics lines would bury the figures.
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
  bench::QuickBenchApp app(
      argc, argv,
      renderer == "software" ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL);
  QGuiApplication::setApplicationName("sports_hub_frame_bench");
  return scene.plain ? runPlain(name, scene, renderer) : runHub(name, scene, renderer);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc >= 4 && std::string(argv[1]) == "--run") return runScene(argv[2], argv[3], argc, argv);
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  QCoreApplication app(argc, argv);
  std::printf("sports hub frame times under Xvfb; load average before: %s\n",
              bench::loadAverage().c_str());
  const std::string only = argc > 1 ? argv[1] : "";
  bool ok = true;
  for (const char* scene : {"plain-grid", "live-two-columns", "live-one-column", "plain-list",
                            "today", "competitions", "standings"}) {
    if (!only.empty() && only != scene) continue;
    for (const char* renderer : {"mesa", "software"}) {
      ok = bench::runChild("sports_hub_frame_bench", {"--run", scene, renderer}, renderer) && ok;
      std::printf("  load average: %s\n", bench::loadAverage().c_str());
    }
  }
  std::printf("target: p95 of the intervals within 16.7 ms (60 fps)\n");
  return ok ? 0 : 1;
}

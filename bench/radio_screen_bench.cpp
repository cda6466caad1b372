// The radio screen under Xvfb on 2,000 favourites of the loopback directory, the first playing
// the loopback stream (silent) so the now-playing row's visualizer ticks: Down held for 6 s, sent
// as X11 auto-repeat sends it (release/press pairs every 33 ms), beside a bare ListView of the
// same rows held the same way; then the full-screen view with its nebula and visualizer for 10 s.
// Prints the key-to-swap times of the holds and the frame intervals of the view (p50, p95 and
// worst; target: p95 <= 16.7 ms and none over 33 ms), and the machine's load.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "bench_basics.h"
#include "data/local/database_helper.h"
#include "key_hold.h"
#include "radio/radio_browser_view_model.h"
#include "radio/radio_screen_view_model.h"
#include "radio_shot_player.h"
#include "test_panel/radio/radio_directory_panel.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using bench::percentile;
using bench::waitFor;
using Clock = std::chrono::steady_clock;

// Enough rows that the hold does not run out of list: 6 s at one step every 33 ms is about 181
// steps.
constexpr int kFavourites = 2000;
constexpr auto kHold = std::chrono::seconds(6);
constexpr auto kRepeat = std::chrono::milliseconds(33);
constexpr auto kOverlay = std::chrono::seconds(10);

// An item of the visual tree under `root` by name (list delegates have no object parent).
QQuickItem* visualItem(QQuickItem* root, const QString& name) {
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = visualItem(child, name)) return found;
  }
  return nullptr;
}

// Prints one set of times against the frame targets. `missed` has a meaning only for key holds;
// the frame figures pass 0.
void print(const char* what, const std::vector<double>& ms, int missed) {
  const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 33; });
  std::printf(
      "  %s: p50 %.2f ms, p95 %.2f ms, max %.2f ms (target p95 <= 16.7, max <= 33); %lld over "
      "33 ms, %d steps without a frame\n",
      what, percentile(ms, 0.5), percentile(ms, 0.95), percentile(ms, 1.0),
      static_cast<long long>(over), missed);
}

// The same rows in a bare ListView: a card and two texts each, the current one highlighted.
int bareList(const std::vector<QString>& titles) {
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(
      "import QtQuick\nListView { id: list; focus: true; width: 1280; height: 720;"
      " property var titles: []; model: titles.length; highlightMoveDuration: 0\n"
      " delegate: Rectangle { required property int index; width: ListView.view.width - 24;"
      " x: 12; height: 76; radius: 14; color: ListView.isCurrentItem ? \"#8a1c2c\" : \"#1c2433\"\n"
      "  Text { x: 80; y: 14; text: list.titles[parent.index]; color: \"white\";"
      " font.pixelSize: 16 }\n"
      "  Text { x: 80; y: 42; text: \"RO · 128 kbps · MP3\"; color: \"#a0a8b8\";"
      " font.pixelSize: 12 } } }",
      QUrl(QStringLiteral("qrc:/bare.qml")));
  QQuickWindow window;
  window.resize(1280, 720);
  QStringList names;
  for (const auto& t : titles) names << t;
  std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem*>(
      component.createWithInitialProperties({{QStringLiteral("titles"), names}})));
  if (!list) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  list->setParentItem(window.contentItem());
  window.show();
  list->forceActiveFocus();
  // Key presses go to the item with active focus, so the hold must not start before the window is
  // exposed and the list has that focus.
  waitFor([&] { return window.isExposed() && window.activeFocusItem() == list.get(); }, 5000);
  // A condition that is never true turns waitFor into a plain pause, here 1 s for the first frames
  // to settle. The same form is used in main.
  waitFor([] { return false; }, 1000);
  const auto held = bench::holdKey(window, Qt::Key_Down, kHold, kRepeat);
  // currentIndex starts at 0, while the titles number their rows from 1, hence the + 1.
  std::printf("bare ListView, %zu rows, Down held %llds: reached row %d\n", titles.size(),
              static_cast<long long>(kHold.count()), list->property("currentIndex").toInt() + 1);
  print("key to swap", held.toSwap, held.missed);
  // The list goes while its window and engine still exist.
  list.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering makes each line appear as soon as it is finished, even when the output goes to
  // a pipe or a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Comes before any Qt object: when a virtual display is needed, this process only starts the
  // benchmark again under one and returns the result.
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  // The graphics API has to be chosen before the first window is created.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  // Must follow the QGuiApplication, which sets the locale from the environment on Unix; a locale
  // with a decimal comma would otherwise stay in force.
  std::setlocale(LC_NUMERIC, "C");

  test_panel::RadioDirectoryPanel directory;
  test_panel::RadioDirectoryPanel::trustInThisProcess();
  directory.start();
  shot::RadioShotPlayer radio;
  auto repository = radio.directoryRepository(directory);
  QString error;
  // Puts this repository in place of the provider's own, so the favourites added below through the
  // same object are the ones the screen shows.
  if (!radio.start({radio::radioBrowserRepositoryProvider.overrideWithValue(repository)}, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::vector<QString> titles;
  const char* codes[] = {"RO", "DE", "FR", "US", "MD"};
  for (int i = 0; i < kFavourites; ++i) {
    radio::RadioBrowserStation s;
    // Each favourite needs its own id, because the call below toggles: a repeated id would not add
    // another row.
    s.stationuuid = "fav-" + std::to_string(i);
    s.name = "Favourite station " + std::to_string(i);
    // All the favourites share the loopback stream, so whichever row is played needs no outside
    // station.
    s.url = radio.streamUrl();
    s.countrycode = codes[i % 5];
    s.codec = "MP3";
    s.bitrate = 128;
    s.tags = "pop,rock,news";
    support::blockingWait(repository->toggleFavorite(s));
    titles.push_back(QString::number(i + 1) + QStringLiteral(". ") +
                     QString::fromStdString(s.name));
  }

  QQmlEngine engine;
  auto root =
      radio.create(engine, QUrl(QStringLiteral("qrc:/Tarvio/Radio/RadioScreen.qml")), &error);
  if (!root) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  auto* item = qobject_cast<QQuickItem*>(root.get());
  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(1280, 720);
  item->setParentItem(window.contentItem());
  item->setSize({1280, 720});
  window.show();
  item->forceActiveFocus();
  auto* model = item->property("model").value<radio::RadioScreenViewModel*>();
  auto* browser = model->browser();
  // Lets the mode that the screen opens in load its rows before the mode is changed.
  waitFor([&] { return browser->stationRows().count() > 0; }, 20000);
  support::blockingWait(browser->chooseModeNow(radio::RadioBrowserViewModel::Mode::Favorites));
  // Waits for the exact number, since a count above zero could still come from the mode shown
  // before.
  if (!waitFor([&] { return browser->stationRows().count() == kFavourites; }, 30000)) {
    std::fprintf(stderr, "the favourites did not load (%d rows)\n", browser->stationRows().count());
    return 1;
  }
  support::blockingWait(model->activateNow(0));
  // Stops here if nothing plays, because the hold would then be measured without the now-playing
  // row's visualizer, which is part of the load.
  if (!radio.player->isPlaying()) {
    std::fprintf(stderr, "the station does not play: %s\n", qPrintable(radio.player->error()));
    return 1;
  }
  // The first row, once it is laid out.
  QQuickItem* firstRow = nullptr;
  waitFor(
      [&] {
        // Looked up afresh at each poll, as the list creates its rows only while laying them out.
        // The object name carries the row's index.
        firstRow = visualItem(item, QStringLiteral("radioStation_0"));
        return firstRow && firstRow->isVisible();
      },
      10000);
  if (!firstRow) {
    std::fprintf(stderr, "no first row\n");
    return 1;
  }
  firstRow->forceActiveFocus();
  waitFor([] { return false; }, 1500);
  // Read before the hold, which moves the focus away from this row.
  const QString start = window.activeFocusItem() ? window.activeFocusItem()->objectName() : "";

  const auto held = bench::holdKey(window, Qt::Key_Down, kHold, kRepeat);
  QString reached;
  // The focus may be on an item without a name inside a row, so this climbs through the parents to
  // the nearest one that has a name. If none has, the text stays empty.
  for (QQuickItem* at = window.activeFocusItem(); at && reached.isEmpty(); at = at->parentItem()) {
    reached = at->objectName();
  }
  std::printf(
      "radio screen, %d favourites, the first playing, Down held %llds as X11 pairs "
      "every %lldms from %s: %zu steps, reached %s\n",
      kFavourites, static_cast<long long>(kHold.count()), static_cast<long long>(kRepeat.count()),
      qPrintable(start), held.toSwap.size(), qPrintable(reached));
  print("key to swap", held.toSwap, held.missed);

  // The full-screen view for 10 s: each frame's work (from the scene's sync to its swap) and the
  // intervals between frames (the visualizer asks for one every 45 ms).
  model->openFullscreen();
  // The handlers are connected only after this pause, so the frames of the opening are not
  // counted.
  waitFor([] { return false; }, 1000);
  std::vector<double> intervals;
  std::vector<double> work;
  // Time of the latest sync in clock ticks, with 0 meaning none seen yet. It is atomic because Qt
  // Quick may emit these signals on its render thread, while the variable belongs to main.
  std::atomic<std::int64_t> syncAt{0};
  std::int64_t lastSwap = 0;
  const auto syncing = QObject::connect(
      &window, &QQuickWindow::beforeSynchronizing, &window,
      [&syncAt] { syncAt = Clock::now().time_since_epoch().count(); }, Qt::DirectConnection);
  // The direct connection runs the handler at once on the thread that emits the signal. A queued
  // one would add the wait in the event loop to the measured time.
  const auto swapping = QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&] {
        const std::int64_t now = Clock::now().time_since_epoch().count();
        const auto ms = [](std::int64_t ticks) {
          return std::chrono::duration<double, std::milli>(Clock::duration(ticks)).count();
        };
        // A swap whose sync came before the handlers were connected has no start time and is left
        // out.
        if (syncAt != 0) work.push_back(ms(now - syncAt));
        // The first swap only sets the starting point, so there is one interval fewer than there
        // are swaps seen.
        if (lastSwap != 0) intervals.push_back(ms(now - lastSwap));
        lastSwap = now;
      },
      Qt::DirectConnection);
  waitFor([] { return false; }, static_cast<int>(std::chrono::milliseconds(kOverlay).count()));
  // Both handlers are disconnected before the vectors they fill are read below.
  QObject::disconnect(syncing);
  QObject::disconnect(swapping);
  std::printf("full-screen view with the nebula and the visualizer, %llds: %zu frames\n",
              static_cast<long long>(kOverlay.count()), work.size());
  print("frame time (sync to swap)", work, 0);
  print("frame interval", intervals, 0);
  model->closeFullscreen();
  waitFor([] { return false; }, 400);
  // Destroys the radio scene before the bare list is measured, so that its animations do not ask
  // for frames during the comparison.
  root.reset();
  waitFor([] { return false; }, 300);

  const int bare = bareList(titles);
  std::printf("  load average: %s\n", bench::loadAverage().c_str());
  // The exit code tells whether the scenes could be set up and run. A missed frame target shows
  // only in the printed figures.
  return bare;
}

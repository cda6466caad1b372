// The poster tiles in a scrolling strip, under Xvfb at 1280 × 720: 200 movie tiles (the TV
// browse look) whose posters come from the loopback test panel at the size panels often send
// (1000 × 1500), scrolled from the first tile to the last by a fixed step each frame. Once with
// the tiles as they are (each poster decoded at the poster decode width) and once with the same
// pictures decoded at full size; each run in a fresh child process. Prints the frame intervals
// (target: p95 at most 16.7 ms for the tiles) and the largest texture memory the shown pictures
// held, side by side.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "bench_basics.h"
#include "frame_walk.h"
#include "quick_bench_app.h"
#include "test_panel.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;

constexpr int kTiles = 200;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kStepPx = 24;

// `full`: the same pictures in plain images without a decode size.
constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Home
Rectangle {
    id: scene
    color: "black"
    property string base
    property bool full: false
    ListView {
        objectName: "strip"
        anchors.fill: parent
        anchors.margins: 24
        orientation: ListView.Horizontal
        spacing: 12
        model: 200
        delegate: Item {
            id: cell
            required property int index
            readonly property string address: scene.base + "/pictures/large/" + (index + 1) + ".png"
            width: 200
            height: 300
            MovieGridTile {
                anchors.fill: parent
                visible: !scene.full
                tvBrowseStyle: true
                title: "Movie " + (cell.index + 1)
                poster: scene.full ? "" : cell.address
                year: "2021"
                rating: "7.5"
            }
            Image {
                objectName: "fullPicture"
                anchors.fill: parent
                visible: scene.full
                source: scene.full ? cell.address : ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
        }
    }
}
)";

// The bytes of the textures the shown pictures hold: four per decoded pixel of every loaded
// picture in the visual tree.
double textureBytes(QQuickItem* item) {
  double bytes = 0;
  const QString name = item->objectName();
  if ((name == QLatin1String("picture") || name == QLatin1String("fullPicture")) &&
      item->property("status").toInt() == 1) {
    bytes += item->implicitWidth() * item->implicitHeight() * 4;
  }
  for (QQuickItem* child : item->childItems()) bytes += textureBytes(child);
  return bytes;
}

int runScene(bool full) {
  test_panel::TestPanel panel;
  panel.start();
  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(kWidth, kHeight);
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData(kScene, QUrl(QStringLiteral("qrc:/poster_tiles_bench.qml")));
  const QVariantMap initial{{QStringLiteral("base"), QString::fromStdString(panel.baseUrl())},
                            {QStringLiteral("full"), full}};
  std::unique_ptr<QQuickItem> root(
      qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
  if (!root) {
    std::fprintf(stderr, "poster_tiles_bench: %s\n", qPrintable(component.errorString()));
    return 1;
  }
  root->setParentItem(window.contentItem());
  root->setSize(QSizeF(kWidth, kHeight));
  auto* strip = root->findChild<QQuickItem*>(QStringLiteral("strip"));
  if (!strip) return 1;
  window.show();
  bench::spin(1500);  // the first screen's posters arrive

  bench::FrameClock clock(window);
  double peakMb = 0;
  bool due = true;
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window, [&due] { due = true; }, Qt::QueuedConnection);
  clock.record(true);
  const double end = strip->property("contentWidth").toDouble() - strip->width();
  QElapsedTimer stalled;
  stalled.start();
  for (double x = 0; x < end;) {
    if (due || stalled.elapsed() > 500) {
      due = false;
      stalled.restart();
      x += kStepPx;
      strip->setProperty("contentX", x);
      peakMb = std::max(peakMb, textureBytes(root.get()) / (1024 * 1024));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  bench::spin(300);
  clock.record(false);
  const bench::Figures frames = bench::figuresOf(clock.intervals());
  std::printf("%s\n", full ? "pictures at full size" : "tiles, posters at the decode width");
  bench::print("frame interval", frames);
  std::printf("  %-24s %.1f MB (the most the shown pictures held at once)\n", "texture memory",
              peakMb);
  if (!full) {
    std::printf("  %-24s p95 %.2f ms (target: at most 16.7 ms) %s\n", "", frames.p95,
                frames.p95 <= bench::kFrameBudgetMs ? "ok" : "OVER");
  }
  std::printf("\n");
  std::fflush(stdout);
  root.reset();
  panel.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  if (argc == 3 && std::strcmp(argv[1], "--scene") == 0) {
    bench::QuickBenchApp app(argc, argv);
    QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
    return runScene(std::strcmp(argv[2], "full") == 0);
  }
  QCoreApplication app(argc, argv);
  std::printf(
      "poster tiles: %d movie tiles in a strip scrolled %.0f px a frame, %d x %d, posters of "
      "1000 x 1500 from the loopback panel\n",
      kTiles, kStepPx, kWidth, kHeight);
  std::printf("load average %s, %ld cores\n\n", bench::loadAverage().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
  std::fflush(stdout);  // before the children's lines
  bool ok = bench::runChild("poster_tiles_bench", {"--scene", "tiles"}, "tiles");
  ok = bench::runChild("poster_tiles_bench", {"--scene", "full"}, "full size") && ok;
  std::printf("load average after %s\n", bench::loadAverage().c_str());
  return ok ? 0 : 1;
}

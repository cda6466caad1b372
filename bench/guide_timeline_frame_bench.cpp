// Frame times of the guide timeline sheet (or, with --panel, the live player's guide and archive
// panel) while Down is held for 6 s over 2,000 programmes, on an OpenGL window under Xvfb (re-run
// under xvfb-run when there is no display): key repeats at the X server's default rate (about 30 a
// second), each moving one row with the centring scroll. Prints the median, 95th percentile and
// longest gap between swapped frames (target: p95 <= 16.7 ms, no frame skipped at 60 Hz).
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "bench_basics.h"
#include "data/records/epg_entry.h"
#include "host/font_rules.h"
#include "live/player_archive_epg_overlay.h"
#include "live/player_epg_timeline_sheet.h"
#include "ui/controls/tv_sheet_host.h"
#include "under_xvfb.h"

namespace {

using tarvio::data::EpgEntry;
using tarvio::live::PlayerEpgTimelineSheet;

// Half of the programmes lie before the fixed present and half after it. At one press every 33 ms
// the 6 s hold makes about 180 presses, so one row a press crosses under a tenth of the list.
constexpr int kEntries = 2'000;
constexpr int kHoldMs = 6'000;
constexpr int kRepeatMs = 33;
constexpr double kTargetMs = 16.7;
// The base falls on a half-hour boundary, and the added 600 s put the present ten minutes into a
// half-hour programme.
constexpr std::int64_t kNow = 1'700'002'800 + 600;

constexpr char kScene[] = R"(
import QtQuick
import Tarvio.Ui
FocusScope {
  id: root
  property TvSheetHost host
  width: 1280; height: 720
  focus: true
  TvSheetLayer { host: root.host; anchors.fill: parent; focus: true }
}
)";

// The player's panel over the picture, as the live player lays it.
constexpr char kPanelScene[] = R"(
import QtQuick
import Tarvio.Live
FocusScope {
  id: root
  property PlayerArchiveEpgOverlayState panel
  width: 1280; height: 720
  focus: true
  PlayerArchiveEpgOverlay { panel: root.panel; focus: true }
}
)";

using tarvio::bench::percentile;

}  // namespace

int main(int argc, char** argv) {
  // This has to be settled before the application object exists, since creating that already needs
  // a display.
  if (tarvio::bench::needsXvfb()) return tarvio::bench::runUnderXvfb(argv);
  // Qt Quick takes the graphics API only before the first window sets up its scene graph.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  // On Unix the application's constructor adopts the environment's locale, so the numeric part is
  // put back to "C" after it; a decimal comma would otherwise change how numbers are printed and
  // parsed.
  std::setlocale(LC_NUMERIC, "C");
  const bool onPanel = argc > 1 && std::string(argv[1]) == "--panel";
  std::printf("%s frame times, %d programmes, Down held %d s; load average %s\n",
              onPanel ? "player guide panel" : "guide timeline", kEntries, kHoldMs / 1000,
              tarvio::bench::loadAverage().c_str());

  std::vector<EpgEntry> guide;
  guide.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    EpgEntry e;
    e.title = "Emisiunea " + std::to_string(i);
    // Entry 1000 starts at kNow - 600 and is on air with 20 minutes left; entry 999 ends exactly
    // where it starts. The list has no gaps or overlaps.
    e.startTimestamp = kNow - 600 + std::int64_t(i - kEntries / 2) * 1800;
    e.stopTimestamp = e.startTimestamp + 1800;
    guide.push_back(e.withResolvedStartEnd());
  }
  tarvio::data::LiveStream channel;
  channel.streamId = 1;
  channel.name = "Canal";
  channel.tvArchive = true;
  channel.tvArchiveDuration = 3;

  // The host and the panel are declared before the engine and the window, so they are destroyed
  // after them; the scene holds plain pointers to them.
  tarvio::ui::TvSheetHost host;
  std::unique_ptr<tarvio::live::PlayerArchiveEpgOverlay> panel;
  if (onPanel) {
    tarvio::live::PlayerArchiveEpgOverlay::Options options;
    options.inputs.channel = channel;
    options.inputs.archiveStream = channel;
    options.inputs.listings = guide;
    options.inputs.channelHasArchive = true;
    options.onClose = [] {};
    options.onReplay = [](const EpgEntry&) {};
    // A fixed clock keeps the same programme on air in every run, whatever the machine's time.
    options.nowSecs = [] { return kNow; };
    // A zero timer runs the action on a later pass of the event loop instead of inside the caller.
    options.afterFrame = [](std::function<void()> action) {
      QTimer::singleShot(0, std::move(action));
    };
    panel = std::make_unique<tarvio::live::PlayerArchiveEpgOverlay>(std::move(options));
  }
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData(onPanel ? kPanelScene : kScene,
                    QUrl(QStringLiteral("qrc:/guide_timeline_frame_bench.qml")));
  // The map's keys must match the property names declared in the scene strings. The values are set
  // before creation completes, so the first bindings already see them.
  QObject* made = component.createWithInitialProperties(
      onPanel ? QVariantMap{{"panel", QVariant::fromValue<QObject*>(panel.get())}}
              : QVariantMap{{"host", QVariant::fromValue<QObject*>(&host)}});
  auto* root = qobject_cast<QQuickItem*>(made);
  // The cast gives null both when creation failed and when the root is not an item.
  if (!root) {
    std::printf("guide_timeline_frame_bench: FAILED: %s\n", qPrintable(component.errorString()));
    return 1;
  }
  QQuickWindow window;
  window.resize(1280, 720);
  // This sets the visual parent only. The window does not own the item, which is why it is deleted
  // by hand at the end.
  root->setParentItem(window.contentItem());
  window.show();
  root->forceActiveFocus();

  if (!onPanel) {
    tarvio::live::showPlayerEpgTimelineSheet(host, {.stream = channel,
                                                    .catchupStream = channel,
                                                    .listings = guide,
                                                    .nowPlaying = std::nullopt,
                                                    .nextPlaying = std::nullopt,
                                                    .fullLoader = {},
                                                    .onReplay = {},
                                                    .nowSecs = [] { return kNow; }});
  }
  // The wait lets opening and the first frames pass before anything is measured.
  tarvio::bench::spin(1500);
  auto* sheet = qobject_cast<PlayerEpgTimelineSheet*>(host.topContent());
  if (!sheet && !onPanel) {
    std::printf("guide_timeline_frame_bench: FAILED: no sheet\n");
    return 1;
  }
  // With --panel the sheet may be null, so the mode and not the pointer decides which one is
  // asked.
  const auto focusedRow = [&] { return onPanel ? panel->focusedIndex() : sheet->focusedIndex(); };
  const int startRow = focusedRow();

  std::vector<double> gaps;
  auto last = std::chrono::steady_clock::now();
  bool measuring = false;
  // With a threaded render loop the signal comes from the render thread. The window as context
  // object has the lambda run in the window's own thread, so the list and the flag need no lock.
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
    const auto at = std::chrono::steady_clock::now();
    if (measuring) gaps.push_back(std::chrono::duration<double, std::milli>(at - last).count());
    last = at;
  });
  QElapsedTimer held;
  held.start();
  // Restarting the clock here keeps the idle time before the hold out of the first gap.
  last = std::chrono::steady_clock::now();
  measuring = true;
  bool first = true;
  while (held.elapsed() < kHoldMs) {
    // Only the first press is a fresh one; the others carry the auto-repeat flag, and a single
    // release follows after the loop.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), !first);
    QCoreApplication::sendEvent(&window, &press);
    first = false;
    tarvio::bench::spin(kRepeatMs);
  }
  // Recording stops before the release, so frames drawn while the key is let go do not count.
  measuring = false;
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &release);

  const double p95 = percentile(gaps, 0.95);
  std::printf("  %zu frames, %d rows moved\n", gaps.size(), focusedRow() - startRow);
  // A missed target only changes the printed text, and the exit code stays 0. The longest gap is
  // guarded because an empty list has no element to read.
  std::printf("  frame time median %.2f ms, p95 %.2f ms (target %.1f ms%s), longest %.2f ms\n",
              percentile(gaps, 0.5), p95, kTargetMs, p95 <= kTargetMs ? "" : ", MISSED",
              gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()));
  host.closeTop();
  tarvio::bench::spin(100);
  // The scene goes before the panel it points to.
  delete made;
  panel.reset();
  return 0;
}

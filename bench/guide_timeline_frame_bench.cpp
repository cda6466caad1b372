// Frame times of the guide timeline sheet while Down is held for 6 s over 2,000 programmes, on an
// OpenGL window under Xvfb (re-run under xvfb-run when there is no display): key repeats at the
// X server's default rate (about 30 a second), each moving one row with the centring scroll.
// Prints the median, 95th percentile and longest gap between swapped frames (target: p95 <=
// 16.7 ms, no frame skipped at 60 Hz).
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "bench_basics.h"
#include "data/records/epg_entry.h"
#include "host/font_rules.h"
#include "live/player_epg_timeline_sheet.h"
#include "ui/controls/tv_sheet_host.h"
#include "under_xvfb.h"

namespace {

using tarvio::data::EpgEntry;
using tarvio::live::PlayerEpgTimelineSheet;

constexpr int kEntries = 2'000;
constexpr int kHoldMs = 6'000;
constexpr int kRepeatMs = 33;
constexpr double kTargetMs = 16.7;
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

using tarvio::bench::percentile;

}  // namespace

int main(int argc, char** argv) {
  if (tarvio::bench::needsXvfb()) return tarvio::bench::runUnderXvfb(argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  std::printf("guide timeline frame times, %d programmes, Down held %d s; load average %s\n",
              kEntries, kHoldMs / 1000, tarvio::bench::loadAverage().c_str());

  tarvio::ui::TvSheetHost host;
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData(kScene, QUrl(QStringLiteral("qrc:/guide_timeline_frame_bench.qml")));
  QObject* made =
      component.createWithInitialProperties({{"host", QVariant::fromValue<QObject*>(&host)}});
  auto* root = qobject_cast<QQuickItem*>(made);
  if (!root) {
    std::printf("guide_timeline_frame_bench: FAILED: %s\n", qPrintable(component.errorString()));
    return 1;
  }
  QQuickWindow window;
  window.resize(1280, 720);
  root->setParentItem(window.contentItem());
  window.show();
  root->forceActiveFocus();

  std::vector<EpgEntry> guide;
  guide.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    EpgEntry e;
    e.title = "Emisiunea " + std::to_string(i);
    e.startTimestamp = kNow - 600 + std::int64_t(i - kEntries / 2) * 1800;
    e.stopTimestamp = e.startTimestamp + 1800;
    guide.push_back(e.withResolvedStartEnd());
  }
  tarvio::data::LiveStream channel;
  channel.streamId = 1;
  channel.name = "Canal";
  channel.tvArchive = true;
  channel.tvArchiveDuration = 3;
  tarvio::live::showPlayerEpgTimelineSheet(host, {.stream = channel,
                                                  .catchupStream = channel,
                                                  .listings = guide,
                                                  .nowPlaying = std::nullopt,
                                                  .nextPlaying = std::nullopt,
                                                  .fullLoader = {},
                                                  .onReplay = {},
                                                  .nowSecs = [] { return kNow; }});
  tarvio::bench::spin(1500);
  auto* sheet = qobject_cast<PlayerEpgTimelineSheet*>(host.topContent());
  if (!sheet) {
    std::printf("guide_timeline_frame_bench: FAILED: no sheet\n");
    return 1;
  }
  const int startRow = sheet->focusedIndex();

  std::vector<double> gaps;
  auto last = std::chrono::steady_clock::now();
  bool measuring = false;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
    const auto at = std::chrono::steady_clock::now();
    if (measuring) gaps.push_back(std::chrono::duration<double, std::milli>(at - last).count());
    last = at;
  });
  QElapsedTimer held;
  held.start();
  last = std::chrono::steady_clock::now();
  measuring = true;
  bool first = true;
  while (held.elapsed() < kHoldMs) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), !first);
    QCoreApplication::sendEvent(&window, &press);
    first = false;
    tarvio::bench::spin(kRepeatMs);
  }
  measuring = false;
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &release);

  const double p95 = percentile(gaps, 0.95);
  std::printf("  %zu frames, %d rows moved\n", gaps.size(), sheet->focusedIndex() - startRow);
  std::printf("  frame time median %.2f ms, p95 %.2f ms (target %.1f ms%s), longest %.2f ms\n",
              percentile(gaps, 0.5), p95, kTargetMs, p95 <= kTargetMs ? "" : ", MISSED",
              gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()));
  host.closeTop();
  tarvio::bench::spin(100);
  delete made;
  return 0;
}

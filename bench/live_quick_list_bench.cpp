// The live player's quick channel list, under Xvfb: 20 previews through the open list (OK on a
// row to that channel's first frame drawn left of the panel) beside bare libmpv zapping the same
// channels in the same run, each channel playing as long before its preview in both (target: the
// list's median within 150 ms of bare); then Down held 6 s in a list of 2,000 channels, the time
// from each repeat to the next swap (target: p95 within 16.7 ms, none over 33 ms).
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include "bare_mpv.h"
#include "bench_basics.h"
#include "catalogue/live_channel_group_service.h"
#include "host/font_rules.h"
#include "key_hold.h"
#include "live/live_player_screen_view_model.h"
#include "live/player_quick_list_overlay.h"
#include "live_player_shot.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_options.h"
#include "playback/playback_connection_registry.h"
#include "qml_bench_scene.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/media_library.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;

constexpr int kPreviews = 20;
constexpr int kLongList = 2000;

// Spread over a whole GOP, as the zap bench does, so each preview joins its stream elsewhere.
int dwellMs(std::size_t preview) { return 300 + static_cast<int>((preview * 173) % 500); }

// The channel's colour under the list's 35 % black.
QColor dimmedColourOf(std::int64_t streamId) {
  const auto rgb =
      test_panel::MediaLibrary::kSolidColours
          [static_cast<std::size_t>(test_panel::MediaLibrary::solidColourIndex(streamId))]
              .rgb;
  const auto dim = [](unsigned v) { return static_cast<int>(v * 0.65); };
  return QColor(dim(rgb >> 16), dim((rgb >> 8) & 0xFF), dim(rgb & 0xFF));
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 20 && std::abs(a.green() - b.green()) <= 20 &&
         std::abs(a.blue() - b.blue()) <= 20;
}

void press(QQuickWindow& window, int key) {
  bench::sendKey(window, QEvent::KeyPress, key);
  bench::sendKey(window, QEvent::KeyRelease, key);
}

// Previews through the open list, down its rows and back up; `urls` gets the channels in preview
// order, on the session's media server.
bench::Figures listPreviews(shot::LivePlayerShot& session, std::vector<std::string>& urls) {
  bench::Figures figures;
  const QVariantMap initial{{QStringLiteral("services"), QVariant::fromValue(session.services())}};
  bench::QmlBenchScene scene(QUrl(QStringLiteral("qrc:/Tarvio/Live/LivePlayerScreen.qml")), initial,
                             640, 360);
  if (!scene.item) std::exit(1);
  QQuickWindow& window = scene.window;
  scene.item->forceActiveFocus();
  // Left of the 400 px panel.
  const auto picture = [&] {
    const QImage image = window.grabWindow();
    return image.isNull() ? QColor() : image.pixelColor(120, 150);
  };
  const auto waitFor = [&](QColor colour) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
      if (near(picture(), colour)) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return false;
  };
  shot::LivePlayerShot::waitForStart(window, 30000);
  auto* screen = scene.item->findChild<live::LivePlayerScreenViewModel*>();
  // The start's prefetch has filled the rows with the playing channel's category.
  bench::spin(2000);
  press(window, Qt::Key_Right);
  if (!screen || !bench::waitFor([&] { return screen->quickListPanel() != nullptr; }, 5000) ||
      !bench::waitFor([&] { return !screen->quickList().loading(); }, 10000) ||
      screen->quickList().streams().size() < 2) {
    std::fprintf(stderr, "live_quick_list_bench: the quick list did not open with its rows\n");
    std::exit(1);
  }
  bench::spin(1000);
  const std::vector<data::LiveStream> rowChannels = screen->quickList().streams();
  const int rows = static_cast<int>(rowChannels.size());
  int row = screen->quickListPanel()->focusedIndex();
  int step = 1;
  urls.push_back(session.streamUrl(rowChannels[static_cast<std::size_t>(row)].streamId));
  waitFor(dimmedColourOf(rowChannels[static_cast<std::size_t>(row)].streamId));
  for (int i = 1; i <= kPreviews; ++i) {
    if (row + step < 0 || row + step >= rows) step = -step;
    row += step;
    urls.push_back(session.streamUrl(rowChannels[static_cast<std::size_t>(row)].streamId));
    bench::spin(dwellMs(static_cast<std::size_t>(i)));
    press(window, step > 0 ? Qt::Key_Down : Qt::Key_Up);
    bench::spin(50);
    const QColor next = dimmedColourOf(rowChannels[static_cast<std::size_t>(row)].streamId);
    QElapsedTimer timer;
    timer.start();
    press(window, Qt::Key_Return);
    const bool shown = waitFor(next);
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (!shown) ++figures.missed;
    std::fprintf(stderr, "preview %d (row %d): %.1f ms%s\n", i, row, figures.ms.back(),
                 shown ? "" : " missed");
  }
  scene.root.reset();
  support::blockingWait(playback::GlobalPlaybackGate::instance().stopAll());
  support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
  return figures;
}

// The list alone over 2,000 channel rows with their programmes, Down held.
bench::KeyHold longListHold() {
  live::PlayerQuickListOverlay::Options options;
  options.groups = std::make_shared<catalogue::LiveChannelGroupService>();
  std::vector<data::LiveStream> streams;
  const std::int64_t now = data::epgNowSeconds();
  auto guide =
      support::state::SharedMap<std::int64_t, data::EpgEntry>::Edit(options.inputs.epgByStreamId);
  for (int i = 0; i < kLongList; ++i) {
    data::LiveStream s;
    s.streamId = 10'000 + i;
    s.num = i + 1;
    s.name = "Canal " + std::to_string(i + 1) + (i % 3 ? " HD" : " FHD");
    options.inputs.itemLabels.push_back(QString::number(i));
    data::EpgEntry programme;
    programme.title = "Emisiunea " + std::to_string(i);
    programme.startTimestamp = now - 600;
    programme.stopTimestamp = now + 1200;
    guide.put(s.streamId, programme);
    streams.push_back(std::move(s));
  }
  options.inputs.epgByStreamId = std::move(guide).done();
  options.inputs.streams = std::move(streams);
  options.inputs.categoryId = "1";
  options.inputs.categoryName = "Toate canalele";
  options.afterFrame = [](std::function<void()> step) { QTimer::singleShot(0, std::move(step)); };
  live::PlayerQuickListOverlay state(std::move(options));
  const QVariantMap initial{{QStringLiteral("panel"), QVariant::fromValue(&state)}};
  bench::QmlBenchScene scene(QUrl(QStringLiteral("qrc:/Tarvio/Live/PlayerQuickListOverlay.qml")),
                             initial, 1280, 720);
  if (!scene.item) std::exit(1);
  QQuickWindow& window = scene.window;
  bench::spin(1500);
  bench::KeyHold hold =
      bench::holdKey(window, Qt::Key_Down, std::chrono::seconds(6), std::chrono::milliseconds(33));
  std::fprintf(stderr, "long list: focused row %d after the hold\n", state.focusedIndex());
  scene.root.reset();
  return hold;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
  playback::setMpvOptionOverrides({{"ao", "null"}});
  std::printf("live quick list: %d previews through the open list; Down held in %d rows\n",
              kPreviews, kLongList);
  std::printf("load average %s, %ld cores\n\n", bench::loadAverage().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
  {
    shot::LivePlayerShot session(false);
    QString error;
    if (!session.start(&error)) {
      std::fprintf(stderr, "live_quick_list_bench: %s\n", qPrintable(error));
      return 1;
    }
    std::vector<std::string> urls;
    const bench::Figures list = listPreviews(session, urls);
    const bench::Figures bare = bench::bareZapsThrough(urls, &dwellMs);
    bench::report("preview, live TS", list, bare, 150);
  }
  const bench::KeyHold hold = longListHold();
  const double p95 = hold.toSwap.empty() ? 0 : bench::percentile(hold.toSwap, 0.95);
  const double worst = hold.toSwap.empty() ? 0 : bench::percentile(hold.toSwap, 1);
  std::printf(
      "Down held 6 s, %d rows: %zu repeats, press to swap p50 %.2f ms, p95 %.2f ms, max %.2f ms, "
      "no frame %d (target: p95 within 16.7 ms, none over 33 ms) %s\n",
      kLongList, hold.toSwap.size(), hold.toSwap.empty() ? 0 : bench::percentile(hold.toSwap, 0.5),
      p95, worst, hold.missed,
      !hold.toSwap.empty() && p95 <= 16.7 && worst <= 33 && hold.missed == 0 ? "ok" : "OVER");
  std::printf("load average after %s\n", bench::loadAverage().c_str());
  return 0;
}

// Channel zaps in the live player screen, under Xvfb: a key press into the window to the next
// channel's first frame drawn by the screen's surface (the window's centre turns to the next
// channel's colour), 20 zaps each on loopback live MPEG-TS and live HLS, beside bare libmpv
// zapping the same channels in the same run, each channel playing as long before its zap in
// both. Prints medians and the machine's load; target: the screen's median within 150 ms of
// bare.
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
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "bare_mpv.h"
#include "host/font_rules.h"
#include "live_player_shot.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_options.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/media_library.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;

constexpr int kZaps = 20;

// How long each channel plays before zap i, the same for the screen and bare libmpv: spread over
// a whole GOP, since zaps a fixed time apart would each join the stream at the same point of its
// key-frame cycle and measure that one wait, not the zap.
int dwellMs(std::size_t zap) { return 300 + static_cast<int>((zap * 173) % 500); }

QColor colourOf(std::int64_t streamId) {
  const auto rgb =
      test_panel::MediaLibrary::kSolidColours
          [static_cast<std::size_t>(test_panel::MediaLibrary::solidColourIndex(streamId))]
              .rgb;
  return QColor(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
         std::abs(a.blue() - b.blue()) <= 24;
}

QColor centre(QQuickWindow& window) {
  const QImage image = window.grabWindow();
  return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// The screen's zaps; `urls` gets the channels in zap order, on the session's media server (which
// must outlive the bare run).
bench::Figures screenZaps(shot::LivePlayerShot& session, std::vector<std::string>& urls) {
  bench::Figures figures;
  const auto& channels = session.channels();
  for (int i = 0; i <= kZaps; ++i) {
    urls.push_back(
        session.streamUrl(channels[static_cast<std::size_t>(i) % channels.size()].streamId));
  }
  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(640, 360);
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tarvio/Live/LivePlayerScreen.qml")));
  const QVariantMap initial{{QStringLiteral("services"), QVariant::fromValue(session.services())}};
  std::unique_ptr<QQuickItem> root(
      qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
  if (!root) {
    std::fprintf(stderr, "live_player_zap_bench: %s\n", qPrintable(component.errorString()));
    std::exit(1);
  }
  root->setParentItem(window.contentItem());
  root->setSize(QSizeF(640, 360));
  window.show();
  root->forceActiveFocus();
  const auto waitFor = [&](QColor colour) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
      if (near(centre(window), colour)) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return false;
  };
  shot::LivePlayerShot::waitForStart(window, 30000);
  waitFor(colourOf(channels[0].streamId));
  for (int i = 1; i <= kZaps; ++i) {
    // The channel plays a while (the zap throttle and the overlay settle meanwhile).
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < dwellMs(static_cast<std::size_t>(i))) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const QColor next = colourOf(channels[static_cast<std::size_t>(i) % channels.size()].streamId);
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    const bool shown = waitFor(next);
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (!shown) ++figures.missed;
    std::fprintf(stderr, "zap %d: %.1f ms%s (centre %s, wanted %s)\n", i, figures.ms.back(),
                 shown ? "" : " missed", qPrintable(centre(window).name()),
                 qPrintable(next.name()));
  }
  root.reset();
  support::blockingWait(playback::GlobalPlaybackGate::instance().stopAll());
  support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
  return figures;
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
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("live player zaps: key press to the next channel's first drawn frame, %d zaps\n",
              kZaps);
  std::printf("load average %.2f %.2f %.2f, %ld cores\n\n", load[0], load[1], load[2],
              sysconf(_SC_NPROCESSORS_ONLN));
  for (const bool hls : {false, true}) {
    shot::LivePlayerShot session(hls);
    QString error;
    if (!session.start(&error)) {
      std::fprintf(stderr, "live_player_zap_bench: %s\n", qPrintable(error));
      return 1;
    }
    std::vector<std::string> urls;
    const bench::Figures screen = screenZaps(session, urls);
    const bench::Figures bare = bench::bareZapsThrough(urls, &dwellMs);
    bench::report(hls ? "zap, live HLS" : "zap, live TS", screen, bare, 150);
  }
  getloadavg(load, 3);
  std::printf("load average after %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  return 0;
}

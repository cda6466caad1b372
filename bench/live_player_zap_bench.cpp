// Channel zaps in the live player screen, under Xvfb: a key press into the window to the next
// channel's first frame drawn by the screen's surface (the window's centre turns to the next
// channel's colour), 20 zaps each on loopback live MPEG-TS and live HLS, beside bare libmpv
// zapping the same channels in the same run, each channel playing as long before its zap in
// both. Prints medians and the machine's load; target: the screen's median within 150 ms of
// bare. Then 20 zaps on TS with the overlay hidden at each zap and 20 with the guide bar and the
// programme details shown: their medians side by side (target: within 5 %), and the time of each
// frame drawn while the details show under the player's 500 ms statistics tick, from the
// scene's sync to its swap (target: p95 within 16.7 ms). The picture is read where no overlay
// covers it (at 640×360 the programme details over the guide bar reach past the centre). Each
// run prints the median time split of its zaps (key, the controller's load, the new player, the
// media opened, the first decoded frame, the start done, the new surface and its first frame,
// the first frame seen in the window) and one zap's.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QVariant>

#include "bare_mpv.h"
#include "bench_basics.h"
#include "frame/settings/app_preferences_provider.h"
#include "host/font_rules.h"
#include "live/live_player_screen_view_model.h"
#include "live_player_shot.h"
#include "live_player_window.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_options.h"
#include "playback/playback_connection_registry.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/video_surface_item.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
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

// Where the picture shows: the window's centre, or, while the guide stack (the bar and the
// programme details) reaches above it, the middle of the band between the title strip and the
// stack.
QPoint pictureProbe(QQuickItem& root) {
  const int width = static_cast<int>(root.width());
  const int height = static_cast<int>(root.height());
  QPoint point(width / 2, height / 2);
  auto* stack = root.findChild<QQuickItem*>(QStringLiteral("liveGuideStack"));
  auto* title = root.findChild<QQuickItem*>(QStringLiteral("liveTitleRow"));
  if (!stack || !stack->isVisible()) return point;
  const double top = stack->mapToItem(&root, QPointF(0, 0)).y();
  const double above =
      title && title->isVisible() ? title->mapToItem(&root, QPointF(0, title->height())).y() : 0;
  if (top < point.y() + 4) point.setY(static_cast<int>((above + top) / 2));
  return point;
}

QColor pictureColour(QQuickWindow& window, QQuickItem& root) {
  const QImage image = window.grabWindow();
  if (image.isNull()) return QColor();
  const QPoint probe = pictureProbe(root);
  const double scale = image.width() / std::max(1.0, root.width());
  return image.pixelColor(static_cast<int>(probe.x() * scale), static_cast<int>(probe.y() * scale));
}

// Milliseconds from the zap key to each step of the new channel's start; negative: not seen.
struct ZapTimeline {
  double load = -1;     // the controller's load of the channel began
  double player = -1;   // its player was made (the open)
  double opened = -1;   // the media opened
  double decoded = -1;  // the first video frame was decoded (the picture's size known)
  double ready = -1;    // the controller's start ended
  double surface = -1;  // the new player's surface was made
  double painted = -1;  // that surface drew its first video frame
  double drawn = -1;    // the window showed the channel's colour

  static void stamp(double& at, const QElapsedTimer& since) {
    if (at < 0) at = static_cast<double>(since.nsecsElapsed()) / 1e6;
  }
};

// Follows the controller and its new player through one zap to `target`.
class ZapWatch {
 public:
  ZapWatch(std::shared_ptr<playback::LivePlayerController> controller, std::int64_t target,
           ZapTimeline& timeline, const QElapsedTimer& since)
      : m_controller(std::move(controller)),
        m_target(target),
        m_timeline(timeline),
        m_since(since),
        m_old(m_controller->controller()) {
    m_listener = m_controller->addListener([this] { onController(); });
  }
  ~ZapWatch() {
    m_controller->removeListener(m_listener);
    if (m_player) m_player->removeListener(m_playerListener);
  }
  ZapWatch(const ZapWatch&) = delete;
  // The player made for the zap; none yet.
  const std::shared_ptr<playback::AppVideoController>& player() const { return m_player; }
  ZapWatch& operator=(const ZapWatch&) = delete;

 private:
  void onController() {
    const auto list = m_controller->currentListStream();
    if (!list || list->streamId != m_target) return;
    if (m_controller->isLoading()) ZapTimeline::stamp(m_timeline.load, m_since);
    const auto& player = m_controller->controller();
    if (player && player != m_old && !m_player) {
      ZapTimeline::stamp(m_timeline.player, m_since);
      m_player = player;
      m_playerListener = m_player->addListener([this] { onPlayer(); });
      onPlayer();
    }
    if (m_player && m_controller->isReady() && m_controller->controller() == m_player) {
      ZapTimeline::stamp(m_timeline.ready, m_since);
    }
  }
  void onPlayer() {
    if (m_player->hasOpenedMedia()) ZapTimeline::stamp(m_timeline.opened, m_since);
    if (m_player->value().hasPicture()) ZapTimeline::stamp(m_timeline.decoded, m_since);
  }

  std::shared_ptr<playback::LivePlayerController> m_controller;
  std::int64_t m_target;
  ZapTimeline& m_timeline;
  const QElapsedTimer& m_since;
  std::shared_ptr<playback::AppVideoController> m_old;
  std::shared_ptr<playback::AppVideoController> m_player;
  std::size_t m_listener = 0;
  std::size_t m_playerListener = 0;
};

// The video surfaces in the window's items (QML's delegates are no QObject children of the
// page).
QList<playback::VideoSurfaceItem*> surfacesIn(QQuickItem* item) {
  QList<playback::VideoSurfaceItem*> out;
  if (!item) return out;
  if (auto* surface = qobject_cast<playback::VideoSurfaceItem*>(item)) out.append(surface);
  for (QQuickItem* child : item->childItems()) out.append(surfacesIn(child));
  return out;
}

void printTimelines(const char* run, const std::vector<ZapTimeline>& zaps) {
  if (zaps.empty()) return;
  const auto median = [&zaps](double ZapTimeline::*step) {
    std::vector<double> seen;
    for (const auto& zap : zaps) {
      if (zap.*step >= 0) seen.push_back(zap.*step);
    }
    return seen.empty() ? -1.0 : bench::percentile(seen, 0.5);
  };
  const ZapTimeline& one = zaps[zaps.size() / 2];
  std::printf("%s, time split (ms from the key; median of %zu zaps, then zap %zu):\n", run,
              zaps.size(), zaps.size() / 2 + 1);
  const std::pair<const char*, double ZapTimeline::*> steps[] = {
      {"controller's load began", &ZapTimeline::load},
      {"player made (open)", &ZapTimeline::player},
      {"media opened", &ZapTimeline::opened},
      {"first frame decoded", &ZapTimeline::decoded},
      {"start ended", &ZapTimeline::ready},
      {"surface made", &ZapTimeline::surface},
      {"surface drew a frame", &ZapTimeline::painted},
      {"first frame drawn", &ZapTimeline::drawn},
  };
  for (const auto& [name, step] : steps) {
    std::printf("  %-24s %8.1f %8.1f\n", name, median(step), one.*step);
  }
}

// Zaps after which the programme details showed the new channel's programme.
int detailsDrawn = 0;

// The details panel shows the programme of `streamId`, its title drawn.
bool detailsShowChannel(QQuickItem& root, std::int64_t streamId) {
  auto* screen = root.findChild<live::LivePlayerScreenViewModel*>();
  auto* panel = root.findChild<QQuickItem*>(QStringLiteral("liveNowDetails"));
  auto* title = root.findChild<QQuickItem*>(QStringLiteral("nowDetailsTitle"));
  return screen && panel && title && panel->isVisible() && screen->nowDetailsVisible() &&
         screen->epgBar()->channelNumber() == QString::number(streamId) &&
         !title->property("text").toString().isEmpty() &&
         title->property("text").toString() == screen->epgBar()->details().title;
}

// What the overlay shows when a zap key comes: whatever the last zap left (the guide bar),
// nothing (it hid after its time-out), or the guide bar with the programme details.
enum class AtZap { asLeft, hidden, details };

// Brings the overlay to what the zap should meet: waits out its 3 s time-out, or presses OK
// until the programme details show. False when it never got there.
bool overlayAtZap(QQuickItem& root, AtZap atZap, QQuickWindow& window) {
  auto* screen = root.findChild<live::LivePlayerScreenViewModel*>();
  if (!screen) return false;
  if (atZap == AtZap::hidden) return bench::waitFor([&] { return !screen->epgBarVisible(); }, 8000);
  // OK shows the guide bar, a second OK the details (a third would hide them).
  for (int press = 0; press < 2 && screen->overlayLevel() < 2; ++press) {
    const int level = screen->overlayLevel();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
    bench::waitFor([&] { return screen->overlayLevel() != level; }, 1000);
  }
  // The details' text comes with the channel's guide.
  bench::waitFor([&] { return screen->nowDetailsVisible(); }, 3000);
  return screen->overlayLevel() >= 2;
}

// Sync-to-swap time of every frame while `recording` is set (the scene graph may render on its
// own thread).
struct FrameClock {
  std::mutex mutex;
  bool recording = false;
  std::chrono::steady_clock::time_point began;
  std::vector<double> ms;

  void attach(QQuickWindow& window) {
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [this] {
          std::lock_guard lock(mutex);
          began = std::chrono::steady_clock::now();
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this] {
          std::lock_guard lock(mutex);
          if (!recording) return;
          ms.push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                  .count());
        },
        Qt::DirectConnection);
  }
  void record(bool on) {
    std::lock_guard lock(mutex);
    recording = on;
  }
};

// The screen's zaps; `urls` gets the channels in zap order, on the session's media server (which
// must outlive the bare run).
bench::Figures screenZaps(shot::LivePlayerShot& session, std::vector<std::string>& urls,
                          const char* run, AtZap atZap = AtZap::asLeft,
                          FrameClock* frames = nullptr) {
  std::vector<ZapTimeline> timelines;
  bench::Figures figures;
  const auto& channels = session.channels();
  for (int i = 0; i <= kZaps; ++i) {
    urls.push_back(
        session.streamUrl(channels[static_cast<std::size_t>(i) % channels.size()].streamId));
  }
  bench::LivePlayerWindow scene(session, 640, 360, "live_player_zap_bench");
  QQuickWindow& window = scene.window;
  std::unique_ptr<QQuickItem>& root = scene.root;
  if (frames) frames->attach(window);
  window.show();
  root->forceActiveFocus();
  // Each drawn frame is read once: a grab renders the scene again on the UI thread, so reading
  // in a loop would hold up the very start it times. `follow` runs between the reads.
  int swapped = 0;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { ++swapped; });
  const auto waitFor = [&](QColor colour, const std::function<void()>& follow = {}) {
    QElapsedTimer timer;
    timer.start();
    int read = -1;
    while (timer.elapsed() < 20000) {
      if (follow) follow();
      if (read != swapped) {
        read = swapped;
        if (near(pictureColour(window, *root), colour)) return true;
      }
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
    if (atZap != AtZap::asLeft && !overlayAtZap(*root, atZap, window)) ++figures.missed;
    if (frames && atZap == AtZap::details) {
      // A few statistics ticks with the details drawn, then the zap under them.
      frames->record(true);
      bench::spin(1200);
    }
    const std::int64_t nextId = channels[static_cast<std::size_t>(i) % channels.size()].streamId;
    const QColor next = colourOf(nextId);
    auto* screen = root->findChild<live::LivePlayerScreenViewModel*>();
    ZapTimeline& timeline = timelines.emplace_back();
    QElapsedTimer timer;
    timer.start();
    std::optional<ZapWatch> watch;
    if (screen && screen->controller())
      watch.emplace(screen->controller(), nextId, timeline, timer);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    // The new player's surfaces (the view is made anew as its key changes).
    const bool shown = waitFor(next, [&] {
      const auto* player = watch ? watch->player().get() : nullptr;
      if (!player) return;
      for (auto* surface : surfacesIn(window.contentItem())) {
        const auto* source =
            dynamic_cast<const playback::AppVideoSurfaceSource*>(surface->source());
        if (!source || source->controller().get() != player) continue;
        ZapTimeline::stamp(timeline.surface, timer);
        if (surface->frameDrawn()) ZapTimeline::stamp(timeline.painted, timer);
      }
    });
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (shown) timeline.drawn = figures.ms.back();
    if (frames) frames->record(false);
    if (!shown) ++figures.missed;
    // The start's last steps come after the picture.
    bench::waitFor([&] { return timeline.ready >= 0; }, 3000);
    watch.reset();
    if (atZap == AtZap::details &&
        bench::waitFor([&] { return detailsShowChannel(*root, nextId); }, 3000)) {
      ++detailsDrawn;
    }
    std::fprintf(stderr, "zap %d: %.1f ms%s (picture %s, wanted %s)\n", i, figures.ms.back(),
                 shown ? "" : " missed", qPrintable(pictureColour(window, *root).name()),
                 qPrintable(next.name()));
  }
  printTimelines(run, timelines);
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
  // "--overlay": only the runs with the overlay hidden and shown; "--ts", "--hls": only those
  // zaps beside bare libmpv.
  const std::string only = argc > 1 ? argv[1] : "";
  for (const bool hls : {false, true}) {
    if (only == "--overlay") break;
    if ((only == "--hls" && !hls) || (only == "--ts" && hls)) continue;
    shot::LivePlayerShot session(hls);
    QString error;
    if (!session.start(&error)) {
      std::fprintf(stderr, "live_player_zap_bench: %s\n", qPrintable(error));
      return 1;
    }
    std::vector<std::string> urls;
    const char* run = hls ? "zap, live HLS" : "zap, live TS";
    const bench::Figures screen = screenZaps(session, urls, run);
    const bench::Figures bare = bench::bareZapsThrough(urls, &dwellMs);
    bench::report(run, screen, bare, 150);
  }
  if (only != "--hls" && only != "--ts") {
    shot::LivePlayerShot session(false);
    QString error;
    if (!session.start(&error)) {
      std::fprintf(stderr, "live_player_zap_bench: %s\n", qPrintable(error));
      return 1;
    }
    support::blockingWait(session.services()
                              ->container()
                              .notifier(frame::appPreferencesProvider)
                              .setOverlayTimeout(data::OverlayTimeout::sec3));
    std::vector<std::string> hiddenUrls;
    const bench::Figures hidden =
        screenZaps(session, hiddenUrls, "zap, TS, overlay hidden", AtZap::hidden);
    // The details stay through every zap.
    support::blockingWait(session.services()
                              ->container()
                              .notifier(frame::appPreferencesProvider)
                              .setOverlayTimeout(data::OverlayTimeout::never));
    FrameClock frames;
    std::vector<std::string> detailsUrls;
    const bench::Figures details =
        screenZaps(session, detailsUrls, "zap, TS, bar and details", AtZap::details, &frames);
    const double hiddenMedian = bench::percentile(hidden.ms, 0.5);
    const double detailsMedian = bench::percentile(details.ms, 0.5);
    const double apart = hiddenMedian > 0 ? (detailsMedian - hiddenMedian) / hiddenMedian : 0;
    std::printf("zap, TS, overlay hidden   median %7.1f ms  p90 %7.1f  missed %d\n", hiddenMedian,
                bench::percentile(hidden.ms, 0.9), hidden.missed);
    std::printf("zap, TS, bar and details  median %7.1f ms  p90 %7.1f  missed %d\n", detailsMedian,
                bench::percentile(details.ms, 0.9), details.missed);
    std::printf("%-25s the new channel's programme drawn after %d of %d zaps\n", "", detailsDrawn,
                kZaps);
    std::printf("%-25s %+.1f %% (target: within 5 %%) %s\n", "", apart * 100,
                std::abs(apart) <= 0.05 ? "ok" : "OVER");
    const double p95 = frames.ms.empty() ? 0 : bench::percentile(frames.ms, 0.95);
    std::printf(
        "frames with the details shown: %zu, sync to swap p50 %.2f ms, p95 %.2f ms "
        "(target: p95 within 16.7 ms) %s\n\n",
        frames.ms.size(), frames.ms.empty() ? 0 : bench::percentile(frames.ms, 0.5), p95,
        !frames.ms.empty() && p95 <= 16.7 ? "ok" : "OVER");
  }
  getloadavg(load, 3);
  std::printf("load average after %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  return 0;
}

// Time from open to first video frame of a live channel: the controller (factory, initialise,
// play, first-frame wait) beside bare libmpv with the same options, on loopback live HLS and
// live MPEG-TS joined mid-GOP. Prints medians; the controller should stay within 100 ms of bare.
// Then channel zaps: the live player's nextChannel to the next channel's first video frame
// beside bare libmpv ending the previous handle and opening the next channel; target: median
// within 150 ms of bare. Last (`playback_start_bench handoff`, under xvfb-run): a channel
// preview on a reduced surface handed to the full-screen live player and its full-size view:
// the time from takeHandoffFor to the full-size view's first drawn frame; target: no new stream
// request.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <mpv/client.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include "bare_mpv.h"
#include "data/records/live_stream.h"
#include "data/records/playback_urls.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/mpv_options.h"
#include "playback/mpv_player.h"
#include "playback/player_first_frame.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/app_video_view.h"
#include "playback/surfaces/stable_mpv_video.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using namespace std::chrono_literals;

using bench::bareStart;
using bench::Figures;
using bench::kFirstFrameTimeout;
using bench::kUserAgent;
using bench::percentile;
using bench::report;

constexpr int kStarts = 20;

// Factory, then what a surface and the live player do: video on, initialise, play, wait.
double controllerStart(const std::string& url, int& missed) {
  QElapsedTimer timer;
  timer.start();
  playback::NetworkUrlOptions options;
  options.desktopLivePlayback = true;
  auto controller = support::blockingWait(playback::AppVideoController::networkUrl(
      false, {{"User-Agent", kUserAgent}}, QString::fromStdString(url), options));
  support::blockingWait(controller->mpvPlayer()->enableVideo());
  support::blockingWait(controller->initialize());
  support::blockingWait(controller->play());
  support::blockingWait(playback::PlayerFirstFrame::waitVideo(controller, kFirstFrameTimeout));
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (!controller->value().hasPicture()) ++missed;
  // Disposed here, so the next start finds no player and pays no release pause.
  support::blockingWait(controller->dispose());
  return ms;
}

// What a surface does when the live player shows a new player: video on.
void followWithVideo(const std::shared_ptr<playback::LivePlayerController>& live) {
  auto shown = std::make_shared<const playback::AppVideoController*>(nullptr);
  std::weak_ptr<playback::LivePlayerController> weak = live;
  live->addListener([weak, shown] {
    auto self = weak.lock();
    if (!self) return;
    const auto& player = self->controller();
    if (!player || player.get() == *shown || player->isDisposed()) return;
    *shown = player.get();
    [](std::shared_ptr<playback::AppVideoController> p) -> QCoro::Task<void> {
      try {
        co_await p->mpvPlayer()->enableVideo();
      } catch (...) {
      }
    }(player);
  });
}

bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

// Zaps of the live player through `channels` channels: nextChannel to the new player's first
// picture.
Figures controllerZaps(const std::string& base, int zaps) {
  playback::LivePlayerOptions options;
  options.playbackUrls = data::PlaybackUrls(base, "bench", "bench");
  options.userAgent = kUserAgent;
  auto live = playback::LivePlayerController::create(std::move(options));
  followWithVideo(live);
  std::vector<data::LiveStream> list;
  for (int i = 0; i < zaps + 1; ++i) {
    data::LiveStream s;
    s.streamId = 500 + i;
    s.name = "Bench " + std::to_string(i);
    list.push_back(s);
  }
  Figures figures;
  [](std::shared_ptr<playback::LivePlayerController> c,
     std::vector<data::LiveStream> l) -> QCoro::Task<void> { co_await c->playStream(l, 0); }(live,
                                                                                             list);
  spinUntil([&] { return live->isReady(); }, kFirstFrameTimeout);
  for (int i = 0; i < zaps; ++i) {
    const auto previous = live->controller().get();
    QElapsedTimer timer;
    timer.start();
    [](std::shared_ptr<playback::LivePlayerController> c) -> QCoro::Task<void> {
      co_await c->nextChannel();
    }(live);
    const bool shown = spinUntil(
        [&] {
          const auto& player = live->controller();
          return player && player.get() != previous && player->value().hasPicture();
        },
        kFirstFrameTimeout);
    figures.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (!shown) ++figures.missed;
    spinUntil([&] { return live->isReady(); }, kFirstFrameTimeout);
  }
  live->dispose();
  spinUntil([&] { return live.use_count() == 1; }, 5s);
  return figures;
}

// Bare libmpv zapping: end the previous handle, open the next channel with the same options,
// wait for its first video parameters.
Figures bareZaps(const std::string& base, int zaps) {
  std::vector<std::string> urls;
  for (int i = 0; i <= zaps; ++i) {
    urls.push_back(base + "/live/bench/bench/" + std::to_string(599 + i) + ".ts");
  }
  return bench::bareZapsThrough(urls);
}

// Preview on a reduced surface, hand-over, full-size view: `rounds` times.
int handoffMain(int argc, char** argv) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
  playback::setMpvOptionOverrides({{"ao", "null"}});
  QTemporaryDir folder;
  test_panel::MediaLibrary media(folder.path().toStdString());
  media.ensure({test_panel::MediaAsset::liveTsGop05});
  test_panel::MediaServer server(media);
  const data::PlaybackUrls urls(server.url(""), "bench", "bench");
  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(1280, 720);
  window.show();

  constexpr int kRounds = 10;
  std::vector<double> ms;
  int newRequests = 0;
  int missed = 0;
  const auto streamRequests = [&] {
    int n = 0;
    for (const auto& r : server.requests()) n += r.path.rfind("/live/", 0) == 0 ? 1 : 0;
    return n;
  };
  for (int round = 0; round < kRounds; ++round) {
    data::LiveStream row;
    row.streamId = 700 + round;
    row.name = "Preview " + std::to_string(round);
    playback::ChannelPreviewOptions options;
    options.mutePreviewAudio = true;
    auto preview = playback::ChannelPreviewController::create(urls, kUserAgent, options);
    [](std::shared_ptr<playback::ChannelPreviewController> p,
       data::LiveStream r) -> QCoro::Task<void> { co_await p->startPreviewNow(r); }(preview, row);
    if (!spinUntil([&] { return preview->controller() != nullptr; }, kFirstFrameTimeout)) {
      std::fprintf(stderr, "round %d: no preview\n", round);
      ++missed;
      continue;
    }
    auto previewSource = std::make_unique<playback::AppVideoSurfaceSource>(preview->controller());
    auto small = std::make_unique<playback::StableMpvVideo>(window.contentItem());
    small->setSize({320, 180});
    small->setOutputSize({320, 180});
    small->setSource(previewSource.get());
    spinUntil([&] { return small->pictureShown(); }, kFirstFrameTimeout);
    const int before = streamRequests();

    QElapsedTimer timer;
    timer.start();
    auto handoff = preview->takeHandoffFor(row);
    if (!handoff) {
      std::fprintf(stderr, "round %d: no hand-over\n", round);
      ++missed;
      continue;
    }
    playback::LivePlayerOptions liveOptions;
    liveOptions.playbackUrls = urls;
    liveOptions.userAgent = kUserAgent;
    auto live = playback::LivePlayerController::create(std::move(liveOptions));
    [](std::shared_ptr<playback::LivePlayerController> l, playback::LivePreviewHandoff h,
       data::LiveStream r) -> QCoro::Task<void> {
      std::vector<data::LiveStream> list{r};
      co_await l->adoptPreviewHandoff(std::move(h), std::move(list), 0);
    }(live, *handoff, row);
    auto fullSource = std::make_unique<playback::AppVideoSurfaceSource>(handoff->controller);
    auto full = std::make_unique<playback::AppVideoView>(window.contentItem());
    full->setSize(window.size());
    full->setSource(fullSource.get());
    small.reset();
    const bool shown =
        spinUntil([&] { return full->pictureShown() && !full->framebufferSize().isEmpty(); },
                  kFirstFrameTimeout);
    ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (!shown) {
      std::fprintf(stderr, "round %d: no full-size picture\n", round);
      ++missed;
    }
    spinUntil([&] { return live->isReady(); }, 5s);
    newRequests += streamRequests() - before;
    full.reset();
    // As the live screen closes: an awaited stop frees the gate before the next preview.
    support::blockingWait(live->stopImmediately());
    live->dispose();
    preview->dispose();
    spinUntil([&] { return live.use_count() == 1 && preview.use_count() == 1; }, 5s);
  }
  if (ms.empty()) {
    std::printf("hand-over: no round completed (missed %d)\n", missed);
    return 1;
  }
  std::printf(
      "hand-over, %d rounds: takeHandoffFor to the full-size view's first frame: median "
      "%.1f ms  max %.1f  missed %d\n",
      static_cast<int>(ms.size()), percentile(ms, 0.5), percentile(ms, 1), missed);
  std::printf("new stream requests during the hand-overs: %d (target: none) %s\n", newRequests,
              newRequests == 0 ? "ok" : "OVER");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "handoff") {
    if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
    return handoffMain(argc, argv);
  }
  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QLoggingCategory::setFilterRules("*.info=false\n*.debug=false\n*.warning=false");
  playback::setMpvOptionOverrides({{"ao", "null"}});

  QTemporaryDir folder;
  test_panel::MediaLibrary media(folder.path().toStdString());
  using test_panel::MediaAsset;
  media.ensure({MediaAsset::liveHls, MediaAsset::liveTsGop05, MediaAsset::liveTsGop2});
  test_panel::MediaServer server(media);

  struct Stream {
    const char* name;
    const char* path;
  };
  const Stream streams[] = {
      {"live HLS", test_panel::MediaServer::kLiveHlsPath},
      {"live TS, GOP 0.5 s", test_panel::MediaServer::kLiveTsGop05Path},
      {"live TS, GOP 2 s", test_panel::MediaServer::kLiveTsGop2Path},
  };
  std::printf("open to first frame, %d starts each, loopback, vo=null ao=null hwdec=no\n\n",
              kStarts);
  for (const auto& stream : streams) {
    const std::string url = server.url(stream.path);
    Figures controller;
    Figures bare;
    // Interleaved, so both meet the same stream phases and machine load.
    for (int i = 0; i < kStarts; ++i) {
      controller.ms.push_back(controllerStart(url, controller.missed));
      bare.ms.push_back(bareStart(url, bare.missed));
    }
    report(stream.name, controller, bare);
  }

  std::printf("channel zaps, %d each, loopback panel addresses\n\n", kStarts);
  for (const bool hls : {false, true}) {
    test_panel::MediaServerOptions options;
    options.panelLiveAsHls = hls;
    test_panel::MediaServer panel(media, options);
    const std::string base = panel.url("");
    const Figures controller = controllerZaps(base, kStarts);
    const Figures bare = bareZaps(base, kStarts);
    report(hls ? "zap, live HLS" : "zap, TS GOP 0.5 s", controller, bare, 150);
  }
  std::fflush(stdout);
  // The hand-over needs OpenGL windows: its own process, under xvfb-run when there is no display.
  return QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("handoff")});
}

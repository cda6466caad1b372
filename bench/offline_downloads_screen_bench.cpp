// The downloads page ("/offline-downloads") of the program's own root, signed in to the loopback
// panel (the shot tool's session), under Xvfb with Mesa at 1280 x 800, with 200 items of the
// account (saved, paused, failed): first idle, then while one movie downloads from the loopback
// media server as fast as the connection takes it (the live progress changes per chunk, the
// rows on the change tick). The window is asked for a frame after every frame, so the intervals
// between swaps are the frame times the page allows.
//
//   offline_downloads_screen_bench [BYTES]
//
// Target: p95 of the interval between swaps <= 16.7 ms while downloading (the idle page beside).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "frame/session/auth_providers.h"
#include "frame_walk.h"
#include "offline/offline_download_providers.h"
#include "program_window.h"
#include "quick_bench_app.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using data::OfflineContentType;
using data::OfflineDownloadStatus;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kItems = 200;
constexpr std::int64_t kMovie = 900001;  // the media server's download body

// The page's 200 items: saved and failed ones and a few paused (within the queue's limit of
// active downloads), none of them waiting in the queue.
bool seed(support::state::ProviderContainer& c) {
  const auto account = frame::accountIdOf(c.read(frame::authProvider));
  if (!account) return false;
  auto dao = c.read(offline::offlineDownloadDaoProvider);
  for (int i = 0; i < kItems; ++i) {
    const bool episode = i % 4 == 3;
    const auto job = support::blockingWait(dao->enqueue(
        *account, "mp4", 1000 + i,
        episode ? OfflineContentType::seriesEpisode : OfflineContentType::vod, std::nullopt,
        episode ? "Serial · S01E0" + std::to_string(i % 9 + 1) : "Film " + std::to_string(i)));
    if (i % 3 == 0) {
      support::blockingWait(dao->markCompleted(*account, "00", std::to_string(job.id) + ".mp4",
                                               1048576LL * (i + 1), job.id,
                                               "vod/" + std::to_string(job.id) + ".mp4"));
    } else if (i < 9) {
      support::blockingWait(
          dao->markPaused(job.id, "", {.bytesDownloaded = 1024LL * i, .bytesTotal = 4096LL * i}));
    } else {
      support::blockingWait(dao->markFailed(job.id, "Serverul nu răspunde."));
    }
  }
  c.notifier(offline::offlineDownloadsTickProvider).update([](int t) { return t + 1; });
  return true;
}

// The intervals between swaps over `ms`, a frame asked for after every frame.
std::vector<double> record(
    QQuickWindow& window, bench::FrameClock& clock, int ms,
    const std::function<bool()>& done = [] { return false; }) {
  clock.record(true);
  const auto before = clock.intervals().size();
  window.requestUpdate();
  bench::waitFor(done, ms);
  clock.record(false);
  const auto all = clock.intervals();
  return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  const std::int64_t size = argc > 1 ? std::atoll(argv[1]) : 1024LL * 1024 * 1024;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bench::QuickBenchApp app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));

  QTemporaryDir mediaDir;
  test_panel::MediaLibrary library(mediaDir.filePath("media").toStdString());
  test_panel::MediaServer server(library);
  server.downloadBodies().set(kMovie, test_panel::DownloadBody{.size = size});

  std::unique_ptr<bench::FrameClock> clock;  // outlives the window
  bench::ProgramWindow program("offline_downloads_screen_bench");
  program.session().addOverride(offline::offlineConnectionProbeProvider.overrideWithValue(
      offline::OfflineConnectionProbe([] { return offline::OfflineConnection::ethernet; })));
  if (!program.start()) return 1;
  auto& c = program.session().container();
  if (!seed(c)) {
    std::printf("offline_downloads_screen_bench: FAILED: not signed in\n");
    return 1;
  }
  // The movie comes from the media server; everything else stays on the panel.
  auto service = c.read(offline::offlineDownloadServiceProvider);
  const auto signedIn = offline::playbackUrlsForSession(c);
  service->playbackUrlsForAccount = [&](std::int64_t) {
    return std::optional(
        data::PlaybackUrls(server.url(""), signedIn->username(), signedIn->password()));
  };
  if (!program.go("/offline-downloads", kWidth, kHeight)) return 1;
  QQuickWindow& window = program.window();
  clock = std::make_unique<bench::FrameClock>(window);
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                   [&window] { window.requestUpdate(); });
  bench::spin(2000);
  std::printf("offline_downloads_screen_bench: %d x %d, %d items, a %lld MB download (load %s)\n",
              kWidth, kHeight, kItems, static_cast<long long>(size / 1024 / 1024),
              bench::loadAverage().c_str());
  const auto idle = record(window, *clock, 3000);

  data::VodStream movie;
  movie.streamId = kMovie;
  movie.name = "Descărcare rapidă";
  movie.containerExtension = "mp4";
  const auto started = std::chrono::steady_clock::now();
  support::blockingWait(offline::enqueueOfflineMovie(c, movie));
  int liveChanges = 0;
  auto counting = c.listen(offline::offlineDownloadLiveProgressProvider,
                           [&](const auto&, const auto&) { ++liveChanges; });
  // Each rise of the tick reads the list, the statistics, the index and the settings again.
  int ticks = 0;
  auto ticking =
      c.listen(offline::offlineDownloadsTickProvider, [&](const auto&, const auto&) { ++ticks; });
  const int writesBefore = service->counters().progressWrites;
  const auto downloading = record(window, *clock, 180000, [&] { return !service->isWorking(); });
  const double seconds = bench::msSince(started) / 1000.0;
  const auto job =
      support::blockingWait(c.read(offline::offlineDownloadDaoProvider)
                                ->findByContentKey(*frame::accountIdOf(c.read(frame::authProvider)),
                                                   kMovie, OfflineContentType::vod));
  if (!job || job->status != OfflineDownloadStatus::completed) {
    std::printf("offline_downloads_screen_bench: FAILED: the download did not complete\n");
    return 1;
  }
  std::printf(" download %.1f s (%.0f MB/s), %d live progress changes\n", seconds,
              static_cast<double>(size) / 1048576.0 / seconds, liveChanges);
  std::printf(" %d progress writes, %d change ticks (each reads the tables again)\n",
              service->counters().progressWrites - writesBefore, ticks);
  bench::print("idle page", bench::figuresOf(idle));
  bench::print("page while downloading", bench::figuresOf(downloading));
  const double p95 = bench::figuresOf(downloading).p95;
  std::printf(" p95 while downloading %.2f ms (target <= %.1f ms): %s\n", p95,
              bench::kFrameBudgetMs, p95 <= bench::kFrameBudgetMs ? "ok" : "MISSED");
  counting.close();
  ticking.close();
  return 0;
}

// Downloads a generated 1 GiB body from the loopback media server twice: with a bare
// `curl -s -o FILE` and then through the offline download service (work file, SHA-256 of the
// whole file, progress and database writes), and prints both rates, their ratio, the service's
// database writes and the longest stall of the UI event loop while it ran.
//
//   offline_download_bench [BYTES]
//
// Targets on the reference machine: the service at 0.9 x curl's rate or better, no UI-loop stall
// above 50 ms.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "bench_basics.h"
#include "data/local/database_helper.h"
#include "offline/offline_download_dao.h"
#include "offline/offline_download_service.h"
#include "panel/http_client_factory.h"
#include "panel/user_agent_service.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/download_bodies.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

using namespace tarvio;

namespace {

constexpr std::int64_t kContentId = 1;

double megabytesPerSecond(std::int64_t bytes, double ms) {
  return ms > 0 ? static_cast<double>(bytes) / (1024.0 * 1024.0) / (ms / 1000.0) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const std::int64_t size = argc > 1 ? std::atoll(argv[1]) : 1024LL * 1024 * 1024;
  QTemporaryDir dir;
  test_panel::MediaLibrary library(dir.filePath("media").toStdString());
  test_panel::MediaServer server(library);
  server.downloadBodies().set(kContentId, test_panel::DownloadBody{.size = size});
  const std::string address = server.url("/movie/bench/bench/1.mp4");

  // The bare client.
  const QString curlFile = dir.filePath("curl.bin");
  const auto curlStart = std::chrono::steady_clock::now();
  const int curl =
      QProcess::execute("curl", {"-s", "-o", curlFile, QString::fromStdString(address)});
  const double curlMs = bench::msSince(curlStart);
  if (curl != 0 || QFileInfo(curlFile).size() != size) {
    std::fprintf(stderr, "offline_download_bench: curl failed (%d)\n", curl);
    return 1;
  }
  QFile::remove(curlFile);

  // The service, with the UI loop watched by a 5 ms timer.
  data::DatabaseHelper helper(dir.filePath("db"));
  auto db = support::blockingWait(helper.database());
  db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, 'bench', '')",
              server.url(""));
  const std::int64_t account = db->lastInsertRowId();
  panel::UserAgentService userAgents;
  panel::HttpClientFactory factory(userAgents);
  offline::OfflineDownloadDao dao(helper, support::Clock::system(), dir.filePath("documents"));
  offline::OfflineDownloadService service(dao, factory,
                                          [] { return offline::OfflineConnection::ethernet; });
  service.playbackUrlsForAccount = [&](std::int64_t) {
    return std::optional<data::PlaybackUrls>(data::PlaybackUrls(server.url(""), "bench", "bench"));
  };
  int changes = 0;
  service.onChanged = [&] { ++changes; };

  QElapsedTimer sinceTick;
  qint64 longestStall = 0;
  QTimer watch;
  watch.setTimerType(Qt::PreciseTimer);
  QObject::connect(&watch, &QTimer::timeout,
                   [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
  const auto serviceStart = std::chrono::steady_clock::now();
  sinceTick.start();
  watch.start(5);
  const auto item = support::blockingWait(service.enqueueMovie(
      account,
      data::VodStream{.name = "Bench", .streamId = kContentId, .containerExtension = "mp4"}));
  support::blockingWait(service.idle());
  const double serviceMs = bench::msSince(serviceStart);
  watch.stop();
  const auto done = support::blockingWait(dao.findById(item.id));
  if (!done || done->status != data::OfflineDownloadStatus::completed ||
      done->bytesDownloaded != size) {
    std::fprintf(stderr, "offline_download_bench: the download did not complete: %s\n",
                 done && done->errorMessage ? done->errorMessage->c_str() : "?");
    return 1;
  }

  const double curlRate = megabytesPerSecond(size, curlMs);
  const double serviceRate = megabytesPerSecond(size, serviceMs);
  std::printf("offline_download_bench: %lld bytes on loopback\n", static_cast<long long>(size));
  std::printf("  curl -s -o        %8.1f MB/s  (%.0f ms)\n", curlRate, curlMs);
  std::printf("  download service  %8.1f MB/s  (%.0f ms, SHA-256 of the whole file)\n", serviceRate,
              serviceMs);
  std::printf("  ratio             %8.2f x   (target >= 0.90)\n",
              curlRate > 0 ? serviceRate / curlRate : 0.0);
  std::printf("  database writes   %8d progress + 3 state (queue, start, completion)\n",
              service.counters().progressWrites);
  std::printf("  change ticks      %8d\n", changes);
  std::printf("  longest UI stall  %8lld ms  (target <= 50, 5 ms timer)\n",
              static_cast<long long>(longestStall));
  std::printf("  load average      %s\n", bench::loadAverage().c_str());
  return 0;
}

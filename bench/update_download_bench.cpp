// The installer download as the update dialog runs it: a 200 MB installer from the loopback https
// update server, streamed to the update folder, then its SHA-256 on a worker thread; beside curl
// and sha256sum on the same file in the same run. Meanwhile a 16 ms timer on the UI loop records
// its gaps, which tell whether the loop stayed free.
// Targets: our MB/s at least 70 % of curl + sha256sum's; the UI loop's gaps p95 ≤ 16.7 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "bench_basics.h"
#include "data/local/database_helper.h"
#include "data/records/app_update_manifest.h"
#include "settings/app_update_repository.h"
#include "settings/file_digest.h"
#include "support/coro/blocking_wait.h"
#include "tls_identity.h"
#include "update_server.h"

namespace {

using tarvio::bench::loadAverage;
using tarvio::bench::msSince;

// Decimal megabytes: the size divided by 1e6 is exactly 200, the figure the rates and the printed
// title are built on.
constexpr std::int64_t kSize = 200LL * 1000 * 1000;
constexpr int kRounds = 2;

// The size in MB over the time in seconds: 500 ms gives 200 / 0.5 = 400 MB/s. The time must not be
// zero.
double megabytesPerSecond(double ms) { return static_cast<double>(kSize) / 1e6 / (ms / 1000.0); }

struct Gaps {
  std::vector<double> ms;
  // Sorts a copy, so the gaps keep their order, and cuts p * size down to an index: 10 gaps at p
  // 0.5 give index 5, the sixth smallest. The min keeps p = 1 on the last element, and no gaps at
  // all give 0.
  double percentile(double p) const {
    if (ms.empty()) return 0;
    auto sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
  }
  double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  tarvio::test_panel::TlsIdentity tls;
  tls.trustInThisProcess();
  tarvio::test_panel::UpdateServer server(tls);
  server.start();
  // The digest serves twice: as the manifest's expected SHA-256 and as the text that sha256sum's
  // output must begin with.
  const std::string digest = server.addPackage("big.exe", kSize);

  QTemporaryDir dir;
  tarvio::data::DatabaseHelper database(dir.filePath("db"));
  auto options = tarvio::settings::AppUpdateRepositoryOptions{};
  options.operatorSettings.updateDownloadHost = server.baseUrl();
  options.updateFolder = dir.filePath("updates");
  tarvio::settings::AppUpdateRepository repository(database, options);
  tarvio::data::AppUpdateManifest manifest;
  manifest.version = "300.9.0+1";
  manifest.exe = server.urlOf("big.exe");
  manifest.sha256 = digest;

  // curl runs as a process of its own, which this process's trust settings do not reach, so it
  // gets the certificate as a file. The inner block closes that file, and so flushes it, before
  // curl reads it.
  const QString certificate = dir.filePath("update_ca.crt");
  {
    QFile file(certificate);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(QByteArray::fromStdString(tls.pem()));
  }
  const QString curlTarget = dir.filePath("curl.exe");
  // With -f an HTTP error makes curl exit non-zero, and && then skips the digest. The one arg()
  // call with three strings fills all the places in a single pass, so a percent sign in a path or
  // address is not taken for a placeholder.
  const QString curlCommand =
      QStringLiteral("curl -sf --cacert '%1' -o '%2' '%3' && sha256sum '%2'")
          .arg(certificate, curlTarget, QString::fromStdString(manifest.exe));

  double oursBest = 1e18;
  double curlBest = 1e18;
  double digestBest = 1e18;
  Gaps gaps;
  for (int round = 0; round < kRounds; ++round) {
    // Ours, with the UI loop's timer running.
    QTimer tick;
    tick.setInterval(16);
    // Set just before the timer starts, so the first gap runs from here to the first tick.
    auto last = std::chrono::steady_clock::now();
    std::vector<double> roundGaps;
    // A loop held up for 100 ms shows as one gap of at least 100 ms. The lambda refers to locals
    // of this round, so the timer must be stopped before they go.
    QObject::connect(&tick, &QTimer::timeout, [&] {
      roundGaps.push_back(msSince(last));
      last = std::chrono::steady_clock::now();
    });
    tick.start();
    const auto start = std::chrono::steady_clock::now();
    try {
      tarvio::support::blockingWait(repository.downloadWindowsInstaller(manifest));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "download failed: %s\n", e.what());
      return 1;
    }
    oursBest = std::min(oursBest, msSince(start));
    tick.stop();
    const auto digestStart = std::chrono::steady_clock::now();
    // Hashes the finished installer once more just to time it. This falls outside our own time,
    // and the timer is already stopped, so it adds no gaps.
    tarvio::support::blockingWait(
        tarvio::settings::sha256OfFileOnWorker(repository.installerPath()));
    digestBest = std::min(digestBest, msSince(digestStart));
    // Gaps of all rounds are pooled, while the times keep only the best round.
    gaps.ms.insert(gaps.ms.end(), roundGaps.begin(), roundGaps.end());

    // curl + sha256sum on the same file.
    const auto curlStart = std::chrono::steady_clock::now();
    QProcess curl;
    curl.start(QStringLiteral("sh"), {QStringLiteral("-c"), curlCommand});
    // -1 waits without a time limit.
    curl.waitForFinished(-1);
    const double curlMs = msSince(curlStart);
    // sha256sum prints the digest first and the file name after it, hence the comparison of the
    // start only.
    if (curl.exitCode() != 0 ||
        !curl.readAllStandardOutput().startsWith(QByteArray::fromStdString(digest))) {
      std::fprintf(stderr, "curl + sha256sum failed\n");
      return 1;
    }
    curlBest = std::min(curlBest, curlMs);
    QFile::remove(curlTarget);
  }

  std::printf("update_download_bench: %lld MB installer over loopback https, best of %d\n",
              static_cast<long long>(kSize / 1000000), kRounds);
  std::printf("  ours (download + worker SHA-256): %.0f ms, %.1f MB/s\n", oursBest,
              megabytesPerSecond(oursBest));
  // The best digest may come from another round than the best download, so the two need not
  // subtract exactly.
  std::printf("    of which the digest alone:      %.0f ms\n", digestBest);
  std::printf("  curl + sha256sum:                 %.0f ms, %.1f MB/s\n", curlBest,
              megabytesPerSecond(curlBest));
  std::printf("  ratio: %.0f %% of curl + sha256sum (target >= 70 %%)\n",
              100.0 * megabytesPerSecond(oursBest) / megabytesPerSecond(curlBest));
  std::printf(
      "  UI loop gaps (16 ms timer): p50 %.1f ms, p95 %.1f ms (target <= 16.7), max %.1f ms, %zu "
      "ticks\n",
      gaps.percentile(0.5), gaps.percentile(0.95), gaps.max(), gaps.ms.size());
  std::printf("  load average: %s\n", loadAverage().c_str());
  server.stop();
  return 0;
}

// The update dialog while it downloads a 200 MB installer from the loopback https update server
// (progress bar, busy button, the digest on a worker thread), beside the same dialog idle in the
// same run, under Xvfb with Mesa. The window is asked for a frame after every frame, so the gaps
// between swaps are the frame times the dialog allows.
// Target: frame times p95 <= 16.7 ms while downloading (and the idle dialog's beside it).
#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "data/app_version.h"
#include "data/local/database_helper.h"
#include "host/font_rules.h"
#include "settings/app_update_providers.h"
#include "settings/app_update_repository.h"
#include "settings/installer_launcher.h"
#include "settings/tv_ota_update_dialog.h"
#include "settings/tv_ota_update_dialog_view_model.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "tls_identity.h"
#include "under_xvfb.h"
#include "update_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarvio::bench::msSince;
using tarvio::bench::percentile;

// Decimal megabytes, matching the division by 1e6 in the speed printed at the end.
constexpr std::int64_t kSize = 200LL * 1000 * 1000;
constexpr double kTargetMs = 16.7;

constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Rectangle {
  AppPaletteScope.themeId: "dark_premium"
  width: 1280; height: 800
  color: TvTheme.palette.backgroundDark
}
)";

// A benchmark starts nothing.
class NoLauncher : public tarvio::settings::InstallerLauncher {
 public:
  // Left empty so that the hand-off after the download launches no process.
  void start(const QString&, const QStringList&) override {}
};

// The gaps between the window's swaps while it is asked for a frame after every frame.
class FrameTimes {
 public:
  explicit FrameTimes(QQuickWindow& window) : m_window(window) {
    // With a threaded render loop frameSwapped comes from the render thread. Naming the window as
    // context queues the lambda to the window's own thread, so the gaps are touched by one thread
    // only, and a blocked UI loop shows up as a longer gap.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] {
      const auto now = Clock::now();
      if (m_last)
        m_gaps.push_back(std::chrono::duration<double, std::milli>(now - *m_last).count());
      m_last = now;
      // Each swap asks for the next frame, which keeps the chain going even when nothing in the
      // scene changes.
      m_window.requestUpdate();
    });
  }
  template <class Done>
  std::vector<double> recordUntil(Done done, int limitMs) {
    m_gaps.clear();
    // With no previous swap, the first frame only sets the starting point; otherwise the time
    // between two recordings would count as one huge gap.
    m_last.reset();
    m_window.requestUpdate();
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before any event runs, so one that already holds records nothing.
    // Running into the limit returns the same way as finishing, and the caller has to tell the two
    // apart.
    while (!done() && timer.elapsed() < limitMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Returns a copy, so the idle figures survive the clear at the next recording.
    return m_gaps;
  }

 private:
  QQuickWindow& m_window;
  std::optional<Clock::time_point> m_last;
  std::vector<double> m_gaps;
};

void print(const char* what, const std::vector<double>& gaps) {
  std::printf(
      "%-34s frames %5zu  p50 %6.2f ms  p95 %6.2f ms  max %7.2f ms  (target p95 <= %.1f ms)\n",
      what, gaps.size(), percentile(gaps, 0.5), percentile(gaps, 0.95), percentile(gaps, 1.0),
      kTargetMs);
}

}  // namespace

int main(int argc, char** argv) {
  if (tarvio::bench::needsXvfb()) return tarvio::bench::runUnderXvfb(argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The graphics API has to be chosen before the first window is created.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  // Done after the application object, whose constructor takes the locale from the environment on
  // Unix; this brings back the decimal point in printed numbers.
  std::setlocale(LC_NUMERIC, "C");

  tarvio::test_panel::TlsIdentity tls;
  tls.trustInThisProcess();
  tarvio::test_panel::UpdateServer server(tls);
  server.start();
  tarvio::data::AppUpdateManifest manifest;
  manifest.version = "300.9.0+1";
  manifest.exe = server.urlOf("big.exe");
  // The server's return value for the package becomes the digest in the manifest, so the two
  // belong to the same 200 MB file.
  manifest.sha256 = server.addPackage("big.exe", kSize);

  QTemporaryDir dir;
  auto database = std::make_shared<tarvio::data::DatabaseHelper>(dir.filePath("db"));
  tarvio::settings::AppUpdateRepositoryOptions options;
  options.operatorSettings.updateDownloadHost = server.baseUrl();
  options.updateFolder = dir.filePath("updates");
  options.launcher = std::make_shared<NoLauncher>();
  // The override makes the dialog's providers use this repository, with its loopback host,
  // temporary folder and idle launcher.
  auto container = std::make_unique<tarvio::support::state::ProviderContainer>(
      std::vector{tarvio::settings::appUpdateRepositoryProvider.overrideWithValue(
          std::make_shared<tarvio::settings::AppUpdateRepository>(*database, options))});

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData(kScene, QUrl(QStringLiteral("qrc:/bench/update_dialog.qml")));
  std::unique_ptr<QObject> scene(component.create());
  auto* root = qobject_cast<QQuickItem*>(scene.get());
  // The cast yields null both for a failed creation and for a root that is no item, so one check
  // covers both.
  if (!root) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  QQuickWindow window;
  window.resize(1280, 800);
  root->setParentItem(window.contentItem());
  window.show();
  FrameTimes frames(window);
  // These frames are thrown away, so the cost of the window's first ones stays out of the figures.
  frames.recordUntil([] { return false; }, 500);

  tarvio::settings::UpdateCheckResult result{
      .currentVersion = std::string(tarvio::data::kAppVersion), .manifest = manifest};
  QPointer<tarvio::settings::TvOtaUpdateDialogViewModel> dialog;
  auto showing = tarvio::settings::showTvOtaUpdateDialog(&window, root, *container, result,
                                                         manifest, "Linux", &dialog);
  // No events are processed between the call and this check, so the pointer must be filled in by
  // the time the call returns.
  if (!dialog) {
    std::fprintf(stderr, "the update dialog did not open\n");
    return 1;
  }
  std::printf("update dialog over a %lld MB download, load %s\n",
              static_cast<long long>(kSize / 1000 / 1000), tarvio::bench::loadAverage().c_str());
  frames.recordUntil([] { return false; }, 500);  // its opening
  const auto idle = frames.recordUntil([] { return false; }, 3000);

  const auto& notifier = container->notifier(tarvio::settings::appUpdateProvider);
  const auto started = Clock::now();
  dialog->download();
  // Recording stops when the state leaves downloading, whether by success or error, or after 180
  // seconds. The flag must already be set when download() returns, or the loop would end at once.
  const auto downloading =
      frames.recordUntil([&] { return !notifier.state().isDownloading; }, 180000);
  const double seconds = msSince(started) / 1000.0;
  const auto& state = notifier.state();
  // A flag still set means the limit was reached; no error text exists then, hence the fallback
  // wording.
  if (state.isDownloading || state.error) {
    std::fprintf(stderr, "the download did not finish: %s\n",
                 state.error.value_or("time-out").c_str());
    return 1;
  }
  print("idle dialog", idle);
  print("dialog while downloading", downloading);
  std::printf("download %.1f s (%.0f MB/s)\n", seconds, static_cast<double>(kSize) / 1e6 / seconds);

  // The installer hand-off checks the digest once more; then the dialog closes.
  frames.recordUntil([] { return false; }, 3000);
  dialog->close();
  // Waits for the dialog's task to end before the container it was given is destroyed.
  tarvio::support::blockingWait(std::move(showing));
  container.reset();
  server.stop();
  // Only the downloading run decides the exit code; the idle figures are printed for comparison.
  return percentile(downloading, 0.95) <= kTargetMs ? 0 : 1;
}

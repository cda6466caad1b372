// The start-up run over the loopback panel at catalogue size (200 live categories of 100
// channels: 20,000), 10 runs each (`--runs N` for more) with a fresh container and a new
// database open. Printed: the median and worst time from the run's start to the catalogue being
// ready (the content gate open and, on a warm start, the restored category's channels
// published):
//   warm  (account, live catalogue and the first 40 channels' guide cached; the restored
//         category and its now/next published)          target <= 300 ms median, <= 600 ms worst
//   warm with every panel answer delayed 5 s              the same (the warm path never waits)
//   cold  (account only; the categories published)       target <= 2 s
// and "__all_channels__" (20,000 channels) published cold (<= 1.5 s) and cached (<= 300 ms),
// with the panel requests of each action.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "catalogue/live_repository.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_bootstrap.h"
#include "frame/startup/startup_providers.h"
#include "frame_bench_support.h"
#include "host/font_rules.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"

namespace {

using namespace std::chrono_literals;
using namespace tarvio;
using support::blockingWait;
using support::state::ProviderContainer;
using tarvio::bench::actions;
using tarvio::bench::Install;
using tarvio::bench::loadAverage;
using tarvio::bench::printActions;
using tarvio::bench::spin;
using tarvio::bench::waitFor;

int kRuns = 10;

struct Figures {
  double median = 0;
  double worst = 0;
};

Figures figures(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.back()};
}

// From the run's start to the gate open with `ready` holding.
// Runs that never reached catalogue ready: the benchmark fails when there is one.
int g_failedRuns = 0;

double timedRun(ProviderContainer& c, const std::function<bool(ProviderContainer&)>& ready) {
  QElapsedTimer timer;
  timer.start();
  double at = -1;
  auto gate = c.listen(frame::contentCacheReadyProvider, [&](const auto&, bool open) {
    if (open && at < 0) at = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  });
  auto running = frame::StartupBootstrap::run(c);
  if (!waitFor([&] { return at >= 0; }, 70000)) {
    std::printf("  FAILED: a run whose content gate never opened (70 s)\n");
    ++g_failedRuns;
  } else if (!waitFor([&] { return ready(c); }, 10000)) {
    // The catalogue may be published after the gate opened: the later of the two counts.
    std::printf("  FAILED: a run without its catalogue 10 s after the gate opened\n");
    ++g_failedRuns;
  }
  const double readyAt = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  blockingWait(std::move(running));
  return std::max(at, readyAt);
}

Figures startups(Install& install, const std::function<bool(ProviderContainer&)>& ready,
                 test_panel::TestPanel& panel, const char* what) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    panel.clearRequests();
    times.push_back(timedRun(install.container(), ready));
    spin(50);
  }
  printActions(what, actions(panel));
  return figures(times);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--runs") kRuns = std::max(1, std::atoi(argv[i + 1]));
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  QLoggingCategory::setFilterRules("*.debug=false\n*.info=false\n*.warning=false");

  // The panel's guide is made around the real now, so that its programmes are on air.
  test_panel::TestPanel panel(
      test_panel::CatalogueSize{.liveCategories = 200, .channelsPerCategory = 100},
      QDateTime::currentSecsSinceEpoch());
  const auto credentials = bench::startWithBenchAccount(panel);
  std::printf("startup_bench: %d runs each, load %s\n", kRuns, loadAverage().c_str());

  // Signed in once; the warm install also holds the live catalogue and a remembered category.
  Install cold, warm;
  std::string remembered;
  for (Install* install : {&cold, &warm}) {
    auto& c = install->container();
    if (!bench::signIn(c, credentials)) return 1;
    if (install == &warm) {
      auto repository = c.read(frame::liveRepositoryProvider);
      const auto categories = blockingWait(repository->getCategories(false));
      for (const auto& category : categories) {
        if (category.isVirtual) continue;
        remembered = category.categoryId;
        auto streams = blockingWait(repository->getStreamsForCategory(category.categoryId));
        // The guide of the first 40 channels is cached too.
        streams.resize(std::min<std::size_t>(streams.size(), 40));
        blockingWait(c.notifier(frame::channelEpgProvider).loadForStreams(streams));
        break;
      }
      blockingWait(c.notifier(frame::appPreferencesProvider).loaded());
      blockingWait(c.notifier(frame::appPreferencesProvider).setLastLiveBrowse(remembered, {}));
    }
    spin(300);
  }

  const auto restored = [&](ProviderContainer& c) {
    const auto streams = c.read(frame::liveStreamsProvider);
    if (streams.selectedCategoryId != remembered || streams.streams.empty()) return false;
    return !c.read(frame::channelEpgProvider).nowByStream.empty();
  };
  const auto listed = [](ProviderContainer& c) {
    return !c.read(frame::liveCategoriesProvider).categories.empty();
  };

  const auto w = startups(warm, restored, panel, "warm");
  std::printf(
      "warm start to catalogue ready: median %.1f ms, worst %.1f ms (target <= 300 / 600)\n",
      w.median, w.worst);
  panel.setFault("/player_api.php", test_panel::PanelFault::delayed(5s));
  const auto d = startups(warm, restored, panel, "warm, panel 5 s late");
  std::printf(
      "warm start, every panel answer 5 s late: median %.1f ms, worst %.1f ms (target <= 300 / "
      "600)\n",
      d.median, d.worst);
  panel.clearFaults();
  spin(5500);  // the late answers land before the next figures
  // Every cold run on an install of its own that holds only the signed-in account.
  std::vector<std::unique_ptr<Install>> colds;
  std::vector<double> coldTimes;
  for (int i = 0; i < kRuns; ++i) {
    colds.push_back(std::make_unique<Install>());
    blockingWait(colds.back()
                     ->container()
                     .notifier(frame::authProvider)
                     .loginFromResolvedCredentials(credentials));
    spin(200);
    panel.clearRequests();
    coldTimes.push_back(timedRun(colds.back()->container(), listed));
    spin(50);
  }
  printActions("cold, one run", actions(panel));
  const auto k = figures(coldTimes);
  std::printf("cold start to catalogue ready: median %.1f ms, worst %.1f ms (target <= 2000)\n",
              k.median, k.worst);

  // All channels: cold from the panel, then from the cache the first load stored.
  for (const bool cached : {false, true}) {
    auto& c = cold.container();
    blockingWait(c.notifier(frame::authProvider).bootstrap());
    spin(300);
    panel.clearRequests();
    data::LiveCategory all;
    all.categoryId = catalogue::LiveRepository::kAllChannelsId;
    all.categoryName = "All";
    all.isVirtual = true;
    QElapsedTimer timer;
    timer.start();
    auto selecting = c.notifier(frame::liveStreamsProvider).selectCategory(all);
    blockingWait(std::move(selecting));
    const double took = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const auto count = c.read(frame::liveStreamsProvider).streams.size();
    std::printf("\"__all_channels__\" %s: %zu channels published in %.1f ms (target <= %s)\n",
                cached ? "cached" : "cold", count, took, cached ? "300 ms" : "1.5 s");
    printActions(cached ? "all channels, cached" : "all channels, cold", actions(panel));
  }

  spin(6000);  // background refreshes and probes end before the containers
  cold.kept.clear();
  warm.kept.clear();
  colds.clear();
  if (g_failedRuns > 0) {
    std::printf("startup_bench: FAILED: %d run(s) never reached catalogue ready\n", g_failedRuns);
    return 1;
  }
  return 0;
}

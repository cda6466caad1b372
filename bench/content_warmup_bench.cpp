// The content warm-up's fast half at catalogue size: 20,000 channels, 50,000 movies and 10,000
// series stored by an earlier run. Each run opens the database anew, restores the session and
// times StartupContentWarmup::warm() to the content gate; printed: median and worst, the panel
// requests of the fast half, and the longest stretch the UI loop spent without turning. Then the
// restore's scan for the first live category with cached channels over 500 categories, only the
// last of which holds any. Targets: <= 1 s to the gate, no stretch over 100 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include "data/local/live_cache_dao.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_browse_restore.h"
#include "frame/startup/startup_content_warmup.h"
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
using tarvio::bench::startWithBenchAccount;

constexpr int kRuns = 5;
constexpr double kGateTargetMs = 1000;
constexpr double kStretchTargetMs = 100;

// The longest gap between two turns of the UI loop while it lives.
class StretchMeter {
 public:
  StretchMeter() {
    m_clock.start();
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      const double now = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
      m_longest = std::max(m_longest, now - m_last);
      m_last = now;
      ++m_turns;
    });
    m_timer.start();
  }
  double longestMs() {
    const double now = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
    return std::max(m_longest, now - m_last);
  }

 private:
  QElapsedTimer m_clock;
  QTimer m_timer;
  double m_last = 0;
  double m_longest = 0;
  int m_turns = 0;

 public:
  int turns() const { return m_turns; }
};

// Starts the panel with the bench account and signs in to it; says so when that fails.
bool signIn(ProviderContainer& c, test_panel::TestPanel& panel) {
  return bench::signIn(c, startWithBenchAccount(panel));
}

int fastHalf() {
  test_panel::TestPanel panel(test_panel::CatalogueSize{.liveCategories = 200,
                                                        .channelsPerCategory = 100,
                                                        .vodCategories = 100,
                                                        .moviesPerCategory = 500,
                                                        .seriesCategories = 50,
                                                        .seriesPerCategory = 200,
                                                        .seasonsPerSeries = 1,
                                                        .episodesPerSeason = 1,
                                                        .epgEntriesPerChannel = 2});
  Install install;
  {
    auto& c = install.container();
    if (!signIn(c, panel)) return 1;
    blockingWait(c.read(frame::liveRepositoryProvider)->refreshAllCategoryCounts());
    blockingWait(c.read(frame::vodRepositoryProvider)->refreshAllCategoryCounts());
    blockingWait(c.read(frame::seriesRepositoryProvider)->refreshAllCategoryCounts());
    blockingWait(c.notifier(frame::liveCategoriesProvider).load());
    blockingWait(c.notifier(frame::vodCategoriesProvider).load());
    blockingWait(c.notifier(frame::seriesCategoriesProvider).load());
    spin(500);
  }

  std::vector<double> gates;
  double longest = 0;
  int turns = 0;
  std::map<std::string, int> asked;
  int skipped = 0;
  int gateless = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The run before ends first, and its background half with it.
    install.kept.clear();
    spin(200);
    auto& c = install.container();
    blockingWait(c.notifier(frame::authProvider).bootstrap());
    if (c.read(frame::authProvider).status != frame::AuthStatus::authenticated) {
      ++skipped;  // the session was not restored: no warm-up to time
      continue;
    }
    blockingWait(c.notifier(frame::appPreferencesProvider).loaded());
    spin(200);
    panel.clearRequests();
    StretchMeter stretch;
    QElapsedTimer timer;
    timer.start();
    blockingWait(frame::StartupContentWarmup::warm(c));
    gates.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    longest = std::max(longest, stretch.longestMs());
    turns += stretch.turns();
    if (!c.read(frame::contentCacheReadyProvider)) {
      std::printf("  FAILED: a run without the gate\n");
      ++gateless;
    }
    for (const auto& [action, n] : actions(panel)) asked[action] += n;
    spin(300);
  }
  if (skipped > 0) std::printf("  (%d runs without a restored session left out)\n", skipped);
  if (gates.empty()) {
    std::printf("content_warmup_bench: FAILED: no run restored its session\n");
    return 1;
  }
  std::sort(gates.begin(), gates.end());
  std::printf(
      "fast half to the content gate (20,000 channels, 50,000 movies, 10,000 series): median "
      "%.1f ms, worst %.1f ms (target <= %.0f ms)\n",
      gates[gates.size() / 2], gates.back(), kGateTargetMs);
  std::printf("  longest UI-loop stretch: %.1f ms (target <= %.0f ms), %d turns of the loop\n",
              longest, kStretchTargetMs, turns);
  printActions("fast half, all runs", asked);
  if (gateless > 0) {
    std::printf("content_warmup_bench: FAILED: %d run(s) never opened the content gate\n",
                gateless);
    return 1;
  }
  return 0;
}

int restoreScan() {
  test_panel::TestPanel panel(
      test_panel::CatalogueSize{.liveCategories = 500, .channelsPerCategory = 2});
  Install install;
  auto& c = install.container();
  if (!signIn(c, panel)) return 1;
  // The panel's categories as the list shows them, without asking the panel for any channel.
  auto repository = c.read(frame::liveRepositoryProvider);
  std::vector<data::LiveCategory> categories;
  for (const auto& category : panel.catalogue().liveCategories()) {
    categories.push_back({.categoryId = category.id, .categoryName = category.name});
  }
  const auto last = panel.catalogue().liveCategories().back();
  auto lastStreams = blockingWait(repository->getStreamsForCategory(last.id));
  // Fetching one category stores them all: empty the others' stored lists again, and number the
  // last one's channels from 1 as a category list is (not as the whole catalogue numbers them).
  data::LiveCacheDao cache(*c.read(frame::databaseHelperProvider));
  const auto account = c.read(frame::authProvider).session->account.id;
  for (const auto& category : categories) {
    if (category.categoryId != last.id) {
      blockingWait(cache.saveStreams(account, category.categoryId, {}));
    }
  }
  for (std::size_t i = 0; i < lastStreams.size(); ++i) {
    lastStreams[i].num = static_cast<std::int64_t>(i + 1);
  }
  blockingWait(cache.saveStreams(account, last.id, lastStreams));
  spin(300);

  std::vector<double> times;
  double longest = 0;
  bool found = true;
  for (int run = 0; run < kRuns; ++run) {
    StretchMeter stretch;
    QElapsedTimer timer;
    timer.start();
    const auto first = blockingWait(
        frame::StartupBrowseRestore::firstLiveCategoryWithItems(repository, categories));
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    longest = std::max(longest, stretch.longestMs());
    found = found && first && first->categoryId == last.id;
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "restore scan over %zu categories, only the last cached: median %.1f ms, worst %.1f ms%s\n",
      categories.size(), times[times.size() / 2], times.back(),
      found ? "" : " (the wrong category)");
  std::printf("  longest UI-loop stretch: %.1f ms (target <= %.0f ms)\n", longest,
              kStretchTargetMs);
  if (!found) {
    std::printf("content_warmup_bench: FAILED: the restore scan chose the wrong category\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  QLoggingCategory::setFilterRules(
      "*.debug=false\n*.info=false\n*.warning=false\nStartupWarmup.info=true");
  std::printf("content_warmup_bench: %d runs each, load %s\n", kRuns, loadAverage().c_str());
  if (const int failed = fastHalf()) return failed;
  const int failed = restoreScan();
  std::printf("load after: %s\n", loadAverage().c_str());
  return failed;
}

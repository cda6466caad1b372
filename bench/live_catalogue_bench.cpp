// The live catalogue providers at catalogue size: the loopback panel with 200 categories of 100
// channels (20,000), a fresh container and database open each run. "__all_channels__" selected
// on the live list: cold (the account only, nothing cached) and cached (the same database, a new
// container), from selectCategory until the whole list is published. Median and worst of the
// runs, with the panel requests per action. Targets: cold <= 1.5 s, cached <= 300 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_repository.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "host/font_rules.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"

namespace {

using namespace tarvio;
using support::blockingWait;
using support::state::ProviderContainer;

// Times the selection of the all-channels category through the real providers, with two Run
// objects in each round. Both use the round's folder and keyring: the first finds them empty and
// fills them, the second opens them with a new container, so what it gains comes from stored data.
// The process-wide group service is cleared before each Run, as it would otherwise carry results
// from one to the next. The sign-in comes first and stays out of both the clock and the request
// counts.
constexpr int kRuns = 5;
// Has to match the panel built in main, 200 categories × 100 channels; allChannels checks its
// result against it.
constexpr std::size_t kChannels = 20'000;

// Both api times are set to 60 s and the other profiles keep their defaults, so a request slowed
// by a busy machine is measured, not cut short.
panel::HttpClientProfiles patientProfiles() {
  using namespace std::chrono_literals;
  panel::HttpClientProfiles p;
  p.api = {60s, 60s};
  return p;
}

using tarvio::bench::loadAverage;

struct Figures {
  std::vector<double> ms;
  std::map<std::string, int> asked;  // requests per action, summed over the runs

  // Sorts a copy, leaving the runs in measured order. Five values give index 5 / 2 = 2, the third
  // smallest; an even count would give the upper of the middle two. At least one value must be
  // there, for `worst` as well.
  double median() const {
    auto v = ms;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  double worst() const { return *std::max_element(ms.begin(), ms.end()); }
};

// One start of the program in small: its own database object and container over a folder and
// keyring that the caller keeps. signIn has to succeed before allChannels is called.
class Run {
 public:
  Run(const QString& folder, test_panel::TestPanel& panel,
      std::shared_ptr<support::secure_store::InMemorySecureStore> keyring)
      : m_database(std::make_shared<data::DatabaseHelper>(folder)), m_panel(panel) {
    m_container = std::make_unique<ProviderContainer>(std::vector<support::state::ProviderOverride>{
        frame::databaseHelperProvider.overrideWithValue(m_database),
        frame::secureStoreProvider.overrideWithValue(keyring),
        frame::catalogueClientProfilesProvider.overrideWithValue(patientProfiles())});
    m_container->read(frame::liveCategoriesProvider);
    m_container->read(frame::liveStreamsProvider);
  }
  // The container goes first, while the database is still held here, and pending events are then
  // handled before the next Run opens the same folder.
  ~Run() {
    m_container.reset();
    QCoreApplication::processEvents();
  }

  bool signIn() {
    frame::LoginCredentials login{m_panel.baseUrl(), "bench", "bench", std::nullopt, {}};
    return blockingWait(
        m_container->notifier(frame::authProvider).loginFromResolvedCredentials(login));
  }

  // Milliseconds from the selection until the whole list is published.
  double allChannels() {
    // The category is built by hand, as its id is the repository's marker for all channels and not
    // one of the panel's 200.
    const data::LiveCategory all{.categoryId = catalogue::LiveRepository::kAllChannelsId,
                                 .categoryName = "All"};
    QElapsedTimer timer;
    timer.start();
    blockingWait(m_container->notifier(frame::liveStreamsProvider).selectCategory(all));
    // Taken from nanoseconds to keep fractions of a millisecond, and before the list is read, so
    // the check below costs no measured time.
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const auto shown = m_container->read(frame::liveStreamsProvider).streams.size();
    // Up to 200 channels may be absent without a message: 19,800 pass, 19,799 are reported. The
    // time counts either way.
    if (shown + 200 < kChannels) std::fprintf(stderr, "only %zu channels shown\n", shown);
    return ms;
  }

 private:
  std::shared_ptr<data::DatabaseHelper> m_database;
  test_panel::TestPanel& m_panel;
  std::unique_ptr<ProviderContainer> m_container;
};

// Adds to what earlier runs left, so an action asked once a run ends at 5. The panel's log must be
// cleared before the measured step, or the sign-in's requests would count too.
void countAsks(const test_panel::TestPanel& panel, Figures& figures) {
  for (const auto& r : panel.requests("/player_api.php")) {
    ++figures.asked[r.queryValue("action").value_or("(login)")];
  }
}

// Only the median decides between ok and OVER; the worst run is shown for comparison.
void print(const char* name, const Figures& f, double target) {
  std::printf("%-28s median %8.1f ms  worst %8.1f ms  (target <= %.0f ms) %s\n", name, f.median(),
              f.worst(), target, f.median() <= target ? "ok" : "OVER");
  std::printf("%-28s requests over %d runs:", "", kRuns);
  for (const auto& [action, n] : f.asked) std::printf(" %s=%d", action.c_str(), n);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // A platform already chosen in the environment is kept. It has to be set before the application
  // object, which loads the platform plugin.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  // Leaves only critical messages, so that writing logs does not add to the measured times.
  QLoggingCategory::setFilterRules("*.debug=false\n*.info=false\n*.warning=false");
  // Films and series are kept to one entry each, so the live channels make up nearly all of the
  // catalogue.
  test_panel::TestPanel panel({.liveCategories = 200,
                               .channelsPerCategory = 100,
                               .vodCategories = 1,
                               .moviesPerCategory = 1,
                               .seriesCategories = 1,
                               .seriesPerCategory = 1});
  panel.addAccount({.username = "bench", .password = "bench"});
  panel.start();
  std::printf("load average before: %s\n", loadAverage().c_str());

  Figures cold;
  Figures cached;
  for (int i = 0; i < kRuns; ++i) {
    // A new folder each round makes its first run cold; it is removed at the end of the round,
    // after both Runs have closed.
    QTemporaryDir dir;
    auto keyring = std::make_shared<support::secure_store::InMemorySecureStore>();
    catalogue::LiveChannelGroupService::instance().clear();
    {
      // The inner scope ends this Run, and with it its container, before the cached one opens the
      // folder.
      Run run(dir.path(), panel, keyring);
      if (!run.signIn()) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
      }
      panel.clearRequests();
      cold.ms.push_back(run.allChannels());
      countAsks(panel, cold);
    }
    catalogue::LiveChannelGroupService::instance().clear();
    {
      // Same folder and keyring as the cold run, but a new database object and container, so
      // nothing held in those carries over.
      Run run(dir.path(), panel, keyring);
      if (!run.signIn()) return 1;
      panel.clearRequests();
      cached.ms.push_back(run.allChannels());
      countAsks(panel, cached);
    }
  }
  print("__all_channels__ cold", cold, 1500);
  print("__all_channels__ cached", cached, 300);
  std::printf("load average after: %s\n", loadAverage().c_str());
  return 0;
}

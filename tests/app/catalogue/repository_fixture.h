#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "catalogue/live_channel_group_service.h"
#include "data/local/database_helper.h"
#include "panel/http_client_factory.h"
#include "panel/performance_marks.h"
#include "panel/xtream_credentials.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/database.h"
#include "support/time/clock.h"
#include "test_panel.h"

namespace tarvio::catalogue::test {

inline constexpr const char* kUser = "ana";
// Holds every character that changes a query when it is not encoded; never in a log line.
inline constexpr const char* kPassword = "Pa&s=w+rd/5ecr3t#x";

// The timings the repositories report, by name, in order.
class RecordingMarks : public panel::PerformanceMarks {
 public:
  void start(const std::string& name) override { m_started[name] = true; }
  std::optional<std::int64_t> end(const std::string& name) override {
    if (!m_started.erase(name)) return std::nullopt;
    ended.push_back(name);
    return 0;
  }
  std::vector<std::string> ended;

 private:
  std::map<std::string, bool> m_started;
};

// A real database in a temporary folder with one account, the loopback panel knowing it, a
// clock that stands still and a channel-family index of the test's own.
class RepositoryTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStart = 1'700'000'000'000;

  explicit RepositoryTest(test_panel::CatalogueSize size = {}) : panel(size) {}

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    panel.addAccount({.username = kUser, .password = kPassword});
    panel.start();
    const auto connection = db();
    connection->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                        panel.baseUrl(), std::string(kUser));
    account = connection->lastInsertRowId();
  }

  std::shared_ptr<support::sqlite::Database> db() { return run(database.database()); }

  panel::XtreamCredentials credentials() const { return {panel.baseUrl(), kUser, kPassword}; }

  static panel::HttpClientProfiles quickProfiles() {
    using namespace std::chrono_literals;
    panel::HttpClientProfiles p;
    p.api = {1500ms, 1500ms};
    p.playbackResolver = {1500ms, 1500ms};
    p.largeDownload = {1500ms, 1500ms};
    return p;
  }

  template <class T>
  static T run(QCoro::Task<T>&& task) {
    return support::blockingWait(std::move(task));
  }

  // Requests of one player API action so far; with a category, only those naming it.
  int sent(const std::string& action, std::optional<std::string> category = std::nullopt,
           bool withoutCategory = false) const {
    int n = 0;
    for (const auto& r : panel.requests("/player_api.php")) {
      if (r.queryValue("action") != action) continue;
      const auto id = r.queryValue("category_id");
      if (category && id != category) continue;
      if (withoutCategory && id) continue;
      ++n;
    }
    return n;
  }

  // Lets the event loop run until the panel has seen `count` requests (at most two seconds).
  // Until the panel has seen `count` requests; false after 20 s. A request started but not yet
  // sent (a loaded machine may take seconds) must not be overtaken by the one after it.
  [[nodiscard]] bool waitForRequests(std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (panel.requests().size() < count && std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return panel.requests().size() >= count;
  }

  // The ids one search gives, in order: (sort by name, query, category or none) → ids.
  using SearchIds = std::function<std::vector<std::int64_t>(bool, const std::string&,
                                                            const std::optional<std::string>&)>;
  // Every query of the table over the whole catalogue and over `category`, in both list orders:
  // the repository's search answers what the cache's own does.
  static void expectSameSearches(const std::string& when, const std::vector<std::string>& queries,
                                 const std::string& category, const SearchIds& viaRepository,
                                 const SearchIds& viaCache) {
    for (const bool byName : {false, true}) {
      for (const auto& query : queries) {
        for (const auto& in :
             {std::optional<std::string>{}, std::optional<std::string>{category}}) {
          EXPECT_EQ(viaRepository(byName, query, in), viaCache(byName, query, in))
              << when << " / " << query << " / " << byName << " / " << in.value_or("-");
        }
      }
    }
  }

  std::int64_t intValue(const std::string& sql) {
    return std::get<std::int64_t>(*db()->queryValue(sql));
  }

  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  support::ManualClock clock{kStart};
  test_panel::TestPanel panel;
  std::shared_ptr<LiveChannelGroupService> sharedGroups =
      std::make_shared<LiveChannelGroupService>();
  LiveChannelGroupService& groups = *sharedGroups;
  RecordingMarks marks;
  std::int64_t account = 0;
};

}  // namespace tarvio::catalogue::test

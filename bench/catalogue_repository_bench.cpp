// The three catalogue repositories at catalogue size on the loopback panel: 20,000 channels in
// 200 categories, 100,000 movies in 500, 20,000 series in 200. Medians of 5 runs of: a cold
// load (categories and the first list of each kind on an empty cache) beside the bare path
// (client fetch, cache save, page read) in the same run; a warm load with new repositories on
// the filled cache; all channels from 200 stored lists; movie search through the in-memory
// index beside the cache's own search; the live cold load and its bare path also as medians of
// 31, as a few milliseconds vary much on a loaded machine. Each bare path makes its own client,
// as each repository does. Targets: cold within bare + 15 % (movies <= 2.5 s,
// series <= 0.8 s, live <= 0.3 s); warm <= 50 ms a kind, all channels <= 200 ms; a search
// <= 10 ms, with the same answers as the cache's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "catalogue/catalogue_search_index.h"
#include "catalogue/category_grouping.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "data/local/database_helper.h"
#include "data/local/live_cache_dao.h"
#include "data/local/series_cache_dao.h"
#include "data/local/vod_cache_dao.h"
#include "panel/xtream_api_client.h"
#include "support/coro/blocking_wait.h"
#include "test_panel.h"

namespace {

using namespace tarvio;
using support::blockingWait;

constexpr int kRuns = 5;

// The first whole-catalogue answer of the loopback panel takes seconds to make.
panel::HttpClientProfiles patientProfiles() {
  using namespace std::chrono_literals;
  panel::HttpClientProfiles p;
  p.api = {60s, 60s};
  return p;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double ms(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

using tarvio::bench::loadAverage;

struct Fresh {
  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  std::int64_t account = 0;
  explicit Fresh(const std::string& url) {
    auto db = blockingWait(database.database());
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, 'bench', '')",
                url);
    account = db->lastInsertRowId();
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules("*.debug=false\n*.info=false\n*.warning=false");
  // An optional divisor of the item counts per category, for a quicker run: "4" loads a quarter.
  const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  test_panel::TestPanel panel({.liveCategories = 200,
                               .channelsPerCategory = 100 / divisor,
                               .vodCategories = 500,
                               .moviesPerCategory = 200 / divisor,
                               .seriesCategories = 200,
                               .seriesPerCategory = 100 / divisor,
                               .seasonsPerSeries = 1,
                               .episodesPerSeason = 1,
                               .epgEntriesPerChannel = 1});
  panel.addAccount({.username = "bench", .password = "bench"});
  panel.start();
  const panel::XtreamCredentials c{panel.baseUrl(), "bench", "bench"};
  const data::PlaybackUrls urls(c.serverUrl, c.username, c.password);
  std::printf("channels %d, movies %d, series %d; load average before: %s\n", 200 * (100 / divisor),
              500 * (200 / divisor), 200 * (100 / divisor), loadAverage().c_str());

  // The live load is a few milliseconds: beside the medians of 5 it is also measured many times
  // over, so that a loaded machine does not decide the comparison.
  constexpr int kLiveRuns = 31;
  const auto bareLive = [&](Fresh& f) {
    panel::XtreamApiClient client(nullptr, patientProfiles());
    data::LiveCacheDao live(f.database);
    blockingWait(live.saveCategories(f.account, blockingWait(client.getLiveCategories(c))));
    blockingWait(live.saveStreams(f.account, "1", blockingWait(client.getLiveStreams(c, "1"))));
    blockingWait(live.getStreams(f.account, "1"));
  };
  const auto repositoryLive = [&](Fresh& f,
                                  std::shared_ptr<catalogue::LiveChannelGroupService> groups) {
    catalogue::LiveRepository repo(f.account, c, urls, false, f.database, std::move(groups),
                                   nullptr, patientProfiles(), support::Clock::system());
    blockingWait(repo.getCategories());
    blockingWait(repo.getStreamsForCategory("1", std::string("Live 1")));
  };

  std::map<std::string, std::vector<double>> t;
  bool searchEqual = true;
  std::size_t indexBytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    {  // bare paths; each makes its own client, as each repository does
      Fresh f(c.serverUrl);
      data::VodCacheDao vod(f.database);
      data::SeriesCacheDao series(f.database);
      t["bare live"].push_back(ms([&] { bareLive(f); }));
      t["bare movies"].push_back(ms([&] {
        panel::XtreamApiClient client(nullptr, patientProfiles());
        blockingWait(vod.saveCategories(f.account, blockingWait(client.getVodCategories(c))));
        blockingWait(vod.saveStreamCounts(
            f.account, catalogue::groupByCategory(blockingWait(client.getVodStreams(c)))));
        blockingWait(vod.getAllStreams(f.account, 200, 0, data::VodOrder::byAdded));
      }));
      t["bare series"].push_back(ms([&] {
        panel::XtreamApiClient client(nullptr, patientProfiles());
        blockingWait(series.saveCategories(f.account, blockingWait(client.getSeriesCategories(c))));
        blockingWait(series.saveSeriesCounts(
            f.account, catalogue::groupByCategory(blockingWait(client.getSeries(c)))));
        blockingWait(series.getAllSeries(f.account, 200, data::SeriesOrder::byLastModified));
      }));
    }
    Fresh f(c.serverUrl);
    const auto groups = std::make_shared<catalogue::LiveChannelGroupService>();
    const auto liveLoad = [&] { repositoryLive(f, groups); };
    const auto vodLoad = [&] {
      catalogue::VodRepository repo(f.account, c, urls, false, f.database, patientProfiles());
      blockingWait(repo.getCategories());
      blockingWait(repo.getMoviesPage(catalogue::VodRepository::kAllId, std::nullopt));
    };
    const auto seriesLoad = [&] {
      catalogue::SeriesRepository repo(f.account, c, false, f.database, patientProfiles());
      blockingWait(repo.getCategories());
      blockingWait(
          repo.getSeriesForCategory(catalogue::SeriesRepository::kAllId, std::nullopt, false, 200));
    };
    t["cold live"].push_back(ms(liveLoad));
    t["cold movies"].push_back(ms(vodLoad));
    t["cold series"].push_back(ms(seriesLoad));
    panel.clearRequests();
    t["warm live"].push_back(ms(liveLoad));
    t["warm movies"].push_back(ms(vodLoad));
    t["warm series"].push_back(ms(seriesLoad));
    if (!panel.requests().empty())
      std::printf("warm load sent %zu requests\n", panel.requests().size());

    // All channels from 200 stored category lists.
    {
      data::LiveCacheDao live(f.database);
      panel::XtreamApiClient client(nullptr, patientProfiles());
      const auto all = blockingWait(client.getLiveStreams(c));
      for (const auto& [id, list] : catalogue::groupByCategory(all)) {
        auto renumbered = list;
        for (std::size_t i = 0; i < renumbered.size(); ++i)
          renumbered[i].num = static_cast<std::int64_t>(i + 1);
        blockingWait(live.saveStreams(f.account, id, renumbered));
      }
      catalogue::LiveRepository repo(f.account, c, urls, false, f.database, groups, nullptr,
                                     patientProfiles(), support::Clock::system());
      std::size_t count = 0;
      t["all channels"].push_back(ms([&] {
        count = blockingWait(repo.getStreamsForCategory(catalogue::LiveRepository::kAllChannelsId))
                    .size();
      }));
      if (run == 0) std::printf("all channels: %zu rows\n", count);
    }

    // Search.
    catalogue::VodRepository repo(f.account, c, urls, false, f.database, patientProfiles());
    data::VodCacheDao vod(f.database);
    catalogue::CatalogueSearchIndex::instance().dropAccount(f.account);
    t["index build"].push_back(ms([&] { blockingWait(repo.searchMovies("x")); }));
    t["whole-table read"].push_back(ms([&] {
      blockingWait(vod.getAllStreams(f.account, std::nullopt, 0, data::VodOrder::byAdded));
    }));
    indexBytes = catalogue::CatalogueSearchIndex::instance().textBytes();
    for (const char* query : {"m", "vie", "Movies 7", "nothing at all"}) {
      std::vector<data::VodStream> viaIndex;
      std::vector<data::VodStream> viaCache;
      t[std::string("search index '") + query + "'"].push_back(
          ms([&] { viaIndex = blockingWait(repo.searchMovies(query)); }));
      t[std::string("search cache '") + query + "'"].push_back(ms([&] {
        viaCache = blockingWait(
            vod.searchStreams(f.account, query, std::nullopt, data::VodOrder::byAdded));
      }));
      searchEqual = searchEqual && viaIndex == viaCache;
    }
  }
  for (int run = 0; run < kLiveRuns; ++run) {
    Fresh bare(c.serverUrl);
    t["bare live, 31 runs"].push_back(ms([&] { bareLive(bare); }));
    Fresh cold(c.serverUrl);
    const auto groups = std::make_shared<catalogue::LiveChannelGroupService>();
    t["cold live, 31 runs"].push_back(ms([&] { repositoryLive(cold, groups); }));
  }
  for (const auto& [name, values] : t)
    std::printf("%-28s median %9.2f ms\n", name.c_str(), median(values));
  std::printf("search answers equal: %s\n", searchEqual ? "yes" : "NO");
  std::printf("index text held: %.1f MB\n", static_cast<double>(indexBytes) / 1e6);
  std::printf("load average after: %s\n", loadAverage().c_str());
  return searchEqual ? 0 : 1;
}

// The movie cache at catalogue size: saving 100,000 movies in 500 categories, reading one
// category page back, and searching all rows as a user types. Targets on the development
// machine: a save under 1 s, a page under 5 ms, a search under 50 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "data/local/database_helper.h"
#include "data/local/vod_cache_dao.h"
#include "support/coro/blocking_wait.h"

namespace {

using tarvio::data::CategoryItemLists;
using tarvio::data::DatabaseHelper;
using tarvio::data::VodCacheDao;
using tarvio::data::VodOrder;
using tarvio::data::VodStream;
using tarvio::support::blockingWait;

constexpr int kMovies = 100'000;
constexpr int kCategories = 500;

// Names like a Romanian panel's: words from a small list, every fifth with diacritics.
CategoryItemLists<VodStream> catalogue() {
  static const char* const kWords[] = {"Noapte",    "Drum",    "Ștefan", "Lumea",  "Casa",
                                       "Vânătorul", "Ultimul", "Țara",   "Iubire", "Secret",
                                       "Orașul",    "Sânge",   "Marea",  "Umbra",  "Focul"};
  constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
  CategoryItemLists<VodStream> lists(kCategories);
  for (int c = 0; c < kCategories; ++c) lists[c].first = std::to_string(c + 1);
  for (int i = 0; i < kMovies; ++i) {
    const int c = i % kCategories;
    std::string name = std::string(kWords[i % kWordCount]) + " " + kWords[(i / 7) % kWordCount] +
                       " " + std::to_string(1950 + i % 75);
    if (i % 5 != 0) name = "The " + std::to_string(i) + " " + name;
    lists[c].second.push_back(VodStream{
        .num = i + 1,
        .name = std::move(name),
        .streamId = i + 1,
        .streamIcon = "http://img.example/posters/" + std::to_string(i + 1) + ".jpg",
        .rating = "7.1",
        .rating5based = 3.55,
        .tmdb = std::to_string(100000 + i),
        .added = 1'600'000'000 + i,
        .categoryId = lists[c].first,
        .containerExtension = "mkv",
        .categoryName = "Categoria " + lists[c].first,
    });
  }
  return lists;
}

struct Cache {
  QTemporaryDir dir;
  DatabaseHelper helper{dir.path()};
  VodCacheDao dao{helper};
  std::int64_t account = 0;
  CategoryItemLists<VodStream> lists = catalogue();

  Cache() {
    auto db = blockingWait(helper.database());
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                "http://panel.example", "bench");
    account = db->lastInsertRowId();
    blockingWait(dao.saveStreamCounts(account, lists));
  }
};

Cache& cache() {
  static Cache c;
  return c;
}

void BM_SaveAllMoviesIntoEmptyCache(benchmark::State& state) {
  const auto lists = catalogue();
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<QTemporaryDir>();
    auto helper = std::make_unique<DatabaseHelper>(dir->path());
    auto db = blockingWait(helper->database());
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES ('s', 'u', '')");
    const auto account = db->lastInsertRowId();
    VodCacheDao dao(*helper);
    state.ResumeTiming();
    blockingWait(dao.saveStreamCounts(account, lists));
  }
  state.counters["movies"] = kMovies;
}
BENCHMARK(BM_SaveAllMoviesIntoEmptyCache)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaceAllMovies(benchmark::State& state) {
  auto& c = cache();
  for (auto _ : state) blockingWait(c.dao.saveStreamCounts(c.account, c.lists));
}
BENCHMARK(BM_ReplaceAllMovies)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CategoryPage(benchmark::State& state) {
  auto& c = cache();
  const auto order = state.range(0) == 0 ? VodOrder::byName : VodOrder::byAdded;
  for (auto _ : state) {
    auto page = blockingWait(c.dao.getStreams(c.account, "250", 60, 120, order));
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_CategoryPage)->Arg(0)->Arg(1)->ArgNames({"byAdded"})->Unit(benchmark::kMillisecond);

void BM_AllMoviesPage(benchmark::State& state) {
  auto& c = cache();
  for (auto _ : state) {
    auto page = blockingWait(c.dao.getAllStreams(c.account, 60, 50'000, VodOrder::byName));
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_AllMoviesPage)->Unit(benchmark::kMillisecond);

// Queries as typed: one that matches at once (stops at 80), one with diacritics folded, and one
// that matches nothing, which walks every row.
void BM_Search(benchmark::State& state) {
  static const char* const kQueries[] = {"the", "stefan", "orasul sange 19", "zzqx"};
  auto& c = cache();
  const char* query = kQueries[state.range(0)];
  std::size_t found = 0;
  for (auto _ : state) {
    auto matches = blockingWait(c.dao.searchStreams(c.account, query, {}, VodOrder::byName));
    found = matches.size();
    benchmark::DoNotOptimize(matches);
  }
  state.SetLabel(std::string("\"") + query + "\" " + std::to_string(found) + " found");
}
BENCHMARK(BM_Search)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules("*.info=false");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

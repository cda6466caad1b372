// The movie cache at catalogue size: saving 100,000 movies in 500 categories, reading one
// category page back, and searching all rows as a user types. Targets on the development
// machine: a save under 1 s, a page under 5 ms, a search under 50 ms. Both saves are also shown
// against a bare insert of the same rows (same columns, no keys or indexes, one transaction):
// each save should stay within 1.5 times the bare insert.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "data/local/vod_cache_dao.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/database.h"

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

// A new database with one account. Made and dropped while the timing is paused: closing a
// database checkpoints its journal, which is no part of a save.
struct FreshDatabase {
  QTemporaryDir dir;
  DatabaseHelper helper{dir.path()};
  std::shared_ptr<tarvio::support::sqlite::Database> db = blockingWait(helper.database());
  std::int64_t account = 0;

  FreshDatabase() {
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES ('s', 'u', '')");
    account = db->lastInsertRowId();
  }
};

// Times save(database, lists) of the whole catalogue, each time on a fresh database that
// prepare(database) set up first, untimed.
template <class Prepare, class Save>
void saveOnFreshDatabases(benchmark::State& state, Prepare&& prepare, Save&& save) {
  const auto lists = catalogue();
  std::unique_ptr<FreshDatabase> fresh;
  for (auto _ : state) {
    state.PauseTiming();
    fresh.reset();
    fresh = std::make_unique<FreshDatabase>();
    prepare(*fresh);
    state.ResumeTiming();
    save(*fresh, lists);
  }
  state.counters["movies"] = kMovies;
}

void BM_SaveAllMoviesIntoEmptyCache(benchmark::State& state) {
  const auto nothing = [](FreshDatabase&) {};
  saveOnFreshDatabases(state, nothing, [](FreshDatabase& fresh, const auto& lists) {
    VodCacheDao dao(fresh.helper);
    blockingWait(dao.saveStreamCounts(fresh.account, lists));
  });
}
BENCHMARK(BM_SaveAllMoviesIntoEmptyCache)->Unit(benchmark::kMillisecond)->Iterations(5);

// The rows through the C interface, text bound without copies, in stream id order, into a
// table whose columns are those of the cache in the same order; then `afterRows`; all in one
// transaction.
void insertBare(FreshDatabase& fresh, const CategoryItemLists<VodStream>& lists,
                benchmark::State& state, const std::string& table,
                const std::vector<std::string>& afterRows = {}) {
  std::vector<std::pair<const std::string*, const VodStream*>> rows;
  for (const auto& [categoryId, movies] : lists) {
    for (const auto& m : movies) rows.emplace_back(&categoryId, &m);
  }
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.second->streamId < b.second->streamId; });
  sqlite3* handle = fresh.db->handle();
  sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  const std::string sql =
      "INSERT INTO " + table + " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  sqlite3_prepare_v2(handle, sql.c_str(), -1, &insert, nullptr);
  const auto text = [&](int i, const std::string& value) {
    sqlite3_bind_text64(insert, i, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
  };
  for (const auto& [categoryId, movie] : rows) {
    const VodStream& m = *movie;
    sqlite3_reset(insert);
    sqlite3_bind_int64(insert, 1, fresh.account);
    text(2, *categoryId);
    sqlite3_bind_int64(insert, 3, m.streamId);
    sqlite3_bind_int64(insert, 4, m.num);
    text(5, m.name);
    text(6, m.streamIcon);
    text(7, m.rating);
    sqlite3_bind_double(insert, 8, m.rating5based);
    text(9, m.tmdb);
    text(10, m.trailer);
    sqlite3_bind_int64(insert, 11, m.added);
    sqlite3_bind_int64(insert, 12, m.isAdult ? 1 : 0);
    text(13, m.containerExtension);
    text(14, m.directSource);
    if (m.categoryName) {
      text(15, *m.categoryName);
    } else {
      sqlite3_bind_null(insert, 15);
    }
    if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
  }
  sqlite3_finalize(insert);
  for (const auto& statement : afterRows) {
    if (sqlite3_exec(handle, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      state.SkipWithError("statement failed");
  }
  if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    state.SkipWithError("commit failed");
}

// The reference of the targets: a table of the cache's columns without keys, indexes or
// constraints, on a database opened as the cache's is.
void BM_BareInsertSameRows(benchmark::State& state) {
  const auto createBare = [](FreshDatabase& fresh) {
    fresh.db->exec(
        "CREATE TABLE bare_vod_items (account_id INTEGER, category_id TEXT, stream_id INTEGER, "
        "num INTEGER, name TEXT, stream_icon TEXT, rating TEXT, rating_5based REAL, tmdb TEXT, "
        "trailer TEXT, added INTEGER, is_adult INTEGER, container_extension TEXT, "
        "direct_source TEXT, category_name TEXT)");
  };
  saveOnFreshDatabases(state, createBare, [&](FreshDatabase& fresh, const auto& lists) {
    insertBare(fresh, lists, state, "bare_vod_items");
  });
}
BENCHMARK(BM_BareInsertSameRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// For comparison, what this schema costs at the least: the same hand-written insert into the
// cache's own table (its key, foreign key and constraints) with its three indexes built once
// after the rows, in the same transaction.
void BM_BareInsertIntoTheCacheTable(benchmark::State& state) {
  std::vector<std::string> indexes;
  const auto dropIndexes = [&](FreshDatabase& fresh) {
    indexes.clear();
    for (const auto& row : fresh.db->query("SELECT name, sql FROM sqlite_master WHERE type = "
                                           "'index' AND tbl_name = 'cache_vod_items' AND sql "
                                           "IS NOT NULL")) {
      indexes.push_back(std::get<std::string>(row["sql"]));
      fresh.db->exec("DROP INDEX " + std::get<std::string>(row["name"]));
    }
  };
  saveOnFreshDatabases(state, dropIndexes, [&](FreshDatabase& fresh, const auto& lists) {
    insertBare(fresh, lists, state, "cache_vod_items", indexes);
  });
}
BENCHMARK(BM_BareInsertIntoTheCacheTable)->Unit(benchmark::kMillisecond)->Iterations(5);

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

// The console table, then each save as a multiple of the bare insert of the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) m_ms[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto bare = m_ms.find("BM_BareInsertSameRows/iterations:5");
    if (bare == m_ms.end() || bare->second <= 0) return;
    for (const char* name :
         {"BM_SaveAllMoviesIntoEmptyCache/iterations:5", "BM_ReplaceAllMovies/iterations:5",
          "BM_BareInsertIntoTheCacheTable/iterations:5"}) {
      const auto save = m_ms.find(name);
      if (save == m_ms.end()) continue;
      std::printf("%-46s %8.0f ms = %.2f x bare insert (%.0f ms)\n", name, save->second,
                  save->second / bare->second, bare->second);
    }
  }

 private:
  std::map<std::string, double> m_ms;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules("*.info=false");
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}

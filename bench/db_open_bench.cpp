// What a cold start pays once: creating tarvio.db, or upgrading a first-release file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "data/local/schema_ladder.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/database.h"

namespace {

using tarvio::data::DatabaseHelper;

// Every iteration works in a new temporary folder, so no database file is left over from the one
// before; the folder and the helper are made with the clock paused.
void BM_FreshCreate(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    DatabaseHelper helper(dir.path());
    state.ResumeTiming();
    benchmark::DoNotOptimize(tarvio::support::blockingWait(helper.database()));
  }
}
BENCHMARK(BM_FreshCreate)->Unit(benchmark::kMillisecond);

void BM_UpgradeFromVersion1(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    {
      // The first release's core tables are what the create path's core routine makes.
      tarvio::support::sqlite::Database db(dir.filePath("tarvio.db").toStdString());
      // DROP TABLE has no IF EXISTS here, so each name in the list below must be a table that
      // onCreate makes.
      tarvio::data::SchemaLadder::onCreate(db);
      for (const char* table :
           {"cache_live_categories", "cache_live_streams", "user_agent_settings"}) {
        db.exec(std::string("DROP TABLE ") + table);
      }
      // SQLite keeps this number in the database file and starts it at 0, so without this line the
      // file would not be marked as version 1.
      db.exec("PRAGMA user_version = 1");
    }
    DatabaseHelper helper(dir.path());
    state.ResumeTiming();
    benchmark::DoNotOptimize(tarvio::support::blockingWait(helper.database()));
  }
}
BENCHMARK(BM_UpgradeFromVersion1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Turns off info messages in every logging category, while warnings still show.
  QLoggingCategory::setFilterRules("*.info=false");
  // Takes the benchmark flags, such as --benchmark_filter, out of argv, so it has to come before
  // the run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

// The backup file's export and import with 5,000 favourites, 2,000 continue-watching rows and
// 500 offline items, each beside a bare prepared insert of the same rows in the same run (the
// target: at most twice the bare time), and the UI loop's longest stall while each runs (both
// run on the UI thread). Prints figures; never fails on them.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "data/local/database_helper.h"
#include "settings/backup_repository.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/transaction.h"

namespace {

using namespace tarvio;
using support::blockingWait;

// The seeding loops use these counts as their bounds and the heading prints them, so a changed
// count shows in the output. The progress formula in seed() divides by a literal 2000 that matches
// kContinue and has to change with it.
constexpr int kFavourites = 5000;
constexpr int kContinue = 2000;
constexpr int kOffline = 500;

// Fills the three tables for one account inside a single transaction, so the rows do not each pay
// for a commit. The loop index serves as content_id, which keeps the rows of a table distinct.
void seed(support::sqlite::Database& db, std::int64_t account) {
  support::sqlite::Transaction transaction(db);
  auto favourite = db.prepare(
      "INSERT INTO favorites (account_id, content_type, content_id, title, icon_url, sort_order) "
      "VALUES (?, 'vod', ?, ?, ?, ?)");
  for (int i = 0; i < kFavourites; ++i) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the reset
    // comes before the binding in each round.
    favourite.reset();
    favourite.bindAll(account, i, "Film " + std::to_string(i),
                      "http://127.0.0.1/p/" + std::to_string(i) + ".jpg", i);
    favourite.run();
  }
  auto watching = db.prepare(
      "INSERT INTO continue_watching (account_id, content_type, content_id, title, position_secs, "
      "progress_pct, updated_at) VALUES (?, 'vod', ?, ?, ?, ?, ?)");
  for (int i = 0; i < kContinue; ++i) {
    watching.reset();
    // Row 500 gets position 5000 and progress 0.25; the last row, 1999, gets 0.9995, so progress
    // stays below 1. Each updated_at is one higher than the row before.
    watching.bindAll(account, i, "Film " + std::to_string(i), i * 10, i / 2000.0,
                     std::int64_t{1766000000000} + i);
    watching.run();
  }
  auto offline = db.prepare(
      "INSERT INTO offline_download_items (account_id, content_type, content_id, title, "
      "requested_at, updated_at) VALUES (?, 'vod', ?, ?, ?, ?)");
  for (int i = 0; i < kOffline; ++i) {
    offline.reset();
    offline.bindAll(account, i, "Film " + std::to_string(i), i, i);
    offline.run();
  }
  transaction.commit();
}

// The same rows as the file holds them, deleted and inserted again by bare prepared statements:
// what a restore cannot beat.
void bareRestore(support::sqlite::Database& db, std::int64_t account) {
  // The rows are read into memory before anything is deleted, because put() writes back exactly
  // these.
  const auto favourites = db.query("SELECT * FROM favorites WHERE account_id = ?", account);
  const auto watching = db.query("SELECT * FROM continue_watching WHERE account_id = ?", account);
  const auto offline =
      db.query("SELECT * FROM offline_download_items WHERE account_id = ?", account);
  support::sqlite::Transaction transaction(db, support::sqlite::TransactionKind::immediate);
  const auto put = [&](const char* table, const std::vector<support::sqlite::Row>& rows) {
    db.execute(std::string("DELETE FROM ") + table + " WHERE account_id = ?", account);
    // The column names come from the first row, so an empty table ends here, after its delete.
    if (rows.empty()) return;
    std::string sql = std::string("INSERT OR REPLACE INTO ") + table + " (";
    std::string marks;
    // Relies on SELECT * giving id as column 0. Columns id, a, b become "a, b" with the marks "?,
    // ?".
    for (std::size_t i = 1; i < rows.front().names().size(); ++i) {  // without "id"
      sql += (i > 1 ? ", " : "") + rows.front().names()[i];
      marks += i > 1 ? ", ?" : "?";
    }
    auto insert = db.prepare(sql + ") VALUES (" + marks + ")");
    for (const auto& row : rows) {
      insert.reset();
      for (std::size_t i = 1; i < row.values().size(); ++i) {
        // SQLite numbers parameters from 1, and column 0 is left out, so column i lands on
        // parameter i without a shift.
        insert.bind(static_cast<int>(i), row.values()[i]);
      }
      insert.run();
    }
  };
  put("favorites", favourites);
  put("continue_watching", watching);
  put("offline_download_items", offline);
  transaction.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Declared before the helper and the database so that it is destroyed after them, and the
  // directory outlives their open files.
  QTemporaryDir dir;
  auto helper = std::make_shared<data::DatabaseHelper>(dir.path());
  auto db = blockingWait(helper->database());
  // The id is fixed at 1 because the seeding, the exports, the imports and the bare runs all name
  // account 1.
  db->exec(
      "INSERT INTO accounts (id, server_url, username, password) VALUES "
      "(1, 'http://127.0.0.1:1', 'bench', 'p')");
  seed(*db, 1);
  settings::BackupRepository repository(helper, dir.filePath(QStringLiteral("documents")));

  std::printf("backup_bench: %d favourites, %d continue-watching, %d offline items (load %s)\n",
              kFavourites, kContinue, kOffline, bench::loadAverage().c_str());
  constexpr int kRuns = 5;
  QString path;
  // Each run overwrites the path, and the imports below read the file it names, so an export has
  // to come first.
  const double exportMs =
      bench::bestOf(kRuns, [&] { path = blockingWait(repository.exportBackup(1)); });
  const double bareReadMs = bench::bestOf(kRuns, [&] {
    for (const char* table : {"favorites", "continue_watching", "offline_download_items"}) {
      db->query(std::string("SELECT * FROM ") + table + " WHERE account_id = ?", 1);
    }
  });
  const double importMs =
      bench::bestOf(kRuns, [&] { blockingWait(repository.importBackup(1, path)); });
  const double bareInsertMs = bench::bestOf(kRuns, [&] { bareRestore(*db, 1); });
  // Stalls are measured in runs of their own, which keeps the zero-interval ticker out of the
  // timings above. This export also sets the path again, so the next import and the printed file
  // size use its file.
  const double exportStall =
      bench::longestStall([&] { path = blockingWait(repository.exportBackup(1)); });
  const double importStall =
      bench::longestStall([&] { blockingWait(repository.importBackup(1, path)); });

  std::printf("  file: %lld bytes\n", static_cast<long long>(QFile(path).size()));
  std::printf("  export: %.1f ms (bare reads of the same rows %.1f ms, %.1fx)\n", exportMs,
              bareReadMs, exportMs / bareReadMs);
  std::printf(
      "  import: %.1f ms (bare prepared insert of the same rows %.1f ms, %.1fx; target <= 2x)\n",
      importMs, bareInsertMs, importMs / bareInsertMs);
  std::printf("  longest UI loop stall: export %.1f ms, import %.1f ms\n", exportStall,
              importStall);
  return 0;
}

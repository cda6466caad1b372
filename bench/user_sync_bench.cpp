// User-data sync with 5,000 favourites and 2,000 continue-watching rows: the push body built from
// the database and a pull applied into it (over the loopback operator panel), each beside a bare
// prepared statement over the same rows in the same run, and the UI loop's longest stall.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "data/config/operator_settings.h"
#include "data/local/database_helper.h"
#include "operator_panel.h"
#include "settings/user_sync_sections.h"
#include "settings/user_sync_service.h"
#include "support/coro/blocking_wait.h"
#include "support/json/writer.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/sqlite/transaction.h"

using namespace tarvio;
using support::blockingWait;

namespace {

constexpr int kFavourites = 5000;
constexpr int kContinueWatching = 2000;
constexpr const char* kAppKey = "bench-app-key";

// Fills both tables for one account in a single transaction, with one prepared statement per table
// that is reset and bound again for each row. The values follow from the row number alone, so
// every run has the same data.
void seed(support::sqlite::Database& db, std::int64_t account) {
  support::sqlite::Transaction transaction(db);
  auto favourite = db.prepare(
      "INSERT INTO favorites (account_id, content_type, content_id, title, icon_url, category_id,"
      " sort_order, created_at) VALUES (?, 'vod', ?, ?, ?, '7', ?, ?)");
  for (int i = 0; i < kFavourites; ++i) {
    favourite.reset();
    favourite.bindAll(account, i, "Film " + std::to_string(i),
                      "http://127.0.0.1/p/" + std::to_string(i) + ".jpg", i,
                      std::int64_t{1'700'000'000'000} + i);
    favourite.run();
  }
  auto progress = db.prepare(
      "INSERT INTO continue_watching (account_id, content_type, content_id, title, duration_secs,"
      " position_secs, progress_pct, updated_at) VALUES (?, 'vod', ?, ?, 5400, ?, ?, ?)");
  for (int i = 0; i < kContinueWatching; ++i) {
    progress.reset();
    // Position and progress are filled independently: row 250 gets position 250 of 5400 seconds,
    // but progress 0.5 from 250 % 100 = 50.
    progress.bindAll(account, i, "Film " + std::to_string(i), i % 5400, (i % 100) / 100.0,
                     std::int64_t{1'700'000'000'000} + i);
    progress.run();
  }
  transaction.commit();
}

// The rows of a section as JSON, read with one prepared statement: the floor of an export.
std::string bareExport(support::sqlite::Database& db, const char* table, std::int64_t account) {
  support::json::Writer w;
  w.beginArray();
  // SQL cannot bind a table name, so it is joined into the text; the callers pass fixed names. The
  // account is bound as usual, and the order by rowid keeps the output the same from run to run.
  auto statement =
      db.prepare(std::string("SELECT * FROM ") + table + " WHERE account_id = ? ORDER BY rowid");
  statement.bind(1, account);
  while (statement.step()) {
    settings::UserSyncSections::writeJson(
        w, settings::SyncedRowWriter::rowFromStored(statement.row()));
  }
  w.endArray();
  return w.take();
}

// Account 1's rows of the table copied to account 2 with one prepared insert.
void bareCopy(support::sqlite::Database& db, const std::string& table,
              const std::vector<std::string>& columns) {
  // The two lists grow in step: for the columns title and icon_url they become "account_id, title,
  // icon_url" and "2, ?, ?". The account is a literal, so the bound parameters begin at the first
  // listed column.
  std::string names = "account_id";
  std::string values = "2";
  for (const auto& column : columns) {
    names += ", " + column;
    values += ", ?";
  }
  // Reading the source rows is part of the copy, so the floor timed in main covers this select as
  // well as the inserts.
  const auto rows = db.query("SELECT * FROM " + table + " WHERE account_id = 1");
  auto insert = db.prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")");
  for (const auto& row : rows) {
    // SQLite refuses new bindings on a statement that has been stepped until it is reset.
    insert.reset();
    int index = 1;
    // Parameter numbers start at 1 and follow the order of the columns, the same order the names
    // were joined in.
    for (const auto& column : columns) insert.bind(index++, row[column]);
    insert.run();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("load average: %s\n", bench::loadAverage().c_str());

  QTemporaryDir dir;
  data::DatabaseHelper helper(dir.path());
  auto db = blockingWait(helper.database());
  // Account 1 holds the seeded rows and is the one pushed; account 2 starts empty and receives the
  // pull.
  db->exec(
      "INSERT INTO accounts (id, server_url, username, password) VALUES "
      "(1, 'http://127.0.0.1', 'a', 'p'), (2, 'http://127.0.0.1', 'b', 'p')");
  seed(*db, 1);

  // The panel and the client's settings below are given the same app key.
  test_panel::OperatorPanel panel(kAppKey, 1);
  panel.start();
  data::OperatorSettings operatorSettings;
  operatorSettings.panelSyncHosts = panel.baseUrls();
  operatorSettings.appKey = kAppKey;
  support::secure_store::InMemorySecureStore store;
  // The service is given this store, so the device token is in place before its first call.
  blockingWait(store.write("qor_device_token", "device-token"));
  settings::UserSyncService service(
      helper, store,
      settings::UserSyncServiceOptions{.config = panel::PanelSyncConfig(operatorSettings)});

  // Push body: both sections of account 1.
  const settings::UserSyncDirtyTracker::Marks marks{{"favorites", 1}, {"continue_watching", 1}};
  // Set inside the timed lambda and so left at the size from the last of the five runs.
  std::size_t bytes = 0;
  const double body =
      bench::bestOf(5, [&] { bytes = blockingWait(service.pushSectionsJson(marks, 1)).size(); });
  // Reads the same two tables of the same account as the push body; the JSON is thrown away, as
  // only the time counts.
  const double bareBody = bench::bestOf(5, [&] {
    bareExport(*db, "favorites", 1);
    bareExport(*db, "continue_watching", 1);
  });
  // A ratio of 1.50 means the service took 30 ms where the bare select took 20 ms.
  std::printf("push body: %.1f ms (%zu bytes); bare prepared select: %.1f ms; ratio %.2f\n", body,
              bytes, bareBody, body / bareBody);

  // Pull: the same rows as another device's sections, applied to account 2.
  panel.seedSection("favorites", 1'800'000'000'000, bareExport(*db, "favorites", 1));
  // The section's stamp is later than all the seeded row times, the highest of which is
  // 1'700'000'004'999.
  panel.seedSection("continue_watching", 1'800'000'000'000,
                    bareExport(*db, "continue_watching", 1));
  double pull = 0;
  // Two figures come from one run: the helper returns the longest stall, and the lambda leaves the
  // whole duration in pull.
  const double pullStall = bench::longestStall([&] {
    const auto start = std::chrono::steady_clock::now();
    const auto result = blockingWait(service.pullAndApply(2));
    pull = bench::msSince(start);
    // Anything but two applied sections prints this line and the run goes on, so the pull figures
    // stand for a full apply only when it is absent.
    if (!result || result->appliedSections.size() != 2) std::printf("pull applied nothing\n");
  });
  // The floor: the same rows with one prepared insert per table in one transaction.
  db->exec(
      "DELETE FROM favorites WHERE account_id = 2; DELETE FROM continue_watching WHERE "
      "account_id = 2");
  // The clock starts after the delete, so the floor begins with an empty account 2 and does not
  // pay for clearing it.
  const auto start = std::chrono::steady_clock::now();
  {
    // The inner block ends the transaction before the clock is read, so the commit is counted too.
    support::sqlite::Transaction transaction(*db);
    bareCopy(*db, "favorites",
             {"content_type", "content_id", "title", "icon_url", "category_id", "sort_order",
              "created_at"});
    bareCopy(*db, "continue_watching",
             {"content_type", "content_id", "title", "duration_secs", "position_secs",
              "progress_pct", "updated_at"});
    transaction.commit();
  }
  // The pull and this floor are single runs, unlike the push figures, which are the best of five,
  // so expect them to vary more.
  const double bareInsert = bench::msSince(start);
  std::printf(
      "pull and apply (loopback answer, parse, replace): %.1f ms; bare prepared insert: %.1f ms; "
      "ratio %.2f; longest UI stall %.1f ms\n",
      pull, bareInsert, pull / bareInsert, pullStall);
  panel.stop();
  return 0;
}

/*
 * Checks that database files of older schema versions are upgraded step by step to the same schema
 * a new file gets, without losing rows. Each test builds an old file in its own folder, alters it
 * or adds rows through a raw connection, releases that connection and then opens the folder with
 * DatabaseHelper, which runs the upgrade. The result is compared with the shape of a freshly
 * created database or probed with SQL. The last test makes a step fail and checks that the file is
 * unchanged and that the same helper can try again.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/data/local/schema_test_util.h"
#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"

using namespace tarvio;
using support::sqlite::Database;

namespace {

// Owns a temporary directory that is removed with it, so it must outlive every database opened
// below it. Each folder name gets its own tarvio.db, because the helper is given a folder and not
// a file.
struct Files {
  QTemporaryDir dir;
  std::string path(const char* folder) {
    QDir(dir.path()).mkpath(folder);
    return QDir(dir.filePath(folder)).filePath("tarvio.db").toStdString();
  }
};

// Blocks until the helper has opened the file and finished any upgrade, or rethrows the error that
// stopped it.
std::shared_ptr<Database> openWithHelper(data::DatabaseHelper& helper) {
  return support::blockingWait(helper.database());
}

// Opening a folder without a database file creates the newest schema directly. The shape is
// returned as plain data, so the helper may go away at the end of the function.
std::vector<support::sqlite::TableShape> freshShape(Files& files) {
  data::DatabaseHelper fresh(QString::fromStdString(files.path("fresh")).section('/', 0, -2));
  return test::normalisedSchema(*openWithHelper(fresh));
}

// The size check comes first because both lists are indexed together. Its ASSERT only leaves this
// function, so the calling test carries on with its next case.
void expectSameSchema(const std::vector<support::sqlite::TableShape>& actual,
                      const std::vector<support::sqlite::TableShape>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].columns, expected[i].columns);
    EXPECT_EQ(actual[i].indexes, expected[i].indexes);
  }
}

// Drops the last path component, for example "/tmp/a/v16/tarvio.db" becomes "/tmp/a/v16".
QString folderOf(const std::string& path) {
  return QString::fromStdString(path).section('/', 0, -2);
}

}  // namespace

TEST(SchemaLadder, EveryOldVersionReachesTheFreshSchema) {
  Files files;
  const auto expected = freshShape(files);
  for (int version : {1, 2, 11, 12, 15, 16, 20, 31, 34, 36, 38, 42, 45, 49}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const auto path = files.path(("v" + std::to_string(version)).c_str());
    // Closed at once, so that the helper is the only one holding the file during the upgrade.
    test::buildFileAtVersion(path, version)->close();
    data::DatabaseHelper helper(folderOf(path));
    auto db = openWithHelper(helper);
    EXPECT_EQ(test::intValue(*db, "PRAGMA user_version"), 50);
    expectSameSchema(test::normalisedSchema(*db), expected);
  }
}

TEST(SchemaLadder, OlderShapesGainTheColumnsTheyLack) {
  Files files;
  const auto expected = freshShape(files);
  // Files whose tables predate columns that the ladder's own routines already hold.
  struct Case {
    // The version the file is built at. The drops then remove columns that the builder had already
    // put into that version.
    int version;
    std::vector<const char*> drops;
  };
  const Case cases[] = {
      {16, {"ALTER TABLE cache_live_streams DROP COLUMN catchup_count"}},
      {14,
       {"ALTER TABLE app_preferences DROP COLUMN overlay_timeout",
        "ALTER TABLE app_preferences DROP COLUMN app_theme",
        "ALTER TABLE app_preferences DROP COLUMN theme_mode",
        "ALTER TABLE tv_experience_settings DROP COLUMN recovery_mode"}},
      {36, {"ALTER TABLE app_update_settings DROP COLUMN snoozed_update_version"}},
      {29, {"ALTER TABLE app_preferences DROP COLUMN adaptive_backend_enabled"}},
      // The offline settings as the tables' first form made them, before the queue limit.
      {42, {"ALTER TABLE offline_download_settings DROP COLUMN max_queue_items"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version));
    const auto path = files.path(("drop" + std::to_string(c.version)).c_str());
    {
      auto old = test::buildFileAtVersion(path, c.version);
      for (const char* sql : c.drops) old->exec(sql);
    }
    data::DatabaseHelper helper(folderOf(path));
    auto db = openWithHelper(helper);
    expectSameSchema(test::normalisedSchema(*db), expected);
  }
  // Opens the file that the loop has already upgraded from version 36 and writes to the column
  // that had been dropped, to show that it is usable and not merely listed.
  data::DatabaseHelper helper(folderOf(files.path("drop36")));
  auto db = openWithHelper(helper);
  db->exec("UPDATE app_update_settings SET snoozed_update_version = '300.3.0' WHERE id = 1");
  EXPECT_EQ(std::get<std::string>(
                *db->queryValue("SELECT snoozed_update_version FROM app_update_settings")),
            "300.3.0");
}

TEST(SchemaLadder, DataFixesOfTheSteps) {
  Files files;
  // The statements in before run on the old file and check runs after the upgrade. It must yield
  // one integer, which is compared with expected.
  struct Case {
    const char* name;
    int version;
    std::vector<const char*> before;
    const char* check;
    std::int64_t expected;
  };
  // Each check folds its whole condition into one number. The favourites case counts rows that
  // match on type, id and sort order together, so 3 means none was lost or mixed up. The version
  // 33 case yields 1 only if the tmdb row is there and is the sole row left. The version 45 case
  // selects a comparison, which SQLite returns as 1 when it is true.
  const Case cases[] = {
      {"favourites survive the radio rebuild",
       15,
       {"INSERT INTO favorites (account_id, content_type, content_id, title, sort_order) VALUES "
        "(1, 'live', 10, 'L', 2), (1, 'vod', 20, 'V', 1), (1, 'series', 30, 'S', 0)"},
       "SELECT COUNT(*) FROM favorites WHERE (content_type, content_id, sort_order) IN "
       "(VALUES ('live', 10, 2), ('vod', 20, 1), ('series', 30, 0))",
       3},
      {"adaptive backend switched back on",
       31,
       {"UPDATE app_preferences SET adaptive_backend_enabled = 0"},
       "SELECT adaptive_backend_enabled FROM app_preferences WHERE id = 1",
       1},
      {"tvmaze and original plots dropped",
       33,
       {"INSERT INTO metadata_cache (account_id, content_type, content_id, language, source, "
        "updated_at) "
        "VALUES (1, 'vod', 1, 'ro', 'tvmaze', 0), (1, 'vod', 2, 'ro', 'original', 0), "
        "(1, 'vod', 3, 'ro', 'tmdb', 0)"},
       "SELECT COUNT(*) FROM metadata_cache WHERE source = 'tmdb' AND content_id = 3 "
       "AND (SELECT COUNT(*) FROM metadata_cache) = 1",
       1},
      {"original plots dropped at 35",
       34,
       {"INSERT INTO metadata_cache (account_id, content_type, content_id, language, source, "
        "updated_at) "
        "VALUES (1, 'vod', 2, 'ro', 'original', 0), (1, 'series', 3, 'en', 'tmdb', 0)"},
       "SELECT COUNT(*) FROM metadata_cache WHERE source <> 'tmdb'",
       0},
      {"quick list preview mode mapped",
       45,
       {"UPDATE app_preferences SET player_quick_list_ok_mode = 'preview_then_fullscreen'"},
       "SELECT player_quick_list_ok_mode = 'direct_fullscreen' FROM app_preferences WHERE id = 1",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = files.path(c.name);
    {
      auto old = test::buildFileAtVersion(path, c.version);
      // The rows added by the cases belong to account 1, so the account has to be there before
      // them.
      old->exec(
          "INSERT INTO accounts (id, server_url, username, password) VALUES (1, 'http://a', 'u', "
          "'')");
      for (const char* sql : c.before) old->exec(sql);
    }
    data::DatabaseHelper helper(folderOf(path));
    auto db = openWithHelper(helper);
    EXPECT_EQ(test::intValue(*db, c.check), c.expected);
  }
}

TEST(SchemaLadder, RadioRebuildKeepsRowsOfATableInAnotherColumnOrder) {
  Files files;
  const auto path = files.path("reordered");
  {
    auto old = test::buildFileAtVersion(path, 15);
    old->exec(
        "INSERT INTO accounts (id, server_url, username, password) VALUES (1, 'http://a', 'u', "
        "'')");
    old->exec("DROP TABLE favorites");
    // Same table name, but the columns are shuffled and created_at is missing. A rebuild that
    // copied by position would put the title into another column, so the copy has to go by name.
    old->exec(R"(CREATE TABLE favorites (
        title TEXT NOT NULL, content_id INTEGER NOT NULL, id INTEGER PRIMARY KEY AUTOINCREMENT,
        category_id TEXT, account_id INTEGER NOT NULL, content_type TEXT NOT NULL,
        icon_url TEXT, sort_order INTEGER NOT NULL DEFAULT 0))");
    old->exec(
        "INSERT INTO favorites (title, content_id, category_id, account_id, content_type, "
        "sort_order) "
        "VALUES ('Știri', 42, 'c7', 1, 'live', 3)");
  }
  data::DatabaseHelper helper(folderOf(path));
  auto db = openWithHelper(helper);
  const auto rows = db->query("SELECT * FROM favorites");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<std::string>(rows[0]["title"]), "Știri");
  EXPECT_EQ(std::get<std::int64_t>(rows[0]["content_id"]), 42);
  EXPECT_EQ(std::get<std::string>(rows[0]["category_id"]), "c7");
  EXPECT_EQ(std::get<std::string>(rows[0]["content_type"]), "live");
  EXPECT_EQ(std::get<std::int64_t>(rows[0]["sort_order"]), 3);
  // The old table had no created_at to copy, so the rebuilt table must have filled in an integer
  // by itself.
  EXPECT_TRUE(
      std::holds_alternative<std::int64_t>(rows[0]["created_at"]));  // missing column: default
  // The rebuilt table takes the radio type. There is no expectation because exec throws if the row
  // is rejected.
  db->exec(
      "INSERT INTO favorites (account_id, content_type, content_id, title) VALUES (1, 'radio', 1, "
      "'R')");
}

TEST(SchemaLadder, AFailedStepRollsTheWholeUpgradeBack) {
  Files files;
  const auto path = files.path("fail");
  {
    auto old = test::buildFileAtVersion(path, 38);
    old->exec(
        "INSERT INTO accounts (id, server_url, username, password) VALUES (1, 'http://a', 'u', "
        "'')");
  }
  data::DatabaseHelper helper(folderOf(path));
  std::vector<int> steps;
  // The hook receives the number of each step and may throw, which aborts the upgrade just as an
  // error in the step would.
  helper.setStepHook([&](int step) {
    steps.push_back(step);
    if (step == 40) throw std::runtime_error("injected failure at step 40");
  });
  // Both requests are made before either is awaited. They share one attempt: both fail, yet the
  // steps were recorded once, as 39 and 40.
  auto first = helper.database();
  auto second = helper.database();
  EXPECT_THROW(support::blockingWait(std::move(first)), std::runtime_error);
  EXPECT_THROW(support::blockingWait(std::move(second)), std::runtime_error);
  EXPECT_EQ(steps, (std::vector<int>{39, 40}));
  {
    // Opened directly and not through the helper, which would start the upgrade again. Version 38,
    // the absent column and the surviving account show that step 39 was undone together with step
    // 40.
    Database check(path);
    EXPECT_EQ(test::intValue(check, "PRAGMA user_version"), 38);
    EXPECT_EQ(test::intValue(check,
                             "SELECT COUNT(*) FROM pragma_table_info('tv_experience_settings') "
                             "WHERE name = 'cosmic_hero_idle_dock_enabled'"),
              0);
    EXPECT_EQ(test::intValue(check, "SELECT COUNT(*) FROM accounts"), 1);
  }

  steps.clear();
  // Replaces the throwing hook on the same helper. The failed attempt must not be remembered, so
  // the next request starts again at 39 and runs through to 50.
  helper.setStepHook([&](int step) { steps.push_back(step); });
  auto db = openWithHelper(helper);
  EXPECT_EQ(steps.front(), 39);
  EXPECT_EQ(steps.back(), 50);
  EXPECT_EQ(test::intValue(*db, "PRAGMA user_version"), 50);
  EXPECT_EQ(test::intValue(*db, "SELECT COUNT(*) FROM accounts"), 1);
  // One open for the failed attempt shared by two callers and one for the retry. The direct
  // connection above is not counted.
  EXPECT_EQ(helper.openCount(), 2);
}

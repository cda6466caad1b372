/*
 * Exercises the opening, sharing, reopening and repair of a SQLite file kept in a folder, and the
 * choice of its journal mode. blockingWait runs the coroutine from database() to its end, so a
 * test can stay plain synchronous code. openCount() is the main witness: it separates an answer
 * from the held handle from a new attempt to open. The repair test and the journal test go below
 * the helper and work on connections they open themselves.
 */
#include "data/local/database_helper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "app/data/local/schema_test_util.h"
#include "data/local/sqlite_journal_config.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using support::sqlite::Database;

namespace {

// QCoro tasks start running when they are created, so the requests are all made before the first
// is awaited. Awaiting inside the first loop would let one open finish before the next call and
// would not test sharing.
QCoro::Task<std::vector<std::shared_ptr<Database>>> askMany(data::DatabaseHelper& helper,
                                                            int callers) {
  std::vector<QCoro::Task<std::shared_ptr<Database>>> pending;
  for (int i = 0; i < callers; ++i) pending.push_back(helper.database());
  std::vector<std::shared_ptr<Database>> results;
  for (auto& task : pending) results.push_back(co_await std::move(task));
  co_return results;
}

}  // namespace

TEST(DatabaseHelper, ConcurrentCallersShareOneOpen) {
  QTemporaryDir dir;
  data::DatabaseHelper helper(dir.path());
  EXPECT_EQ(helper.initInfo(), data::DatabaseInitInfo{});  // "unknown" until the first open
  const auto results = support::blockingWait(askMany(helper, 10));
  EXPECT_EQ(helper.openCount(), 1);
  // Comparing shared_ptr values compares addresses, so this proves one connection object and not
  // merely equal settings.
  for (const auto& db : results) EXPECT_EQ(db, results.front());
  EXPECT_EQ(helper.initInfo().journalMode, "wal");
  EXPECT_TRUE(helper.initInfo().walApplied);
  EXPECT_EQ(helper.initInfo().fallbackNote, std::nullopt);
  EXPECT_NE(helper.initInfo().sqliteVersion, "unknown");
  EXPECT_EQ(test::intValue(*results.front(), "PRAGMA foreign_keys"), 1);
  EXPECT_EQ(test::intValue(*results.front(), "PRAGMA synchronous"), 1);  // NORMAL
  // Checkpoints run on the checkpointer's thread, never on the caller's connection.
  ASSERT_NE(helper.checkpointer(), nullptr);
  EXPECT_EQ(test::intValue(*results.front(), "PRAGMA wal_autocheckpoint"), 0);
  // Later calls are answered from the held handle.
  EXPECT_EQ(support::blockingWait(helper.database()), results.front());
  EXPECT_EQ(support::blockingWait(helper.database()), results.front());
  EXPECT_EQ(helper.openCount(), 1);
}

TEST(DatabaseHelper, ThePerUserDatabaseWaitsForTheApplicationAndOrganisationNames) {
  // The names belong to the whole process, so they are saved here and put back for the tests that
  // follow.
  const QString organisation = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  auto& helper = data::DatabaseHelper::instance();
  for (const char* unset : {"organisation", "application"}) {
    SCOPED_TRACE(unset);
    if (std::string(unset) == "organisation") {
      QCoreApplication::setOrganizationName(QString());
    } else {
      QCoreApplication::setApplicationName(QString());
    }
    // One name is blank in each pass and the other is still set, so either gap alone must stop the
    // open. The expectations don't end the test on failure, so the names below are restored even
    // then.
    EXPECT_THROW(support::blockingWait(helper.database()), support::sqlite::SqliteError);
    EXPECT_THROW(data::DatabaseHelper::defaultFolder(), support::sqlite::SqliteError);
    EXPECT_EQ(helper.path(), QString());  // no folder was taken
    EXPECT_EQ(helper.openCount(), 0);
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
  }
  EXPECT_TRUE(data::DatabaseHelper::defaultFolder().contains(organisation + "/" + application));
}

TEST(DatabaseHelper, AClosedHandleIsOpenedAgainWithSetUpAndRepair) {
  QTemporaryDir dir;
  data::DatabaseHelper helper(dir.path());
  auto db = support::blockingWait(helper.database());
  db->exec("DELETE FROM app_preferences");
  db->close();
  auto again = support::blockingWait(helper.database());
  // The old handle is still held by db, so its address cannot be reused and a different pointer
  // really means a new connection.
  EXPECT_NE(again, db);
  EXPECT_TRUE(again->isOpen());
  EXPECT_EQ(helper.openCount(), 2);
  // The row was deleted before the close, so finding it again shows that reopening runs the repair
  // and not just a bare open.
  EXPECT_EQ(test::intValue(*again, "SELECT COUNT(*) FROM app_preferences WHERE ui_language = 'ro'"),
            1);
}

TEST(DatabaseHelper, AnUnopenableFileFailsEveryCallerAndIsTriedAgain) {
  QTemporaryDir dir;
  {
    // The inner scope closes the file, which flushes the bytes to disk before the helper looks at
    // it.
    QFile junk(dir.filePath("tarvio.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));  // not a database
  }
  data::DatabaseHelper helper(dir.path());
  // Both calls are made before either is waited on. The single count below shows that they shared
  // one failed attempt, and that a failed attempt is counted too.
  auto a = helper.database();
  auto b = helper.database();
  EXPECT_THROW(support::blockingWait(std::move(a)), support::sqlite::SqliteError);
  EXPECT_THROW(support::blockingWait(std::move(b)), support::sqlite::SqliteError);
  EXPECT_EQ(helper.openCount(), 1);
  // With the junk gone a new file can be created. The count of 2 shows that the earlier failure
  // was not kept as the answer.
  QFile::remove(dir.filePath("tarvio.db"));
  EXPECT_TRUE(support::blockingWait(helper.database())->isOpen());
  EXPECT_EQ(helper.openCount(), 2);
}

TEST(DatabaseHelper, ANewerFileRunsNoStepAndIsMarkedCurrent) {
  QTemporaryDir dir;
  {
    // The scope ends this connection before the helper opens the same file.
    auto db = test::buildFileAtVersion(dir.filePath("tarvio.db").toStdString(), 50);
    db->exec("PRAGMA user_version = 57");
  }
  data::DatabaseHelper helper(dir.path());
  int steps = 0;
  // The hook has to be in place before the first database() call, because the open is what would
  // run the steps.
  helper.setStepHook([&](int) { ++steps; });
  auto db = support::blockingWait(helper.database());
  EXPECT_EQ(steps, 0);
  // The mark goes down from 57 to 50 although no step ran.
  EXPECT_EQ(test::intValue(*db, "PRAGMA user_version"), 50);
}

TEST(DatabaseHelper, RepairAddsExactlyTheMissingPreferenceColumns) {
  auto db = Database::open(":memory:");
  db->exec(
      "CREATE TABLE app_preferences (id INTEGER PRIMARY KEY CHECK (id = 1), "
      "UI_LANGUAGE TEXT NOT NULL DEFAULT 'en', app_theme TEXT NOT NULL DEFAULT 'amoled')");
  data::DatabaseHelper::repairSchemaIntegrity(*db);
  const auto columns =
      db->query("SELECT name, dflt_value FROM pragma_table_info('app_preferences')");
  // Three columns existed, so 29 were added. SQLite compares column names without regard to case,
  // so trying to add ui_language beside UI_LANGUAGE would fail as a duplicate.
  EXPECT_EQ(columns.size(), 32u);
  EXPECT_EQ(std::get<std::string>(columns[1]["name"]), "UI_LANGUAGE");  // case-blind match kept it
  // dflt_value holds the default as SQL text, so the quotes are part of the value.
  EXPECT_EQ(std::get<std::string>(columns[2]["dflt_value"]), "'amoled'");
  auto row = db->query("SELECT * FROM app_preferences WHERE id = 1");
  ASSERT_EQ(row.size(), 1u);
  // The column's own default is 'en', so 'ro' must have been written by the repair itself.
  EXPECT_EQ(std::get<std::string>(row[0]["UI_LANGUAGE"]), "ro");
  EXPECT_EQ(std::get<std::string>(row[0]["metadata_language"]), "ro");
  EXPECT_EQ(std::get<std::string>(row[0]["live_list_mode"]), "compact");
  EXPECT_GT(std::get<std::int64_t>(row[0]["updated_at"]), 0);  // added with the time of the repair

  // A second repair must leave a chosen value alone: 'de' may not fall back to 'ro'.
  db->exec("UPDATE app_preferences SET UI_LANGUAGE = 'de'");
  data::DatabaseHelper::repairSchemaIntegrity(*db);
  EXPECT_EQ(std::get<std::string>(*db->queryValue("SELECT ui_language FROM app_preferences")),
            "de");
}

TEST(SqliteJournalConfig, FallsBackThroughTheJournalModes) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("j.db").toStdString();
  { Database(file).exec("CREATE TABLE t (x)"); }

  // WAL needs to write the header, which a read-only connection cannot.
  Database readOnly(file, support::sqlite::OpenMode::readOnly);
  // A new file is already in delete mode, so asking for DELETE changes nothing on disk and works
  // on a read-only connection.
  auto info = data::SqliteJournalConfig::configure(readOnly);
  EXPECT_EQ(info.journalMode, "delete");
  EXPECT_FALSE(info.walApplied);
  EXPECT_EQ(info.fallbackNote, "WAL unsupported — using DELETE");

  // An in-memory database answers WAL with its own mode: that ends the chain without a note.
  Database memory(":memory:");
  info = data::SqliteJournalConfig::configure(memory);
  EXPECT_EQ(info.journalMode, "memory");
  EXPECT_FALSE(info.walApplied);
  EXPECT_EQ(info.fallbackNote, std::nullopt);

  struct Case {
    const char* name;
    std::vector<std::string> refused;
    const char* mode;
    const char* note;
  };
  const Case cases[] = {
      {"only truncate", {"WAL", "DELETE"}, "truncate", "WAL/DELETE failed — using TRUNCATE"},
      {"none",
       {"WAL", "DELETE", "TRUNCATE"},
       "default",
       "All journal_mode pragmas failed — platform default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Database db(dir.filePath(QString(c.name) + ".db").toStdString());
    std::vector<std::string> tried;
    // The callback stands between the configuration and the database: it throws for the refused
    // modes and really runs everything else. In the first case WAL and DELETE throw, then TRUNCATE
    // reaches SQLite and is reported.
    info = data::SqliteJournalConfig::configure(db, [&](Database& d, const std::string& sql) {
      for (const auto& mode : c.refused) {
        if (sql == "PRAGMA journal_mode=" + mode) {
          tried.push_back(mode);
          throw support::sqlite::SqliteError("refused", 1);
        }
      }
      return data::SqliteJournalConfig::firstValueAsText(d, sql);
    });
    EXPECT_EQ(info.journalMode, c.mode);
    EXPECT_FALSE(info.walApplied);
    EXPECT_EQ(info.fallbackNote, c.note);
    // Comparing the lists checks the order too: WAL, DELETE, TRUNCATE, with no refused mode asked
    // twice.
    EXPECT_EQ(tried, c.refused);
  }
}

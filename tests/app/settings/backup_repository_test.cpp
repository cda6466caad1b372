/*
 * Exports one account's rows to a JSON file and restores such files, against a real database that
 * is created and filled anew for each test in its own temporary folder. The fixture seeds two
 * accounts, so a test can tell the rows it acts on from those that must stay as they are. The
 * repository's coroutines are run to their end with blockingWait, and the outcome is read back as
 * the export's own text or through plain SQL. Refused files and failed exports are judged by
 * comparing the database, or the earlier file, with its state before the attempt.
 */
#include "settings/backup_repository.h"

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "settings/backup_exception.h"
#include "settings/synced_row_writer.h"
#include "support/coro/blocking_wait.h"
#include "support/json/document.h"
#include "support/json/json_error.h"

// The backup file written from and restored into a temporary tarvio.db, in a temporary
// documents folder.
namespace {

using namespace tarvio;
using settings::BackupException;
using settings::BackupRepository;
using support::blockingWait;
namespace json = support::json;

class BackupRepositoryTest : public ::testing::Test {
 protected:
  // The literals in the tests rest on these rows: account 1 has two favourites and one row in each
  // other account table filled here, account 2 has a single favourite and nothing else. A change
  // here shifts the expected counts and titles below.
  void SetUp() override {
    db = blockingWait(helper->database());
    db->exec(
        "INSERT INTO accounts (id, server_url, username, password) VALUES "
        "(1, 'http://127.0.0.1:1', 'a', 'p'), (2, 'http://127.0.0.1:1', 'b', 'p')");
    // The first title mixes a non-ASCII letter with double quotes and its icon is NULL, so one row
    // exercises UTF-8, JSON escaping and null at once. The sort_order values 0 and 1 fix the order
    // in which queries list the two titles.
    db->exec(
        "INSERT INTO favorites (account_id, content_type, content_id, title, icon_url, sort_order) "
        "VALUES (1, 'live', 10, 'Știri \"1\"', NULL, 0), (1, 'vod', 20, 'Film', 'http://i/p.jpg', "
        "1),"
        " (2, 'live', 30, 'Other', NULL, 0)");
    db->exec(
        "INSERT INTO continue_watching (account_id, content_type, content_id, title, position_secs,"
        " progress_pct, updated_at) VALUES (1, 'vod', 20, 'Film', 600, 0.25, 1766000000000)");
    db->exec(
        "INSERT INTO parental_settings (account_id, enabled, pin_hash, pin_salt, updated_at) "
        "VALUES (1, 1, 'hash', 'salt', 5)");
    // An UPDATE is enough because the row with id 1 already exists once the database is open. That
    // one row serves both accounts, so restoring into either account replaces it.
    db->exec(
        "UPDATE user_agent_settings SET mode = 'custom', custom_value = 'Agent/1' WHERE id = 1");
    db->exec(
        "INSERT INTO offline_download_items (account_id, content_type, content_id, title, "
        "requested_at, updated_at) VALUES (1, 'vod', 20, 'Film', 1, 2)");
    db->exec(
        "INSERT INTO offline_download_settings (account_id, wifi_only, updated_at) VALUES (1, 0, "
        "3)");
  }

  QString documents() const { return dir.filePath(QStringLiteral("Documents")); }
  // Opening with WriteOnly truncates, so calls that leave the name at its default reuse in.json
  // and replace its text. The file is closed when the function returns, which puts the bytes on
  // disk before a caller passes the path on.
  QString writeFile(const std::string& text, const QString& name = QStringLiteral("in.json")) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }
  static std::string readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }
  // Every table of the file for both accounts, as the export writes them.
  std::string snapshot() {
    // The same third argument on each call leaves the rows as the one thing that can make two
    // snapshots differ; a real time there would break the comparison.
    return BackupRepository::exportText(*db, 1, "t") + BackupRepository::exportText(*db, 2, "t");
  }
  // Takes the first column of each row as text: strings as they are, integers in decimal, so a
  // count of two reads "2". Whatever else the cell holds, a real number included, comes out as
  // "null", so select text or integers here.
  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : db->query(sql)) {
      const auto& v = row.values().front();
      out.push_back(std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                    : std::holds_alternative<std::int64_t>(v)
                        ? std::to_string(std::get<std::int64_t>(v))
                        : "null");
    }
    return out;
  }
  QString exported() { return blockingWait(repository.exportBackup(1)); }
  // An exception thrown inside the import comes out of blockingWait to the caller, which is what
  // the refusal tests catch.
  void restore(std::int64_t account, const QString& path) {
    blockingWait(repository.importBackup(account, path));
  }

  // The order of these members matters: helper needs the folder's path, and repository needs both
  // helper and documents(), which reads dir. Destruction runs the other way, so the database
  // objects held here go before the folder is removed.
  QTemporaryDir dir;
  std::shared_ptr<data::DatabaseHelper> helper = std::make_shared<data::DatabaseHelper>(dir.path());
  BackupRepository repository{helper, documents()};
  std::shared_ptr<support::sqlite::Database> db;
};

TEST_F(BackupRepositoryTest, ExportWritesTheKeysAndTablesInOrderIndentedWithRowsAsStored) {
  const QString path = exported();
  EXPECT_EQ(path, QDir(documents()).filePath(QStringLiteral("backup.json")));
  const std::string text = readFile(path);
  // The start is matched as raw text because a parsed document would no longer show the
  // indentation. The creation time must have exactly three digits of milliseconds and no zone
  // suffix, and the pattern stops before the first row's id, whose value the database chose.
  const QRegularExpression head(QStringLiteral(
      R"(^\{\n  "version": 2,\n  "account_id": 1,\n  "created_at": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}",\n  "tables": \{\n    "favorites": \[\n      \{\n        "id": )"));
  EXPECT_TRUE(head.match(QString::fromStdString(text)).hasMatch()) << text.substr(0, 200);

  const auto doc = json::Document::parse(text);
  std::vector<std::string> keys;
  // Keys are collected in the order of the file, so the comparison with kTables checks the order
  // of the tables as well as their names.
  for (const auto& member : doc.root()["tables"].members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, std::vector<std::string>(BackupRepository::kTables.begin(),
                                           BackupRepository::kTables.end()));
  const auto tables = doc.root()["tables"];
  // An assertion that ends the test, since the lines below read row 0.
  ASSERT_EQ(tables["favorites"].size(), 2u) << "only the account's own rows";
  const auto first = tables["favorites"].at(0);
  EXPECT_EQ(first["title"].string(), "Știri \"1\"");
  EXPECT_TRUE(first["icon_url"].isNull());
  EXPECT_EQ(first["account_id"].int64(), 1);
  std::vector<std::string> columns;
  for (const auto& member : first.members()) columns.emplace_back(member.key);
  // The list has category_id and created_at, which the seed rows never name: a row is exported
  // with all its columns and not just those that were set.
  EXPECT_EQ(columns,
            (std::vector<std::string>{"id", "account_id", "content_type", "content_id", "title",
                                      "icon_url", "category_id", "sort_order", "created_at"}));
  EXPECT_TRUE(tables["continue_watching"].at(0)["progress_pct"].isReal());
  // 0.25 is a power of two and so exact in binary, which allows a comparison without a tolerance.
  EXPECT_EQ(tables["continue_watching"].at(0)["progress_pct"].real(), 0.25);
  EXPECT_EQ(tables["user_agent_settings"].at(0)["custom_value"].string(), "Agent/1");
  // SetUp puts nothing in this table; its one row comes with the new database.
  EXPECT_EQ(tables["app_preferences"].size(), 1u) << "a global table whole";
  EXPECT_EQ(tables["offline_download_items"].size(), 1u);
  EXPECT_TRUE(tables["offline_download_items"].at(0)["source_stream_url"].isNull());
  EXPECT_EQ(tables["offline_download_settings"].at(0)["wifi_only"].int64(), 0);

  // A second export replaces the file at the same path.
  db->exec("DELETE FROM favorites WHERE account_id = 1");
  EXPECT_EQ(exported(), path);
  EXPECT_EQ(json::Document::parse(readFile(path)).root()["tables"]["favorites"].size(), 0u);
}

TEST_F(BackupRepositoryTest, RoundTripsIntoTheSameAccountAndMovesEveryRowIntoAnother) {
  const QString path = exported();
  const std::string before = BackupRepository::exportText(*db, 1, "t");
  // The four changes cover different kinds of damage: missing rows, a changed account row, a
  // changed global row and a changed offline setting. A restore that skipped one of these tables
  // would show in the comparison below.
  db->exec("DELETE FROM favorites WHERE account_id = 1");
  db->exec("UPDATE parental_settings SET enabled = 0 WHERE account_id = 1");
  db->exec("UPDATE user_agent_settings SET mode = 'auto', custom_value = NULL");
  db->exec("UPDATE offline_download_settings SET wifi_only = 1");
  restore(1, path);
  // Restored rows may get new ids, so ids are cut from both texts before comparing. The pattern
  // needs a quote right before id, so "id": 12, goes while "account_id": 1, and "content_id": 10,
  // stay and are still compared.
  const auto strip = [](std::string text) {
    return QString::fromStdString(text)
        .remove(QRegularExpression(QStringLiteral(R"("id": \d+,)")))
        .toStdString();
  };
  EXPECT_EQ(strip(BackupRepository::exportText(*db, 1, "t")), strip(before));
  EXPECT_EQ(column("SELECT title FROM favorites WHERE account_id = 2"),
            std::vector<std::string>{"Other"});

  // Into account 2: its rows are replaced by the file's, under its own id; account 1 keeps its.
  restore(2, path);
  EXPECT_EQ(column("SELECT title FROM favorites WHERE account_id = 2 ORDER BY sort_order"),
            (std::vector<std::string>{"Știri \"1\"", "Film"}));
  EXPECT_EQ(column("SELECT count(*) FROM favorites WHERE account_id = 1"),
            std::vector<std::string>{"2"});
  // Account 2 had no parental row before, so a restore must insert rows as well as replace them.
  EXPECT_EQ(column("SELECT pin_hash FROM parental_settings WHERE account_id = 2"),
            std::vector<std::string>{"hash"});
  EXPECT_EQ(column("SELECT count(*) FROM parental_settings"), std::vector<std::string>{"2"});
  // One row stays with account 1 and one copy was written for account 2, 1 + 1 = 2, although the
  // file's row names account 1.
  EXPECT_EQ(column("SELECT count(*) FROM offline_download_items"), std::vector<std::string>{"2"});
  EXPECT_EQ(column("SELECT account_id FROM offline_download_settings ORDER BY account_id"),
            (std::vector<std::string>{"1", "2"}));
}

TEST_F(BackupRepositoryTest, VersionOneAndMissingTablesLeaveTheirRowsAnEmptyArrayEmptiesOne) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> favourites;  // account 1's titles after the restore
    std::string offlineItems;             // account 1's count
    std::string userAgent;
  };
  // In the first case no version counts as 1, so the two empty offline arrays are ignored and the
  // item count stays 1. Of the four favourites entries just the object is restored: 3, "x" and
  // null are skipped, and "New" lands under account 1 although its row says account 7. In the
  // third case user_agent_settings is an object and not an array, so that table is left alone and
  // the mode stays "custom".
  const std::vector<Case> cases = {
      {"version 1 (absent) restores the user tables only",
       R"({"tables": {"favorites": [{"id": 99, "account_id": 7, "content_type": "live",
           "content_id": 5, "title": "New", "sort_order": 0}, 3, "x", null],
           "offline_download_items": [], "offline_download_settings": []}})",
       {"New"},
       "1",
       "custom"},
      {"version 2 restores the offline tables too",
       R"({"version": 2, "tables": {"offline_download_items": []}})",
       {"Știri \"1\"", "Film"},
       "0",
       "custom"},
      {"an empty array empties the table, a missing key leaves it",
       R"({"version": 1, "tables": {"favorites": [], "user_agent_settings": {"mode": "auto"}}})",
       {},
       "1",
       "custom"},
      {"a global table is replaced whole",
       R"({"tables": {"user_agent_settings": [{"id": 1, "mode": "auto", "custom_value": null}]}})",
       {"Știri \"1\"", "Film"},
       "1",
       "auto"},
  };
  const QString baseline = exported();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the rows back to the seeded state first, so no case depends on the one before it. The
    // second case, for instance, leaves no offline items, and the third expects one.
    restore(1, baseline);
    restore(1, writeFile(c.file));
    EXPECT_EQ(column("SELECT title FROM favorites WHERE account_id = 1 ORDER BY sort_order"),
              c.favourites);
    EXPECT_EQ(column("SELECT count(*) FROM offline_download_items"),
              std::vector<std::string>{c.offlineItems});
    EXPECT_EQ(column("SELECT mode FROM user_agent_settings"),
              std::vector<std::string>{c.userAgent});
    EXPECT_EQ(column("SELECT title FROM favorites WHERE account_id = 2"),
              std::vector<std::string>{"Other"});
  }
}

TEST_F(BackupRepositoryTest, RefusedFilesLeaveTheDatabaseAsItWas) {
  const std::string before = snapshot();
  struct Case {
    const char* name;
    std::string file;  // empty: no file
    std::string message;
  };
  // Version 2 is accepted above and 3 is refused here, which marks the limit. In the
  // dropped_column case the favourites array is empty and comes first, so those rows are already
  // deleted when the unknown column fails; the restore has to undo that deletion too.
  const std::vector<Case> cases = {
      {"not an object", "[1, 2]", "backup.json invalid"},
      {"no tables", R"({"version": 2})", "backup.json fără bloc tables"},
      {"tables not an object", R"({"tables": [1]})", "backup.json fără bloc tables"},
      {"a newer version", R"({"version": 3, "tables": {"favorites": []}})",
       "backup.json dintr-o versiune mai nouă (3)"},
      {"a key the table lacks, after a table it emptied",
       R"({"tables": {"favorites": [], "continue_watching": [{"account_id": 1, "title": "x",
           "content_type": "vod", "content_id": 1, "dropped_column": 1}]}})",
       "no column"},
      {"a value that is an object",
       R"({"tables": {"favorites": [{"account_id": 1, "content_type": "live", "content_id": 1,
           "title": {"sql": "x"}}]}})",
       "is a"},
      {"a boolean value",
       R"({"tables": {"favorites": [{"account_id": 1, "content_type": "live", "content_id": 1,
           "title": "x", "sort_order": true}]}})",
       "is a"},
      {"a row breaking a constraint",
       R"({"tables": {"favorites": [{"account_id": 1, "content_type": "podcast", "content_id": 1,
           "title": "x"}]}})",
       "CHECK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The refusals come from different layers, the repository's own checks as well as the
    // database's constraints, so the common base class is caught and just a part of the message is
    // looked for.
    try {
      restore(1, writeFile(c.file));
      ADD_FAILURE() << "restored";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(snapshot(), before);
  }

  // The reader's own errors for bad text and a version that is no integer.
  EXPECT_THROW(restore(1, writeFile("{\"tables\": {")), json::JsonParseError);
  EXPECT_THROW(restore(1, writeFile(R"({"version": "2", "tables": {}})")), json::JsonTypeError);

  // No file, and an empty path: the message ends with the path as given.
  const QString missing = dir.filePath(QStringLiteral("missing.json"));
  for (const QString& path : {missing, QString()}) {
    try {
      restore(1, path);
      ADD_FAILURE() << "restored";
    } catch (const BackupException& e) {
      EXPECT_EQ(std::string(e.what()), "Fișier backup inexistent: " + path.toStdString());
    }
  }

  // A file over 64 MiB is refused without being read (its bytes are not even JSON).
  const QString huge = dir.filePath(QStringLiteral("huge.json"));
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing any data: 65 * 1024 * 1024 is 68157440 bytes, one MiB over
    // the limit. The enclosing block closes the file before the restore looks at it.
    ASSERT_TRUE(file.resize(65LL * 1024 * 1024));
  }
  try {
    restore(1, huge);
    ADD_FAILURE() << "restored";
  } catch (const BackupException& e) {
    EXPECT_EQ(std::string(e.what()), "backup.json prea mare");
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BackupRepositoryTest, AFailedExportKeepsTheEarlierFile) {
  const QString path = exported();
  const std::string earlier = readFile(path);
  // Makes a new export differ from the earlier one, so the comparison below can tell which of them
  // is on disk. It has to run before the limit is set, because that limit holds for the database's
  // files as well.
  db->exec("DELETE FROM favorites");
  {
    // Files of this process may not grow past 512 bytes while the export writes: its write
    // fails part way, as on a full disk.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit returns an
    // error instead, so this must come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowers just the soft limit. An unprivileged process can raise that again up to the hard
    // limit, but could not undo a lowered hard limit.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // EXPECT and not ASSERT, because the function must go on to lift the limit, which would
    // otherwise stay in force for the tests that follow in this process.
    EXPECT_THROW(blockingWait(repository.exportBackup(1)), BackupException);
    // The limit is lifted before the old handler returns; the other way round, a write in between
    // could still end the process.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_EQ(readFile(path), earlier);
  // Hidden files are listed too, so a temporary file whose name starts with a dot would be
  // noticed.
  EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("backup.json")})
      << "no half-written file is left";

  // The documents path names a file.
  BackupRepository blocked(helper, writeFile("not a folder"));
  EXPECT_THROW(blockingWait(blocked.exportBackup(1)), BackupException);
  BackupRepository nowhere(helper, QStringLiteral("/proc/no/such/folder"));
  // Folders cannot be created under /proc even by root, so this fails whichever user runs the
  // tests.
  EXPECT_THROW(blockingWait(nowhere.exportBackup(1)), BackupException);
}

}  // namespace

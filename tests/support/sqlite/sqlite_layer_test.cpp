/*
 * Checks the SQLite wrapper against real databases: typed binds and column reads, errors,
 * transaction scope, rows read by name and a closed handle. Most tests start from memoryDb(), so
 * they share no rows; the last one uses a file in a temporary directory.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/sqlite/database.h"
#include "support/sqlite/sqlite_error.h"
#include "support/sqlite/transaction.h"

using namespace tarvio::support::sqlite;

namespace {

// SQLite gives a separate, empty database to each connection opened on ":memory:", and it lasts as
// long as that connection.
std::shared_ptr<Database> memoryDb() {
  auto db = Database::open(":memory:");
  db->exec("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB)");
  return db;
}

}  // namespace

TEST(SqliteStatement, TypedBindsRoundTrip) {
  auto db = memoryDb();
  // The integer is 2^53 + 1; passed through a double it would come back as 9007199254740992.
  db->execute("INSERT INTO t VALUES (?, ?, ?, ?)", std::int64_t{9007199254740993}, 2.5,
              std::string("Ţară"), Blob{{0, 1, 255}});
  db->execute("INSERT INTO t VALUES (?, ?, ?, ?)", std::optional<int>{}, nullptr,
              std::optional<std::string>{"x"}, nullptr);

  auto stmt = db->prepare("SELECT i, r, s, b FROM t ORDER BY rowid");
  ASSERT_TRUE(stmt.step());
  EXPECT_EQ(stmt.columnInt(0), 9007199254740993);  // above 2^53 stays exact
  EXPECT_DOUBLE_EQ(stmt.columnDouble(1), 2.5);
  EXPECT_EQ(stmt.columnText(2), "Ţară");
  EXPECT_EQ(stmt.columnBlob(3).bytes, (std::vector<std::uint8_t>{0, 1, 255}));
  ASSERT_TRUE(stmt.step());
  EXPECT_EQ(stmt.columnOptionalInt(0), std::nullopt);
  EXPECT_EQ(stmt.columnOptionalText(2), "x");
  EXPECT_FALSE(stmt.step());
}

TEST(SqliteStatement, ColumnReadOfAnotherKindFails) {
  auto db = memoryDb();
  db->execute("INSERT INTO t VALUES (?, ?, ?, ?)", std::string("12"), 1, 3, nullptr);
  auto stmt = db->prepare("SELECT i, r, s, b FROM t");
  ASSERT_TRUE(stmt.step());
  // INTEGER affinity turns "12" into 12; REAL affinity stores 1 as 1.0; TEXT affinity keeps "3".
  EXPECT_EQ(stmt.columnInt(0), 12);
  EXPECT_DOUBLE_EQ(stmt.columnDouble(1), 1.0);
  // The typed readers check the stored kind and do not convert as SQLite's own column functions
  // would: the text "3" is not read as an integer, nor is the real 1.0 below.
  EXPECT_THROW(stmt.columnInt(2), SqliteTypeError);
  EXPECT_THROW(stmt.columnText(3), SqliteTypeError);  // NULL is not text
  EXPECT_THROW(stmt.columnInt(1), SqliteTypeError);
  EXPECT_EQ(stmt.columnOptionalText(3), std::nullopt);
}

TEST(SqliteStatement, ErrorsCarryCodeAndMessage) {
  auto db = memoryDb();
  EXPECT_THROW(db->prepare("SELECT nope FROM t"), SqliteError);
  db->exec("CREATE TABLE u (id INTEGER PRIMARY KEY, v TEXT NOT NULL)");
  try {
    db->execute("INSERT INTO u (v) VALUES (?)", nullptr);
    FAIL() << "NOT NULL was not enforced";
  } catch (const SqliteError& e) {
    // The low byte of an extended result code is the primary one: a NOT NULL failure is 1299, and
    // 1299 & 0xff is 19.
    EXPECT_EQ(e.code() & 0xff, 19);  // SQLITE_CONSTRAINT
    EXPECT_NE(std::string(e.what()).find("NOT NULL"), std::string::npos);
  }
}

TEST(SqliteTransaction, RollsBackUnlessCommitted) {
  auto db = memoryDb();
  {
    Transaction tx(*db, TransactionKind::exclusive);
    db->execute("INSERT INTO t (i) VALUES (1)");
  }
  EXPECT_EQ(std::get<std::int64_t>(*db->queryValue("SELECT COUNT(*) FROM t")), 0);
  {
    // SQLite does not nest BEGIN, so this also needs the rollback above to have ended its
    // transaction.
    Transaction tx(*db);
    db->execute("INSERT INTO t (i) VALUES (2)");
    tx.commit();
  }
  EXPECT_EQ(std::get<std::int64_t>(*db->queryValue("SELECT COUNT(*) FROM t")), 1);
  EXPECT_FALSE(db->inTransaction());
}

TEST(SqliteDatabase, QueryReadsRowsByNameAndClosedHandleRefuses) {
  QTemporaryDir dir;
  auto db = Database::open(dir.filePath("a.db").toStdString());
  db->exec("CREATE TABLE kv (k TEXT PRIMARY KEY, v INTEGER)");
  db->execute("INSERT INTO kv VALUES (?, ?), (?, ?)", "a", 1, "b", 2);
  const auto rows = db->query("SELECT k, v FROM kv WHERE v > ? ORDER BY k", 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::get<std::string>(rows[1]["k"]), "b");
  // An unknown column name gives monostate instead of throwing, so a misspelled name does not fail
  // at the lookup.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(rows[1]["missing"]));
  db->close();
  EXPECT_FALSE(db->isOpen());
  EXPECT_THROW(db->exec("SELECT 1"), SqliteError);
  // SQLite does not create missing directories, so the open fails in the constructor.
  EXPECT_THROW(Database(dir.filePath("none/x.db").toStdString(), OpenMode::readWrite), SqliteError);
}

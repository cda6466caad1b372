/*
 * Checks the writer that puts rows described by JSON, or read back from a table, into SQLite
 * tables. Each test starts on a fresh temporary database with two accounts, turns JSON text or
 * column and value pairs into a row, and hands it to the writer with a table name. Results are
 * mostly read with plain SQL on the same connection, so the writer does not vouch for itself. A
 * row that does not fit raises SyncedRowError, and undoing the writes before it is left to the
 * caller's transaction.
 */
#include "settings/synced_row_writer.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"
#include "support/json/document.h"
#include "support/sqlite/transaction.h"

namespace {

using tarvio::settings::SyncedRowError;
using tarvio::settings::SyncedRowWriter;
namespace json = tarvio::support::json;
namespace sqlite = tarvio::support::sqlite;

class SyncedRowWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two accounts let the tests tell one account's rows from another's, and their count later
    // shows that a refused write left this table alone.
    db = tarvio::support::blockingWait(helper.database());
    db->exec(
        "INSERT INTO accounts (id, server_url, username, password) VALUES "
        "(1, 'http://127.0.0.1', 'a', 'p'), (2, 'http://127.0.0.1', 'b', 'p')");
  }

  // The parsed document is gone once this returns, so the row has to own its texts rather than
  // point into the document.
  static SyncedRowWriter::Row row(const char* text) {
    auto document = json::Document::parse(text);
    return SyncedRowWriter::rowFromJson(document.root());
  }

  // For queries that yield exactly one integer, such as COUNT(*): the result is dereferenced
  // unchecked, and std::get throws on any other type.
  std::int64_t count(const std::string& sql) {
    return std::get<std::int64_t>(*db->queryValue(sql));
  }

  // The order of these members matters: the helper works inside the directory, so the directory is
  // made first and, as members are destroyed in reverse, removed last.
  QTemporaryDir dir;
  tarvio::data::DatabaseHelper helper{dir.path()};
  std::shared_ptr<sqlite::Database> db;
};

TEST_F(SyncedRowWriterTest, StoresValuesOfEveryKindBoundAsReceived) {
  // One writer serves all the inserts, so work kept for one key set must not leak into another:
  // favorites gets seven columns, then four, then seven again.
  SyncedRowWriter writer(*db);
  // Texts that would break spliced SQL are stored as they are.
  writer.insert("favorites", row(R"({"account_id": 1, "content_type": "live", "content_id": 7,
      "title": "It's \"on\"; DROP TABLE favorites; --", "icon_url": null, "sort_order": 3,
      "created_at": 1700000000123})"));
  writer.insert("continue_watching", row(R"({"account_id": 2, "content_type": "vod",
      "content_id": 9, "title": "M", "progress_pct": 0.25, "position_secs": 60})"));
  // A different key set after the first, then the first again.
  writer.insert("favorites", row(R"({"account_id": 2, "content_type": "vod", "content_id": 8,
      "title": "V"})"));
  writer.insert("favorites", row(R"({"account_id": 1, "content_type": "live", "content_id": 7,
      "title": "replaced", "icon_url": "i", "sort_order": 4, "created_at": 5})"));

  const auto favourites = db->query(
      "SELECT account_id, title, icon_url, sort_order, created_at FROM favorites ORDER BY "
      "account_id");
  // Three favourites went in, but the first and third share account, content type and content id,
  // so the later one replaced the earlier and two remain.
  ASSERT_EQ(favourites.size(), 2U);
  EXPECT_EQ(favourites[0]["title"], sqlite::Value(std::string("replaced")));
  // Whole values are compared, so the type counts too: a 5 stored as text would not match.
  EXPECT_EQ(favourites[0]["created_at"], sqlite::Value(std::int64_t{5}));
  EXPECT_EQ(favourites[1]["title"], sqlite::Value(std::string("V")));
  EXPECT_EQ(favourites[1]["sort_order"], sqlite::Value(std::int64_t{0}));  // the default
  EXPECT_EQ(db->queryValue("SELECT progress_pct FROM continue_watching"), sqlite::Value(0.25));
  EXPECT_EQ(count("SELECT COUNT(*) FROM favorites WHERE title LIKE '%DROP%'"), 0);

  // The first copy of this title was replaced before it could be read, so it goes in again under
  // another id and is compared in full.
  writer.insert("favorites", row(R"({"account_id": 1, "content_type": "live", "content_id": 1,
      "title": "It's \"on\"; DROP TABLE favorites; --"})"));
  EXPECT_EQ(db->queryValue("SELECT title FROM favorites WHERE content_id = 1"),
            sqlite::Value(std::string("It's \"on\"; DROP TABLE favorites; --")));
}

TEST_F(SyncedRowWriterTest, ABadRowFailsTheWholeWrite) {
  struct Case {
    const char* what;
    const char* table;
    const char* json;
  };
  // Between them the cases show that column names must exist in the table and appear once, and
  // that objects, arrays and booleans are refused rather than converted. The large integer is 2^64
  // - 1, above the signed 64-bit limit of 9223372036854775807.
  const Case cases[] = {
      {"unknown column", "favorites",
       R"({"account_id": 1, "content_type": "live", "content_id": 2, "title": "t", "x": 1})"},
      {"column spelled as SQL", "favorites",
       R"({"account_id": 1, "content_type": "live", "content_id": 2,
           "title\") VALUES (1); DROP TABLE favorites; --": "t"})"},
      {"object value", "favorites",
       R"({"account_id": 1, "content_type": "live", "content_id": 2, "title": {"a": 1}})"},
      {"array value", "favorites",
       R"({"account_id": 1, "content_type": "live", "content_id": 2, "title": [1]})"},
      {"boolean value", "parental_settings", R"({"account_id": 1, "enabled": true})"},
      {"integer beyond 64 bits", "favorites",
       R"({"account_id": 1, "content_type": "live", "content_id": 18446744073709551615,
           "title": "t"})"},
      {"a key twice", "favorites",
       R"({"account_id": 1, "content_type": "live", "content_id": 2, "title": "t",
           "title": "u"})"},
      {"not an object", "favorites", R"([1, 2])"},
      {"unknown table", "favorites; DROP TABLE accounts", R"({"id": 1})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SyncedRowWriter writer(*db);
    {
      sqlite::Transaction transaction(*db);
      writer.clearAccount("favorites", 1);
      // A valid row goes in first, so the zero count after the block shows that good rows are
      // undone together with the bad one.
      writer.insert("favorites", row(R"({"account_id": 1, "content_type": "vod",
          "content_id": 1, "title": "good"})"));
      // Conversion and insert sit together because the error may come from either: rowFromJson
      // sees only the JSON, while the table and its columns are known to insert.
      EXPECT_THROW(
          {
            auto document = json::Document::parse(c.json);
            writer.insert(c.table, SyncedRowWriter::rowFromJson(document.root()));
          },
          SyncedRowError);
    }  // no commit: rolled back
    EXPECT_EQ(count("SELECT COUNT(*) FROM favorites"), 0);
    // Also guards the last case, whose table name would drop accounts if it were run as SQL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 2);
  }
}

TEST_F(SyncedRowWriterTest, ReadsEachTablesColumnsOnce) {
  SyncedRowWriter writer(*db);
  // This first question about the table fixes the column list that the writer goes on using.
  EXPECT_TRUE(writer.hasColumn("epg_settings", "xmltv_local_path"));
  // A column added after the first read stays unknown to this writer.
  db->exec("ALTER TABLE epg_settings ADD COLUMN later TEXT");
  EXPECT_THROW(writer.insert("epg_settings", row(R"({"id": 1, "later": "x"})")), SyncedRowError);
  // A new writer reads the columns afresh, which is how a schema change gets noticed.
  EXPECT_TRUE(SyncedRowWriter(*db).hasColumn("epg_settings", "later"));
}

TEST_F(SyncedRowWriterTest, ClearsATableOrOneAccountsRows) {
  SyncedRowWriter writer(*db);
  for (int account : {1, 2}) {
    // A row can also be built directly; the explicit types pick the kind of value that is bound.
    writer.insert("recent_channels", {{"account_id", std::int64_t{account}},
                                      {"stream_id", std::int64_t{10}},
                                      {"channel_name", std::string("c")}});
  }
  writer.clearAccount("recent_channels", 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM recent_channels WHERE account_id = 1"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM recent_channels WHERE account_id = 2"), 1);
  // A table that cannot be narrowed to one account is refused, not emptied for everyone.
  EXPECT_THROW(writer.clearAccount("epg_settings", 1), SyncedRowError);

  writer.clear("user_agent_settings");
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_agent_settings"), 0);
  writer.insert("user_agent_settings", {});  // every column's default
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_agent_settings"), 1);

  // A stored row written back is the same row.
  const auto stored = db->query("SELECT * FROM recent_channels");
  writer.clear("recent_channels");
  writer.insert("recent_channels", SyncedRowWriter::rowFromStored(stored.front()));
  // SELECT * also brings back the columns the first insert never set, so their defaults have to
  // survive the round trip.
  EXPECT_EQ(db->query("SELECT * FROM recent_channels").front().values(), stored.front().values());
}

}  // namespace

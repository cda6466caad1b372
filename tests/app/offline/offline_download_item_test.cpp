/*
 * Checks how stored rows and work-file metadata become typed values, and which rows the schema
 * itself refuses. The conversion tests build rows in memory and hand them to fromMap, which lets
 * them use nulls, wrong types and absent columns freely. The schema test runs SQL on the fixture's
 * database, and the metadata test writes files into a temporary folder. Unknown or null optional
 * values fall back to defaults, while a required integer that is missing or of another type
 * throws.
 */
#include "offline/offline_download_item.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "offline/offline_download_settings.h"
#include "offline/offline_work_file_meta.h"
#include "offline_test_fixture.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio::offline;
using tarvio::data::OfflineContentType;
using tarvio::data::OfflineDownloadStatus;
using tarvio::offline::test::OfflineDbTest;
namespace sqlite = tarvio::support::sqlite;

namespace {

// Splits the pairs into the parallel name and value lists that a row takes. A column left out here
// is absent from the row, which is a different case from one present with a null (std::monostate).
sqlite::Row row(std::vector<std::pair<std::string, sqlite::Value>> fields) {
  std::vector<std::string> names;
  std::vector<sqlite::Value> values;
  for (auto& [name, value] : fields) {
    names.push_back(name);
    values.push_back(value);
  }
  return sqlite::Row(std::move(names), std::move(values));
}

// The title is null, the percentage is an integer, and the byte and series columns are absent, so
// each case using this row also covers those conversions.
sqlite::Row itemRow(sqlite::Value contentType, sqlite::Value status) {
  return row({{"id", std::int64_t{7}},
              {"account_id", std::int64_t{1}},
              {"content_type", std::move(contentType)},
              {"content_id", std::int64_t{42}},
              {"title", std::monostate{}},
              {"status", std::move(status)},
              {"progress_pct", std::int64_t{12}}});
}

}  // namespace

TEST(OfflineDownloadItem, StoredTextsAndNullsRead) {
  struct Case {
    sqlite::Value type;
    sqlite::Value status;
    OfflineContentType wantType;
    OfflineDownloadStatus wantStatus;
  };
  // Matching is exact, including letter case: "Series_Episode" reads as vod and "Completed" as
  // queued, the same fallbacks that unknown, empty and null values get.
  const Case cases[] = {
      {std::string("vod"), std::string("queued"), OfflineContentType::vod,
       OfflineDownloadStatus::queued},
      {std::string("series_episode"), std::string("expired"), OfflineContentType::seriesEpisode,
       OfflineDownloadStatus::expired},
      {std::string("Series_Episode"), std::string("Completed"), OfflineContentType::vod,
       OfflineDownloadStatus::queued},
      {std::string(""), std::string("done"), OfflineContentType::vod,
       OfflineDownloadStatus::queued},
      {std::monostate{}, std::monostate{}, OfflineContentType::vod, OfflineDownloadStatus::queued},
  };
  for (const auto& c : cases) {
    const auto item = OfflineDownloadItem::fromMap(itemRow(c.type, c.status));
    EXPECT_EQ(item.contentType, c.wantType);
    EXPECT_EQ(item.status, c.wantStatus);
    EXPECT_EQ(item.title, "");
    EXPECT_DOUBLE_EQ(item.progressPct, 12.0);  // an integer percent reads as a real
    EXPECT_EQ(item.bytesDownloaded, 0);
    EXPECT_EQ(item.bytesTotal, 0);
    EXPECT_FALSE(item.seriesId.has_value());
  }
}

TEST(OfflineDownloadItem, RequiredIntegersAreChecked) {
  // The text "7" is not converted to a number, even though it looks like one.
  EXPECT_THROW(OfflineDownloadItem::fromMap(row({{"id", std::string("7")},
                                                 {"account_id", std::int64_t{1}},
                                                 {"content_id", std::int64_t{2}}})),
               sqlite::SqliteTypeError);
  // Here content_id is absent altogether, and that raises the same error as a wrong type.
  EXPECT_THROW(
      OfflineDownloadItem::fromMap(row({{"id", std::int64_t{7}}, {"account_id", std::int64_t{1}}})),
      sqlite::SqliteTypeError);
}

TEST(OfflineDownloadSettings, FlagsAndDefaults) {
  const auto stored = OfflineDownloadSettings::fromMap(row({{"account_id", std::int64_t{3}},
                                                            {"wifi_only", std::int64_t{2}},
                                                            {"max_storage_bytes", std::int64_t{9}},
                                                            {"notify_on_complete", std::int64_t{0}},
                                                            {"max_queue_items", std::int64_t{0}}}));
  // A wifi_only of 2 reads as false, so being non-zero does not make a flag true. A stored queue
  // limit of 0 is kept and not replaced by the default 10.
  EXPECT_EQ(stored, (OfflineDownloadSettings{3, false, 9, false, 0}));
  const auto nulls = OfflineDownloadSettings::fromMap(row({{"account_id", std::int64_t{3}},
                                                           {"wifi_only", std::monostate{}},
                                                           {"max_storage_bytes", std::monostate{}},
                                                           {"notify_on_complete", std::monostate{}},
                                                           {"max_queue_items", std::monostate{}}}));
  EXPECT_EQ(nulls, (OfflineDownloadSettings{3, true, 0, true, 10}));
  // Nulls in a stored row and the defaults for an account without a row must agree, or the
  // settings would depend on whether a row exists.
  EXPECT_EQ(nulls, OfflineDownloadSettings::defaults(3));
  // The account id has no default to fall back on, so a null throws.
  EXPECT_THROW(OfflineDownloadSettings::fromMap(row({{"account_id", std::monostate{}}})),
               sqlite::SqliteTypeError);
}

using OfflineSchema = OfflineDbTest;

TEST_F(OfflineSchema, ChecksUniquenessAndCascades) {
  // SQLite enforces foreign keys only on connections where this is switched on. Without it the
  // cascades at the end of the test would not happen.
  EXPECT_EQ(count("PRAGMA foreign_keys"), 1);
  // Writes straight to the table, so a refusal comes from the table's own constraints and not from
  // a check in C++.
  const auto insert = [&](const char* type, const char* status, std::int64_t contentId) {
    db->execute(
        "INSERT INTO offline_download_items (account_id, content_type, content_id, title, "
        "status, requested_at, updated_at) VALUES (?, ?, ?, 't', ?, 1, 1)",
        account, type, contentId, status);
  };
  // Both refused rows use content 1. Nothing of them remains, which is why the valid insert of
  // content 1 then succeeds.
  EXPECT_THROW(insert("movie", "queued", 1), sqlite::SqliteError);
  EXPECT_THROW(insert("vod", "done", 1), sqlite::SqliteError);
  insert("vod", "completed", 1);
  EXPECT_THROW(insert("vod", "queued", 1), sqlite::SqliteError);  // one job per content
  // The same content id is accepted under the other type: a film and an episode may share a
  // number.
  insert("series_episode", "queued", 1);
  // Read before the next insert, which would replace it; the file row below needs the episode's
  // id.
  const auto item = db->lastInsertRowId();
  db->execute(
      "INSERT INTO offline_download_files (download_item_id, account_id, rel_path, file_name, "
      "created_at, updated_at) VALUES (?, ?, 'vod/1.mp4', '1.mp4', 1, 1)",
      item, account);
  // Leaves max_queue_items out, so the column default fills it with the same 10 that the settings
  // defaults use.
  db->execute("INSERT INTO offline_download_settings (account_id, updated_at) VALUES (?, 1)",
              account);
  EXPECT_EQ(count("SELECT max_queue_items FROM offline_download_settings"), 10);
  const QString media = writeUnderRoot(account, "vod/1.mp4", "bytes");

  // Deleting the account alone must empty all three download tables.
  db->execute("DELETE FROM accounts WHERE id = ?", account);
  EXPECT_EQ(count("SELECT COUNT(*) FROM offline_download_items"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM offline_download_files"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM offline_download_settings"), 0);
  EXPECT_TRUE(QFile::exists(media));  // the tables never remove media
}

TEST(OfflineWorkFileMeta, WrittenReadBackAndHostileFilesRefused) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.mp4.part.meta");
  // The second field contains quote marks of its own, which have to come back unchanged from the
  // written file.
  const OfflineWorkFileMeta meta{7, "\"5-v1\"", 3145728};
  meta.write(path);
  EXPECT_EQ(OfflineWorkFileMeta::read(path), meta);
  EXPECT_FALSE(OfflineWorkFileMeta::read(dir.filePath("missing")).has_value());
  // Plain text, an array, an empty object, a job number stored as text, and 100000 opening braces.
  // Each must give an empty result without throwing.
  for (const QByteArray& text : {QByteArray("not json"), QByteArray("[1]"), QByteArray("{}"),
                                 QByteArray(R"({"job":"7"})"), QByteArray(100000, '{')}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the buffered bytes, so the read that follows sees the whole text.
    file.close();
    EXPECT_FALSE(OfflineWorkFileMeta::read(path).has_value()) << text.left(20).toStdString();
  }
}

#include "support/sqlite/wal_checkpointer.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "support/sqlite/database.h"
#include "support/sqlite/sqlite_error.h"
#include "support/sqlite/transaction.h"

using namespace tarvio::support::sqlite;
using namespace std::chrono_literals;

namespace {

std::int64_t intValue(Database& db, const std::string& sql) {
  return std::get<std::int64_t>(*db.queryValue(sql));
}

class WalCheckpointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath("wal.db").toStdString();
    m_db = Database::open(m_path);
    m_db->exec("PRAGMA journal_mode=WAL");
    m_db->exec("CREATE TABLE t (id INTEGER PRIMARY KEY, payload BLOB)");
  }

  // About `pages` pages of rows in one transaction.
  void writePages(int pages) {
    Transaction tx(*m_db);
    for (int i = 0; i < pages; ++i) {
      m_db->execute("INSERT INTO t (payload) VALUES (zeroblob(3900))");
    }
    tx.commit();
  }

  std::int64_t walBytes() const {
    return QFileInfo(QString::fromStdString(m_path + "-wal")).size();
  }

  // Grows only when a checkpoint copies pages from the WAL.
  std::int64_t fileBytes() const { return QFileInfo(QString::fromStdString(m_path)).size(); }

  static bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
  }

  QTemporaryDir m_dir;
  std::string m_path;
  std::shared_ptr<Database> m_db;
};

}  // namespace

TEST_F(WalCheckpointerTest, LargeWritesAreCheckpointedOffTheWritingConnectionAndTheWalStaysSmall) {
  {
    WalCheckpointer checkpointer(m_db,
                                 {.framesPerCheckpoint = 100, .quietPeriod = 10s, .configure = {}});
    EXPECT_NE(checkpointer.threadId(), std::this_thread::get_id());
    EXPECT_EQ(intValue(*m_db, "PRAGMA wal_autocheckpoint"), 0);  // the connection's own: off
    for (int round = 1; round <= 20; ++round) {
      writePages(150);
      // A checkpoint only waits for its turn: the next write may restart the WAL once it ran.
      ASSERT_TRUE(waitFor([&] { return checkpointer.checkpoints() >= round; })) << round;
    }
    EXPECT_GE(fileBytes(), 20 * 150 * 3900);
    // Without checkpoints the WAL would hold all 3000 pages (12 MB).
    EXPECT_LT(walBytes(), 2 * 1024 * 1024);
  }
  EXPECT_EQ(intValue(*m_db, "PRAGMA wal_autocheckpoint"), 1000);  // given back
}

TEST_F(WalCheckpointerTest, SmallWritesReachTheFileAfterTheQuietPeriod) {
  WalCheckpointer checkpointer(m_db,
                               {.framesPerCheckpoint = 1000, .quietPeriod = 50ms, .configure = {}});
  const std::int64_t before = fileBytes();
  writePages(3);
  // The file grows while the checkpoint runs; it is counted once it returned.
  EXPECT_TRUE(
      waitFor([&] { return fileBytes() >= before + 3 * 3900 && checkpointer.checkpoints() >= 1; }));
  // Nothing written: no further checkpoint.
  const int done = checkpointer.checkpoints();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(checkpointer.checkpoints(), done);
}

TEST_F(WalCheckpointerTest, ACheckpointConnectionThatDoesNotOpenLeavesTheConnectionItsOwn) {
  m_db->exec("PRAGMA journal_mode=DELETE");
  const std::string renamed = m_path + ".moved";
  ASSERT_EQ(std::rename(m_path.c_str(), renamed.c_str()), 0);  // the file the path names is gone
  EXPECT_THROW({ WalCheckpointer checkpointer(m_db, {}); }, SqliteError);
  EXPECT_EQ(intValue(*m_db, "PRAGMA wal_autocheckpoint"), 1000);
}

#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "data/local/synced_table_listener.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/database.h"
#include "support/time/clock.h"

namespace tarvio::data::test {

// Records the synced tables the stores report changed, in order.
class RecordingSyncedTableListener : public SyncedTableListener {
 public:
  void syncedTableChanged(std::string_view table) override {
    marked.emplace(table);
    ++count;
  }
  std::set<std::string, std::less<>> marked;
  int count = 0;
};

// A fresh tarvio.db in a temporary folder with two accounts, a clock that moves only when told,
// and an empty record of sync marks.
class LibraryDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    helper = std::make_unique<DatabaseHelper>(m_dir.path());
    db = support::blockingWait(helper->database());
    account = addAccount("alice");
    otherAccount = addAccount("bob");
    SyncedTableListener::install(&m_syncListener);
  }
  void TearDown() override { SyncedTableListener::install(nullptr); }

  std::int64_t addAccount(const std::string& user) {
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                "http://panel.test", user);
    return db->lastInsertRowId();
  }

  template <typename T>
  T wait(QCoro::Task<T>&& task) {
    return support::blockingWait(std::move(task));
  }

  const std::set<std::string, std::less<>>& marks() const { return m_syncListener.marked; }
  int markCount() const { return m_syncListener.count; }
  void clearMarks() {
    m_syncListener.marked.clear();
    m_syncListener.count = 0;
  }

  std::int64_t count(const std::string& sql) {
    return std::get<std::int64_t>(db->queryValue(sql).value());
  }

  QString folder() const { return m_dir.path(); }

  QTemporaryDir m_dir;  // first, so the database closes before the folder goes
  support::ManualClock clock{1'700'000'000'000};
  std::unique_ptr<DatabaseHelper> helper;
  std::shared_ptr<support::sqlite::Database> db;
  std::int64_t account = 0;
  std::int64_t otherAccount = 0;

 private:
  RecordingSyncedTableListener m_syncListener;
};

}  // namespace tarvio::data::test

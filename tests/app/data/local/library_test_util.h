#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/local/database_helper.h"
#include "settings/user_sync_mark_recorder.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/database.h"
#include "support/time/clock.h"

namespace tarvio::data::test {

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
    settings::UserSyncMarkRecorder::instance().clear();
  }
  void TearDown() override { settings::UserSyncMarkRecorder::instance().clear(); }

  std::int64_t addAccount(const std::string& user) {
    db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                "http://panel.test", user);
    return db->lastInsertRowId();
  }

  template <typename T>
  T wait(QCoro::Task<T>&& task) {
    return support::blockingWait(std::move(task));
  }

  const std::set<std::string, std::less<>>& marks() const {
    return settings::UserSyncMarkRecorder::instance().marked();
  }
  int markCount() const { return settings::UserSyncMarkRecorder::instance().markCount(); }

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
};

}  // namespace tarvio::data::test

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/database.h"
#include "support/time/clock.h"

namespace tarvio::data::test {

// A real tarvio.db in a temporary folder with one account, and a clock that stands still.
class CatalogueCacheTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStart = 1'700'000'000'000;

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_account = addAccount("viewer");
  }

  // The helper's connection, for statements the caches do not offer. Not held across calls: the
  // caches ask the helper for the connection before every statement.
  std::shared_ptr<support::sqlite::Database> db() { return run(m_helper.database()); }

  std::int64_t addAccount(const std::string& user) {
    const auto connection = db();
    connection->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                        "http://panel.test", user);
    return connection->lastInsertRowId();
  }

  template <class T>
  static T run(QCoro::Task<T>&& task) {
    return support::blockingWait(std::move(task));
  }

  std::int64_t intValue(const std::string& sql) {
    return std::get<std::int64_t>(*db()->queryValue(sql));
  }

  QTemporaryDir m_dir;
  DatabaseHelper m_helper{m_dir.path()};
  support::ManualClock m_clock{kStart};
  std::int64_t m_account = 0;
};

}  // namespace tarvio::data::test

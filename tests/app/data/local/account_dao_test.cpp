#include "data/local/account_dao.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using support::blockingWait;

namespace {

class AccountDaoTest : public ::testing::Test {
 protected:
  std::shared_ptr<support::sqlite::Database> db() { return blockingWait(helper.database()); }
  std::int64_t count(const std::string& sql) {
    return std::get<std::int64_t>(*db()->queryValue(sql));
  }

  QTemporaryDir dir;
  data::DatabaseHelper helper{dir.path()};
  support::ManualClock clock{1'000};
  data::AccountDao dao{helper, clock};
};

TEST_F(AccountDaoTest, SigningInAgainKeepsTheRowAndMakesItTheOnlyActiveOne) {
  const auto first = blockingWait(dao.upsertAccount({100, 1, "http://a.tv", "ana", std::nullopt}));
  EXPECT_EQ(first.displayName, "ana");
  EXPECT_TRUE(first.isActive);
  const auto createdAt =
      count("SELECT created_at FROM accounts WHERE id = " + std::to_string(first.id));
  blockingWait(
      dao.upsertAccount({100, 1, "http://b.tv", "ana", "Ana pe B"}));  // same name, other server

  clock.set(5'000);
  const auto again = blockingWait(dao.upsertAccount({200, 3, "http://a.tv", "ana", std::nullopt}));
  EXPECT_EQ(again.id, first.id);
  EXPECT_EQ(again.lastLoginAt, 5'000);
  EXPECT_EQ(again.expDate, 200);
  EXPECT_EQ(again.maxConnections, 3);
  EXPECT_EQ(again.displayName, "ana");  // kept when none is given
  EXPECT_EQ(count("SELECT created_at FROM accounts WHERE id = " + std::to_string(first.id)),
            createdAt);
  EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE is_active = 1"), 1);
  EXPECT_EQ(blockingWait(dao.getActiveAccount())->id, first.id);

  const auto onB = blockingWait(dao.findByServerAndUser("http://b.tv", "ana"));
  ASSERT_TRUE(onB);
  EXPECT_EQ(onB->displayName, "Ana pe B");
  EXPECT_FALSE(blockingWait(dao.findByServerAndUser("http://B.tv", "ana")));  // exact comparison
}

TEST_F(AccountDaoTest, AnUpsertEmptiesAPasswordLeftInTheRowByAnOlderFile) {
  db()->execute(
      "INSERT INTO accounts (server_url, username, password) VALUES ('http://a.tv', 'ana', 'old')");
  const auto id = db()->lastInsertRowId();
  EXPECT_EQ(blockingWait(dao.getStoredPassword(id)), "old");
  blockingWait(dao.upsertAccount({0, 0, "http://a.tv", "ana", std::nullopt}));
  EXPECT_EQ(blockingWait(dao.getStoredPassword(id)), "");
  EXPECT_EQ(blockingWait(dao.getStoredPassword(id + 100)), std::nullopt);
}

TEST_F(AccountDaoTest, AFailedUpsertLeavesTheActiveAccountActive) {
  const auto active = blockingWait(dao.upsertAccount({0, 0, "http://a.tv", "ana", std::nullopt}));
  // A row that cannot be read back makes the upsert fail after its first statements.
  db()->execute(
      "INSERT INTO accounts (server_url, username, password, exp_date) VALUES ('http://b.tv', "
      "'bob', '', 'x')");
  EXPECT_THROW(blockingWait(dao.upsertAccount({0, 0, "http://b.tv", "bob", std::nullopt})),
               support::sqlite::SqliteTypeError);
  const auto stillActive = blockingWait(dao.getActiveAccount());
  ASSERT_TRUE(stillActive);
  EXPECT_EQ(stillActive->id, active.id);
}

TEST_F(AccountDaoTest, SignOutStepsLeaveTheRowWithoutPasswordOrActivity) {
  const auto a = blockingWait(dao.upsertAccount({0, 0, "http://a.tv", "ana", std::nullopt}));
  db()->execute("UPDATE accounts SET password = 'x' WHERE id = ?", a.id);
  blockingWait(dao.clearStoredPassword(a.id));
  blockingWait(dao.deactivateAll());
  EXPECT_FALSE(blockingWait(dao.getActiveAccount()));
  EXPECT_EQ(blockingWait(dao.getStoredPassword(a.id)), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 1);
}

}  // namespace

/*
 * Gives the user sync tests a common ground to start from and ways to look at the outcome. The
 * panel starts listening in the constructor, and SetUp then opens the database and fills it and
 * the store before the test body runs. A test builds its service from the options made here, lets
 * it talk to the panel, and then reads the stored keys, the table rows and the number of requests
 * received.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "app/panel/operator/operator_test_util.h"
#include "data/local/database_helper.h"
#include "operator_panel.h"
#include "settings/user_sync_service.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/time/clock.h"

namespace tarvio::settings::test {

// A temporary database with two accounts, an in-memory keyring holding the device token, and
// the loopback operator panel on two addresses.
class UserSyncFixture : public ::testing::Test {
 protected:
  // A fixed start lets tests write times as offsets, such as kStart + 5 after advancing the clock
  // by 5.
  static constexpr std::int64_t kStart = 1'700'000'000'000;

  UserSyncFixture() : panel(panel::test::kAppKey, 2) { panel.start(); }

  void SetUp() override {
    db = support::blockingWait(helper.database());
    db->exec(
        "INSERT INTO accounts (id, server_url, username, password) VALUES "
        "(1, 'http://127.0.0.1', 'a', 'p'), (2, 'http://127.0.0.1', 'b', 'p')");
    // Without a token the service sends neither pushes nor pulls.
    support::blockingWait(store.write("qor_device_token", "device-token"));
  }

  // The options point at the fixture's clock, so a service must not outlive the fixture. The long
  // default delay keeps the push timer out of tests that push by hand.
  UserSyncServiceOptions options(std::chrono::milliseconds pushDelay = std::chrono::seconds(7)) {
    return UserSyncServiceOptions{
        .pushDelay = pushDelay,
        .clock = &clock,
        .config = panel::PanelSyncConfig(panel::test::settingsFor(panel.baseUrls())),
        .timeouts = panel::test::quickTimeouts(),
    };
  }

  std::string stored(const char* key) const {
    const auto found = store.entries().find(QString::fromLatin1(key));
    return found == store.entries().end() ? "<none>" : found->second.toStdString();
  }

  // For queries that yield one integer, such as COUNT(*); std::get throws on a value of another
  // type.
  std::int64_t count(const std::string& sql) {
    return std::get<std::int64_t>(*db->queryValue(sql));
  }

  void addFavourite(std::int64_t account, std::int64_t contentId, std::int64_t createdAt) {
    db->execute(
        "INSERT INTO favorites (account_id, content_type, content_id, title, created_at) "
        "VALUES (?, 'live', ?, 'Channel', ?)",
        account, contentId, createdAt);
  }

  // Sums both addresses, as a request may go to either. A request counts once it arrives, even
  // while its answer is still held back.
  int pushes() {
    int n = 0;
    for (int i = 0; i < panel.addressCount(); ++i) {
      n += static_cast<int>(panel.address(i).requests(test_panel::OperatorPanel::kPushPath).size());
    }
    return n;
  }
  int pulls() {
    int n = 0;
    for (int i = 0; i < panel.addressCount(); ++i) {
      n += static_cast<int>(panel.address(i).requests(test_panel::OperatorPanel::kPullPath).size());
    }
    return n;
  }

  // The folder is declared before the helper that opens a database in it, so it is created first
  // and removed last.
  QTemporaryDir dir;
  data::DatabaseHelper helper{dir.path()};
  std::shared_ptr<support::sqlite::Database> db;
  support::secure_store::InMemorySecureStore store;
  support::ManualClock clock{kStart};
  test_panel::OperatorPanel panel;
};

}  // namespace tarvio::settings::test

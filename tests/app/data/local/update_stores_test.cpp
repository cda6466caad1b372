/*
 * Runs two data access objects against a real SQLite file: one for the update settings, one for
 * crash counting and install history. Rows are put in through the DAO or with plain SQL through
 * db(), then read back through the DAO, with a few columns checked directly. The settings' time
 * stamp comes from the fixture's still clock, so it can be compared exactly. The crash test is one
 * long sequence in which the steps build on the state left before them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/data/local/schema_test_util.h"
#include "app/data/local/temp_store.h"
#include "data/local/database_helper.h"
#include "data/local/ota_rollback_dao.h"
#include "data/local/update_settings_dao.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

using namespace tarvio;
using namespace tarvio::data;
using support::blockingWait;

namespace {

class UpdateStores : public data::test::TempDatabaseTest {
 protected:
  // The caller gives the install time, so a test decides which row is newest. An empty apkPath
  // makes a row with no package to go back to.
  void addHistory(const std::string& version, std::int64_t installedAt, const std::string& source,
                  const std::string& apkPath) {
    db()->execute(
        "INSERT INTO ota_install_history (version, channel, installed_at, source, apk_path, "
        "sha256) VALUES (?, 'stable', ?, ?, ?, '')",
        version, installedAt, source, apkPath);
  }
};

}  // namespace

TEST_F(UpdateStores, SettingsDefaultsWithoutARowAndNullColumns) {
  UpdateSettingsDao dao(helper, clock);
  db()->exec("DELETE FROM app_update_settings");
  EXPECT_EQ(blockingWait(dao.getSettings()), UpdateSettings{});

  // A table from an older file may hold NULLs where today's schema has defaults.
  db()->exec("DROP TABLE app_update_settings");
  db()->exec(
      "CREATE TABLE app_update_settings (id INTEGER PRIMARY KEY, auto_check INTEGER, "
      "auto_download_wifi INTEGER, update_channel TEXT, last_check_at INTEGER, "
      "last_installed_version TEXT, snoozed_update_version TEXT, updated_at INTEGER)");
  db()->exec(
      "INSERT INTO app_update_settings (id, auto_check, auto_download_wifi) VALUES (1, NULL, 2)");
  // auto_check is NULL and reads as true; auto_download_wifi is 2 and reads as false.
  // update_channel was left out of the insert, so it is NULL too and reads as "stable".
  const auto s = blockingWait(dao.getSettings());
  EXPECT_TRUE(s.autoCheck);
  EXPECT_FALSE(s.autoDownloadWifi);  // only 1 is true
  EXPECT_EQ(s.channel, "stable");
}

TEST_F(UpdateStores, SettingsRoundTripWithTheirTimeStamp) {
  UpdateSettingsDao dao(helper, clock);
  const UpdateSettings saved{.autoCheck = false,
                             .autoDownloadWifi = true,
                             .channel = "beta",
                             .lastCheckAt = 42,
                             .lastInstalledVersion = "300.2.178",
                             .snoozedUpdateVersion = std::nullopt};
  blockingWait(dao.saveSettings(saved));
  EXPECT_EQ(blockingWait(dao.getSettings()), saved);
  EXPECT_EQ(
      tarvio::test::intValue(*db(), "SELECT updated_at FROM app_update_settings WHERE id = 1"),
      clock.nowMs());
  // Saving must leave a single settings row, the one with id 1 that was read above.
  EXPECT_EQ(tarvio::test::intValue(*db(), "SELECT COUNT(*) FROM app_update_settings"), 1);
}

// Once the row exists, consumePendingCleanBoot acts as a start: a flag of 1 is cleared and the
// streak stays as it is, while a flag of 0 adds one to the streak. markCleanBoot sets the flag and
// puts the streak back to 0.
TEST_F(UpdateStores, CrashStreakCountsColdStartsWithoutAReadyState) {
  OtaRollbackDao dao(helper);
  db()->exec("DELETE FROM ota_recovery_meta");
  EXPECT_EQ(blockingWait(dao.getCrashStreak()), 0);

  blockingWait(dao.consumePendingCleanBoot());  // no row: made as (0, 0)
  EXPECT_EQ(blockingWait(dao.getCrashStreak()), 0);
  blockingWait(dao.markCleanBoot());
  blockingWait(dao.consumePendingCleanBoot());  // after a clean run
  EXPECT_EQ(blockingWait(dao.getCrashStreak()), 0);
  EXPECT_EQ(tarvio::test::intValue(*db(), "SELECT pending_clean_boot FROM ota_recovery_meta"), 0);
  blockingWait(dao.consumePendingCleanBoot());  // the last run never got ready
  EXPECT_EQ(blockingWait(dao.getCrashStreak()), 1);
  // Two more starts with no markCleanBoot between them take the streak from 1 to 3.
  blockingWait(dao.consumePendingCleanBoot());
  blockingWait(dao.consumePendingCleanBoot());
  EXPECT_EQ(blockingWait(dao.getCrashStreak()), 3);
  blockingWait(dao.markCleanBoot());
  EXPECT_EQ(blockingWait(dao.getCrashStreak()), 0);
  blockingWait(dao.consumePendingCleanBoot());
  EXPECT_EQ(blockingWait(dao.getCrashStreak()), 0);
}

TEST_F(UpdateStores, HistoryLookups) {
  OtaRollbackDao dao(helper);
  EXPECT_TRUE(blockingWait(dao.listHistory()).empty());
  EXPECT_FALSE(blockingWait(dao.currentInstallRecord("3.0")));
  EXPECT_FALSE(blockingWait(dao.previousInstall("3.0")));
  EXPECT_FALSE(blockingWait(dao.hasInstallSource("3.0")));

  // previousInstall looks for the package on disk, so the file has to exist; its content does not
  // matter here and it stays empty.
  const QString kept = dir.filePath("kept-2.0.apk");
  QFile f(kept);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  addHistory("1.0", 100, "ota", dir.filePath("gone-1.0.apk").toStdString());
  addHistory("2.0", 200, "pre_ota", kept.toStdString());
  addHistory("3.0", 300, "ota", "");
  addHistory("3.0", 400, "ota", "");
  for (int i = 0; i < 3; ++i) addHistory("0." + std::to_string(i), i, "ota", "");

  EXPECT_EQ(blockingWait(dao.currentInstallRecord("3.0"))->installedAt, 400);
  // The newest row of another version is 2.0 at time 200, and its package exists, so that row is
  // returned.
  const auto previous = blockingWait(dao.previousInstall("3.0"));
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->version, "2.0");
  // The newest other version's package is gone: older rows are not looked at.
  EXPECT_FALSE(blockingWait(dao.previousInstall("2.0")));
  // The 2.0 row has source "pre_ota" and a package on disk; the two 3.0 rows have neither.
  EXPECT_TRUE(blockingWait(dao.hasInstallSource("2.0")));
  EXPECT_FALSE(blockingWait(dao.hasInstallSource("3.0")));

  // Seven rows are stored but only the newest five come back: times 400, 300, 200, 100 and 2.
  const auto history = blockingWait(dao.listHistory());
  ASSERT_EQ(history.size(), 5u);
  EXPECT_EQ(history.front().installedAt, 400);
  EXPECT_EQ(history.back().installedAt, 2);
}

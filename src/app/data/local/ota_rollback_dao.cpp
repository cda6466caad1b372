/*
 * Answers questions about past installs and keeps a streak counter with a pending mark in row 1 of
 * a second table. markCleanBoot sets the mark, and the next consumePendingCleanBoot uses it up to
 * decide whether the streak grows. The history methods only read, ordering by install time where
 * the newest rows matter.
 */
#include "data/local/ota_rollback_dao.h"

#include <utility>

#include <QFileInfo>
#include <QString>

#include "support/sqlite/transaction.h"

namespace tarvio::data {

using support::sqlite::Transaction;
using support::sqlite::TransactionKind;

OtaRollbackDao::OtaRollbackDao(DatabaseHelper& helper) : m_helper(helper) {}

QCoro::Task<std::optional<OtaInstallRecord>> OtaRollbackDao::currentInstallRecord(
    std::string version) {
  auto db = co_await m_helper.database();
  const auto rows = db->query(
      "SELECT * FROM ota_install_history WHERE version = ? ORDER BY installed_at DESC LIMIT 1",
      version);
  if (rows.empty()) co_return std::nullopt;
  co_return OtaInstallRecord::fromRow(rows.front());
}

QCoro::Task<std::optional<OtaInstallRecord>> OtaRollbackDao::previousInstall(
    std::string currentVersion) {
  auto db = co_await m_helper.database();
  const auto rows = db->query(
      "SELECT * FROM ota_install_history WHERE version != ? ORDER BY installed_at DESC LIMIT 1",
      currentVersion);
  if (rows.empty()) co_return std::nullopt;
  auto record = OtaInstallRecord::fromRow(rows.front());
  // isFile is false for a missing path and for a directory, so both give none.
  if (record.apkPath.empty() || !QFileInfo(QString::fromStdString(record.apkPath)).isFile()) {
    co_return std::nullopt;
  }
  co_return record;
}

QCoro::Task<std::vector<OtaInstallRecord>> OtaRollbackDao::listHistory() {
  auto db = co_await m_helper.database();
  std::vector<OtaInstallRecord> records;
  for (const auto& row :
       db->query("SELECT * FROM ota_install_history ORDER BY installed_at DESC LIMIT 5")) {
    records.push_back(OtaInstallRecord::fromRow(row));
  }
  co_return records;
}

QCoro::Task<bool> OtaRollbackDao::hasInstallSource(std::string version) {
  auto db = co_await m_helper.database();
  // Only the presence of a row counts; the selected 1 carries no meaning.
  co_return db
      ->queryValue(
          "SELECT 1 FROM ota_install_history WHERE version = ? AND source = 'pre_ota' "
          "LIMIT 1",
          version)
      .has_value();
}

QCoro::Task<std::int64_t> OtaRollbackDao::getCrashStreak() {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare("SELECT crash_streak FROM ota_recovery_meta WHERE id = 1");
  if (!stmt.step()) co_return 0;
  co_return stmt.columnOptionalInt(0).value_or(0);
}

QCoro::Task<void> OtaRollbackDao::markCleanBoot() {
  auto db = co_await m_helper.database();
  // Replacing the whole row resets the streak and sets the mark in one statement, whether or not
  // the row existed.
  db->execute(
      "INSERT OR REPLACE INTO ota_recovery_meta (id, crash_streak, pending_clean_boot) "
      "VALUES (1, 0, 1)");
}

QCoro::Task<void> OtaRollbackDao::consumePendingCleanBoot() {
  auto db = co_await m_helper.database();
  // An immediate transaction takes the write lock before the read, so no other connection can
  // change the row between the SELECT and the UPDATE and have its change overwritten.
  Transaction tx(*db, TransactionKind::immediate);
  std::optional<std::pair<std::int64_t, bool>> meta;  // streak, pending
  {
    // The inner block ends the statement's life before the writes and the commit.
    auto stmt =
        db->prepare("SELECT crash_streak, pending_clean_boot FROM ota_recovery_meta WHERE id = 1");
    if (stmt.step()) {
      meta.emplace(stmt.columnOptionalInt(0).value_or(0),
                   stmt.columnOptionalInt(1).value_or(0) == 1);
    }
  }
  // With no row there is no earlier run to judge, so this start is not counted.
  if (!meta) {
    db->execute(
        "INSERT INTO ota_recovery_meta (id, crash_streak, pending_clean_boot) VALUES (1, 0, 0)");
  } else {
    // After markCleanBoot the row is (0, 1) and becomes (0, 0) here; further starts without a new
    // mark give (1, 0), then (2, 0).
    const auto [streak, pending] = *meta;
    db->execute(
        "UPDATE ota_recovery_meta SET crash_streak = ?, pending_clean_boot = 0 WHERE id = 1",
        pending ? streak : streak + 1);
  }
  tx.commit();
}

}  // namespace tarvio::data

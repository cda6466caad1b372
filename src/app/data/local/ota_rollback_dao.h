#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/ota_install_record.h"

namespace tarvio::data {

// Reads the install history (ota_install_history) and keeps the crash-recovery counters of
// the single row of ota_recovery_meta. Database errors reach the caller.
class OtaRollbackDao {
 public:
  explicit OtaRollbackDao(DatabaseHelper& helper);

  // The newest history row of that version, or none.
  QCoro::Task<std::optional<OtaInstallRecord>> currentInstallRecord(std::string version);
  // The newest history row of another version, when its kept package file still exists.
  // Older rows are not looked at.
  QCoro::Task<std::optional<OtaInstallRecord>> previousInstall(std::string currentVersion);
  // The 5 newest history rows, newest first.
  QCoro::Task<std::vector<OtaInstallRecord>> listHistory();
  // A "pre_ota" row of that version exists.
  QCoro::Task<bool> hasInstallSource(std::string version);

  // Cold starts in a row that did not reach the ready state; 0 without a row or value.
  QCoro::Task<std::int64_t> getCrashStreak();
  // The program reached its ready state: the streak is 0 and the next cold start is clean.
  QCoro::Task<void> markCleanBoot();
  // Once at every cold start: keeps the streak after a clean run, else adds one; clears the
  // pending mark. Makes row 1 (0, 0) when it is missing.
  QCoro::Task<void> consumePendingCleanBoot();

 private:
  DatabaseHelper& m_helper;  // borrowed
};

}  // namespace tarvio::data

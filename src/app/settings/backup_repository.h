#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>

#include "support/sqlite/database.h"
#include "support/sqlite/statement.h"

namespace tarvio::data {
class DatabaseHelper;
}

namespace tarvio::settings {

// The user's portable copy of an account's own data and the device's settings: "backup.json"
// in the documents folder, version 2, indented by two blanks. The export writes the nine tables
// as stored; the import restores a file into the signed-in account in one transaction, through
// the checked row writer (a key the local table lacks, or a value that is an object, array or
// boolean, rolls the whole restore back). UI thread only.
class BackupRepository {
 public:
  static constexpr int kVersion = 2;
  static constexpr std::int64_t kMaxFileBytes = 64LL * 1024 * 1024;
  static constexpr std::string_view kFileName = "backup.json";
  // The tables of the file in its order: the seven user tables, then the two offline ones,
  // which only files above version 1 restore.
  static constexpr std::array<std::string_view, 9> kTables{"favorites",
                                                           "continue_watching",
                                                           "user_agent_settings",
                                                           "tv_experience_settings",
                                                           "parental_settings",
                                                           "app_preferences",
                                                           "epg_settings",
                                                           "offline_download_items",
                                                           "offline_download_settings"};
  static constexpr std::size_t kUserTableCount = 7;

  // `documentsFolder` empty: the user's documents folder.
  explicit BackupRepository(std::shared_ptr<data::DatabaseHelper> database,
                            QString documentsFolder = {});

  // Writes the file through a save file (a failed write keeps the earlier one) and returns its
  // full path. BackupException when the folder is unavailable or the write fails.
  QCoro::Task<QString> exportBackup(std::int64_t accountId);
  // Restores the file at `path` into `accountId`. BackupException for a missing, too large or
  // newer file and one without an object or its "tables"; the JSON reader's errors for bad text
  // or a "version" that is no integer; SyncedRowError or a database error rolls back.
  QCoro::Task<void> importBackup(std::int64_t accountId, QString path);

  // Exported and restored whole, not by account.
  static bool isGlobal(std::string_view table);
  // Whose restored rows get new numbers (the file's "id" is dropped).
  static bool numbersRows(std::string_view table);
  // The table's rows as a plain read returns them, those of the account for a per-account one.
  static std::vector<support::sqlite::Row> exportRows(support::sqlite::Database& db,
                                                      std::string_view table,
                                                      std::int64_t accountId);
  // The document text of an export (the writer's indented layout).
  static std::string exportText(support::sqlite::Database& db, std::int64_t accountId,
                                const std::string& createdAt);
  // Restores a file's text inside one transaction.
  static void restoreText(support::sqlite::Database& db, std::int64_t accountId, std::string text);

  QString documentsFolder() const;

 private:
  std::shared_ptr<data::DatabaseHelper> m_database;
  QString m_documentsFolder;
};

}  // namespace tarvio::settings

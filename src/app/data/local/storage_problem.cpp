#include "data/local/storage_problem.h"

#include <cerrno>

#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "support/sqlite/database.h"
#include "support/sqlite/sqlite_error.h"

namespace tarvio::data {

namespace {

// Below this much free room SQLite cannot grow its journal or its shared-memory file.
constexpr qint64 kLeastFreeBytes = 1024 * 1024;

// The nearest folder that exists: a missing data folder is made below it.
QString existingFolder(const QString& folder) {
  QDir dir(folder);
  while (!dir.exists() && !dir.isRoot()) {
    if (!dir.cdUp()) break;
  }
  return dir.absolutePath();
}

// access() answers EROFS on a read-only mount and EACCES without the right, for root as well.
bool takesNoWrites(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  return ::access(native.constData(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
}

bool folderReadOnly(const QString& folder) {
  const QString existing = existingFolder(folder);
  if (takesNoWrites(existing)) return true;
  const QString file = QDir(folder).filePath(QStringLiteral("tarvio.db"));
  return QFileInfo::exists(file) && takesNoWrites(file);
}

bool folderFull(const QString& folder) {
  QStorageInfo storage(existingFolder(folder));
  return storage.isValid() && storage.bytesAvailable() >= 0 &&
         storage.bytesAvailable() < kLeastFreeBytes;
}

}  // namespace

StorageProblem StorageProblem::ofFailedOpen(const QString& folder,
                                            const std::exception_ptr& error) {
  int code = 0;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const support::sqlite::SqliteError& e) {
    code = e.code();
  } catch (...) {
  }
  if (code == SQLITE_FULL) return {Kind::full, folder};
  if (!folder.isEmpty() && folderReadOnly(folder)) return {Kind::readOnly, folder};
  if (code == SQLITE_READONLY) return {Kind::readOnly, folder};
  if (!folder.isEmpty() && folderFull(folder)) return {Kind::full, folder};
  return {Kind::unusable, folder};
}

std::optional<StorageProblem> StorageProblem::ofOpened(const QString& folder,
                                                       support::sqlite::Database& db) {
  if (sqlite3_db_readonly(db.handle(), "main") == 1 || folderReadOnly(folder)) {
    return StorageProblem{Kind::readOnly, folder};
  }
  if (folderFull(folder)) return StorageProblem{Kind::full, folder};
  return std::nullopt;
}

}  // namespace tarvio::data

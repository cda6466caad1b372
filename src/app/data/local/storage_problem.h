#pragma once

#include <exception>
#include <optional>

#include <QString>

namespace tarvio::support::sqlite {
class Database;
}

namespace tarvio::data {

// Why the folder of the program's database cannot keep it: the folder (or the file) takes no
// writes, the disk has no room, or the database cannot be opened for another reason.
struct StorageProblem {
  enum class Kind { readOnly, full, unusable };

  Kind kind = Kind::unusable;
  QString folder;

  // The problem behind an open of the database in `folder` that failed with `error`: the
  // folder's own state first (a read-only mount or file, no free room), then SQLite's code.
  static StorageProblem ofFailedOpen(const QString& folder, const std::exception_ptr& error);
  // The problem of a database that opened but takes no writes or has no room to grow; none
  // when it can be written.
  static std::optional<StorageProblem> ofOpened(const QString& folder,
                                                support::sqlite::Database& db);

  bool operator==(const StorageProblem&) const = default;
};

}  // namespace tarvio::data

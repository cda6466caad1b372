/*
 * Writes an account's rows and the device-wide tables to one JSON file and restores them from it.
 * The export checks the folder, reads the tables into a complete text and only then writes the
 * file. The import reads the file with a size limit, opens the database and hands the text to
 * restoreText, which checks the document before a single transaction replaces table after table.
 * Both directions walk kTables and ask isGlobal, so they agree on which rows belong to a backup.
 */
#include "settings/backup_repository.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "data/local/database_helper.h"
#include "settings/backup_exception.h"
#include "settings/synced_row_writer.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"
#include "support/sqlite/transaction.h"

namespace tarvio::settings {

namespace json = support::json;
namespace sqlite = support::sqlite;

namespace {

void writeCell(json::Writer& w, const sqlite::Value& cell) {
  if (std::holds_alternative<std::int64_t>(cell)) {
    w.value(std::get<std::int64_t>(cell));
  } else if (std::holds_alternative<double>(cell)) {
    w.value(std::get<double>(cell));
  } else if (std::holds_alternative<std::string>(cell)) {
    w.value(std::get<std::string>(cell));
  } else if (std::holds_alternative<std::monostate>(cell)) {
    w.null();
  } else {
    // No backed-up table has a binary column; one would not survive the file.
    throw BackupException("backup.json: coloană binară neașteptată");
  }
}

// The file's version: absent means 1; present, it must be an integer.
std::int64_t versionOf(const json::Value& root) {
  const json::Value version = root["version"];
  if (version.isMissing()) return 1;
  if (const auto integer = version.int64(); version.isInteger() && integer) return *integer;
  throw json::JsonTypeError(std::string("\"version\" is a ") + json::kindName(version.kind()) +
                            ", not an integer");
}

}  // namespace

BackupRepository::BackupRepository(std::shared_ptr<data::DatabaseHelper> database,
                                   QString documentsFolder)
    : m_database(std::move(database)), m_documentsFolder(std::move(documentsFolder)) {}

QString BackupRepository::documentsFolder() const {
  if (!m_documentsFolder.isEmpty()) return m_documentsFolder;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool BackupRepository::isGlobal(std::string_view table) {
  return table == "user_agent_settings" || table == "app_preferences" || table == "epg_settings";
}

bool BackupRepository::numbersRows(std::string_view table) {
  return table == "favorites" || table == "continue_watching" || table == "parental_settings" ||
         table == "offline_download_items";
}

std::vector<sqlite::Row> BackupRepository::exportRows(sqlite::Database& db, std::string_view table,
                                                      std::int64_t accountId) {
  // Only the fixed names of kTables reach this text.
  const std::string sql = "SELECT * FROM " + SyncedRowWriter::quoted(table);
  if (isGlobal(table)) return db.query(sql);
  return db.query(sql + " WHERE account_id = ?", accountId);
}

std::string BackupRepository::exportText(sqlite::Database& db, std::int64_t accountId,
                                         const std::string& createdAt) {
  json::Writer w(json::Writer::Layout::indented);
  w.beginObject().field("version", kVersion).field("account_id", accountId);
  w.field("created_at", createdAt).key("tables").beginObject();
  for (const std::string_view table : kTables) {
    // A table without rows is still written, as an empty array; a restore then clears the local
    // table, while a key left out would keep it.
    w.key(table).beginArray();
    for (const sqlite::Row& row : exportRows(db, table, accountId)) {
      w.beginObject();
      for (std::size_t i = 0; i < row.names().size(); ++i) {
        w.key(row.names()[i]);
        writeCell(w, row.values()[i]);
      }
      w.endObject();
    }
    w.endArray();
  }
  w.endObject().endObject();
  return w.take();
}

QCoro::Task<QString> BackupRepository::exportBackup(std::int64_t accountId) {
  const QString folder = documentsFolder();
  if (folder.isEmpty()) throw BackupException("Folderul Documente nu este disponibil");
  // Members are read only before the await: the database helper is held by a local copy, and the
  // rest works on locals and static functions.
  auto database = m_database;
  const std::shared_ptr<sqlite::Database> db = co_await database->database();
  const std::string createdAt = QDateTime::currentDateTime()
                                    .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                                    .toStdString();
  // The whole text exists before the file is opened, so a failing read or a binary cell leaves the
  // earlier backup untouched.
  const std::string text = exportText(*db, accountId, createdAt);

  if (!QDir().mkpath(folder)) throw BackupException("Folderul Documente nu este disponibil");
  const QString path = QDir(folder).filePath(QString::fromUtf8(kFileName.data(), kFileName.size()));
  // Unbuffered: a write that fails part way (a full disk) is seen here, before the commit
  // replaces the earlier file; buffered, the failure came only with the commit's flush, which
  // still renamed the cut file into place.
  QSaveFile file(path);
  // The chain stops at the first failure, so commit runs only after a full write; without it
  // QSaveFile drops its temporary file and the earlier one stays.
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) ==
                           static_cast<qint64>(text.size()) &&
                       file.commit();
  if (!written) {
    throw BackupException("Nu s-a putut scrie backup.json: " + file.errorString().toStdString());
  }
  co_return path;
}

QCoro::Task<void> BackupRepository::importBackup(std::int64_t accountId, QString path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile()) {
    throw BackupException("Fișier backup inexistent: " + path.toStdString());
  }
  // The size is checked before anything is read: 64 MiB is 67108864 bytes, so a file of exactly
  // that size passes and one byte more is refused.
  if (info.size() > kMaxFileBytes) throw BackupException("backup.json prea mare");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw BackupException("Nu s-a putut citi backup.json: " + file.errorString().toStdString());
  }
  // Read at most one byte past the limit: a file that grew since the check is refused too.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) throw BackupException("backup.json prea mare");
  file.close();

  auto database = m_database;
  const std::shared_ptr<sqlite::Database> db = co_await database->database();
  restoreText(*db, accountId, bytes.toStdString());
}

void BackupRepository::restoreText(sqlite::Database& db, std::int64_t accountId, std::string text) {
  const json::Document doc = json::Document::parse(std::move(text));
  const json::Value root = doc.root();
  if (!root.isObject()) throw BackupException("backup.json invalid");
  const json::Value tables = root["tables"];
  if (!tables.isObject()) throw BackupException("backup.json fără bloc tables");
  const std::int64_t version = versionOf(root);
  if (version > kVersion) {
    throw BackupException("backup.json dintr-o versiune mai nouă (" + std::to_string(version) +
                          ")");
  }
  // Version 1, also the value for a file without one, restores the first seven tables; version 2
  // restores all nine. Offline tables in a version 1 file are ignored and the local ones keep
  // their rows.
  const std::size_t restored = version > 1 ? kTables.size() : kUserTableCount;

  // Opened after the document checks, so a file they refuse changes no row. Immediate takes
  // SQLite's write lock up front, before the first delete; a throw from any row skips the commit
  // and undoes the clearing too.
  sqlite::Transaction transaction(db, sqlite::TransactionKind::immediate);
  SyncedRowWriter writer(db);
  for (std::size_t t = 0; t < restored; ++t) {
    const std::string_view table = kTables[t];
    const json::Value rows = tables[table];
    // A missing or malformed table keeps its local rows; only an array, even an empty one,
    // replaces them.
    if (!rows.isArray()) continue;
    if (isGlobal(table))
      writer.clear(table);
    else
      writer.clearAccount(table, accountId);
    for (const json::Value element : rows.elements()) {
      if (!element.isObject()) continue;
      SyncedRowWriter::Row row = SyncedRowWriter::rowFromJson(element);
      // Clearing an account leaves other accounts' rows, so a file's id 7 may already be taken by
      // one of them; without the id the database numbers the row itself.
      if (numbersRows(table)) {
        std::erase_if(row, [](const auto& cell) { return cell.first == "id"; });
      }
      // A file exported from account 3 restores into account 5 with each account_id set to 5; rows
      // without that key stay as they are.
      for (auto& [key, value] : row) {
        if (key == "account_id") value = accountId;
      }
      writer.insert(table, row);
    }
  }
  transaction.commit();
}

}  // namespace tarvio::settings

/*
 * Opens a folder's database through DatabaseHelper, then reports on stdout how the open went and
 * which tables, columns and indexes it finds. The open has to finish first, because both
 * initInfo() and the schema reader describe the database it yields. If it fails, the reason goes
 * to stderr and stdout stays empty.
 */
#include <cstdio>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "command.h"
#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/schema_reader.h"

namespace tarvio::inspect {

namespace {

// An absent text becomes JSON null, not "", so a column without a default stays distinct from one
// whose default text is empty.
QJsonValue optionalText(const std::optional<std::string>& text) {
  return text ? QJsonValue(QString::fromStdString(*text)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

// inspect db-init DIR: opens or creates DIR/tarvio.db and prints its schema as JSON.
int dbInitCommand(const QStringList& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: inspect db-init DIR\n");
    return kExitBadInput;
  }
  data::DatabaseHelper helper(args.first());
  std::shared_ptr<support::sqlite::Database> db;
  try {
    db = support::blockingWait(helper.database());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: cannot open %s: %s\n", qPrintable(helper.path()), e.what());
    return kExitFailure;
  }

  const auto info = helper.initInfo();
  QJsonObject out;
  out["path"] = helper.path();
  out["user_version"] =
      static_cast<qint64>(std::get<std::int64_t>(*db->queryValue("PRAGMA user_version")));
  out["sqlite_version"] = QString::fromStdString(info.sqliteVersion);
  out["journal_mode"] = QString::fromStdString(info.journalMode);
  out["wal_applied"] = info.walApplied;
  out["journal_note"] = optionalText(info.fallbackNote);

  QJsonArray tables;
  for (const auto& table : support::sqlite::SchemaReader::read(*db)) {
    QJsonArray columns;
    for (const auto& c : table.columns) {
      columns.append(QJsonObject{{"name", QString::fromStdString(c.name)},
                                 {"type", QString::fromStdString(c.type)},
                                 {"not_null", c.notNull},
                                 {"default", optionalText(c.defaultValue)}});
    }
    QJsonArray indexes;
    for (const auto& index : table.indexes) {
      QJsonArray indexColumns;
      for (const auto& c : index.columns) indexColumns.append(QString::fromStdString(c));
      indexes.append(QJsonObject{{"name", QString::fromStdString(index.name)},
                                 {"unique", index.unique},
                                 {"columns", indexColumns}});
    }
    tables.append(QJsonObject{
        {"name", QString::fromStdString(table.name)}, {"columns", columns}, {"indexes", indexes}});
  }
  out["tables"] = tables;
  // Indented output already ends with a line break, so none is added.
  std::fputs(QJsonDocument(out).toJson(QJsonDocument::Indented).constData(), stdout);
  return kExitOk;
}

}  // namespace tarvio::inspect

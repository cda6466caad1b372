#include "data/local/database_helper.h"

#include <utility>
#include <variant>
#include <vector>

#include <sqlite3.h>

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "data/data_log.h"
#include "data/local/sqlite_journal_config.h"
#include "support/coro/off_loop.h"
#include "support/sqlite/sqlite_error.h"
#include "support/sqlite/transaction.h"
#include "support/text/text_functions.h"

namespace tarvio::data {

namespace {

using support::sqlite::Database;

struct ColumnDefinition {
  const char* name;
  const char* definition;
};

// The columns every app_preferences table must have, in the order they are repaired.
const ColumnDefinition kAppPreferencesColumns[] = {
    {"ui_language", "TEXT NOT NULL DEFAULT 'ro'"},
    {"metadata_language", "TEXT NOT NULL DEFAULT 'ro'"},
    {"confirm_exit_enabled", "INTEGER NOT NULL DEFAULT 1"},
    {"skip_exit_confirm", "INTEGER NOT NULL DEFAULT 0"},
    {"overlay_timeout", "TEXT NOT NULL DEFAULT '5'"},
    {"app_theme", "TEXT NOT NULL DEFAULT 'dark_premium'"},
    {"theme_mode", "TEXT NOT NULL DEFAULT 'dark'"},
    {"focus_highlight", "TEXT NOT NULL DEFAULT 'normal'"},
    {"dpad_channel_mode", "TEXT NOT NULL DEFAULT 'both'"},
    {"touch_gestures_enabled", "INTEGER NOT NULL DEFAULT 1"},
    {"fast_scroll_enabled", "INTEGER NOT NULL DEFAULT 1"},
    {"last_radio_stream_id", "INTEGER"},
    {"last_live_category_id", "TEXT"},
    {"last_live_stream_id", "INTEGER"},
    {"last_vod_movie_category_id", "TEXT"},
    {"last_vod_movie_stream_id", "INTEGER"},
    {"last_series_category_id", "TEXT"},
    {"last_series_stream_id", "INTEGER"},
    {"last_series_episode_id", "INTEGER"},
    {"tv_focus_debug", "INTEGER NOT NULL DEFAULT 0"},
    {"last_shell_path", "TEXT NOT NULL DEFAULT '/home'"},
    {"last_vod_grid_scroll", "REAL NOT NULL DEFAULT 0"},
    {"last_series_grid_scroll", "REAL NOT NULL DEFAULT 0"},
    {"last_live_category_scroll", "REAL NOT NULL DEFAULT 0"},
    {"adaptive_backend_enabled", "INTEGER NOT NULL DEFAULT 1"},
    {"live_epg_bar_transparency", "INTEGER NOT NULL DEFAULT 75"},
    {"live_epg_details_transparency", "INTEGER NOT NULL DEFAULT 70"},
    {"player_quick_list_ok_mode", "TEXT NOT NULL DEFAULT 'direct_fullscreen'"},
    {"mobile_vod_browse_layout", "TEXT NOT NULL DEFAULT 'grid'"},
    {"live_list_mode", "TEXT NOT NULL DEFAULT 'compact'"},
    {"updated_at", "INTEGER NOT NULL DEFAULT (strftime('%s','now') * 1000)"},
};

std::string quoted(const std::string& identifier) {
  std::string out = "\"";
  for (char c : identifier) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::int64_t userVersion(Database& db) {
  const auto value = db.queryValue("PRAGMA user_version");
  return value ? std::get<std::int64_t>(*value) : 0;
}

// Without a checkpointer (its connection did not open) the connection keeps SQLite's own
// checkpoints.
std::shared_ptr<support::sqlite::WalCheckpointer> checkpointerFor(
    const std::shared_ptr<Database>& db) {
  try {
    return std::make_shared<support::sqlite::WalCheckpointer>(
        db, support::sqlite::WalCheckpointer::Options{
                .configure = &SqliteJournalConfig::configureCheckpointConnection});
  } catch (const std::exception& e) {
    qCWarning(lcSqlite).noquote() << "WAL checkpoints stay on the writing connection: " +
                                         QString(e.what());
    return nullptr;
  }
}

}  // namespace

DatabaseHelper& DatabaseHelper::instance() {
  static DatabaseHelper helper{PerUser{}};
  return helper;
}

namespace {

// Qt falls back to the program file's name for an application name never set; that fallback
// counts as not set, since a renamed or differently built program would name another folder.
bool applicationNameSet() {
  const QString name = QCoreApplication::applicationName();
  const QFileInfo program(QCoreApplication::applicationFilePath());
  return !name.isEmpty() && name != program.baseName() && name != program.completeBaseName();
}

}  // namespace

QString DatabaseHelper::defaultFolder() {
  if (!QCoreApplication::instance() || QCoreApplication::organizationName().isEmpty() ||
      !applicationNameSet()) {
    throw support::sqlite::SqliteError(
        "the per-user database is not opened before the application and organisation names "
        "are set",
        SQLITE_CANTOPEN);
  }
  // Per user, never below the working directory: a start from another folder must find the
  // same database.
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/databases";
}

DatabaseHelper::DatabaseHelper(QString folder) : m_folder(std::move(folder)) {}

DatabaseHelper::DatabaseHelper(PerUser) : m_perUser(true) {}

QString DatabaseHelper::path() const {
  return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(kFileName);
}

void DatabaseHelper::addColumnIfMissing(Database& db, const std::string& column,
                                        const std::string& definition, const std::string& table) {
  auto info = db.prepare("PRAGMA table_info(" + quoted(table) + ")");
  const std::string wanted = support::text::lowerAscii(column);
  while (info.step()) {
    if (support::text::lowerAscii(info.columnText(info.columnIndex("name"))) == wanted) return;
  }
  const std::string alter = "ALTER TABLE " + quoted(table) + " ADD COLUMN " + column + " ";
  const auto defaultAt = definition.find("DEFAULT (");
  if (defaultAt == std::string::npos) {
    db.exec(alter + definition);
    return;
  }
  // SQLite refuses an added column whose default is an expression; take its value now instead,
  // so the open still succeeds and existing rows hold a sensible value.
  const std::string expression = definition.substr(defaultAt + 8);
  const auto value = db.queryValue("SELECT " + expression);
  std::string constant = "0";
  if (value && std::holds_alternative<std::int64_t>(*value)) {
    constant = std::to_string(std::get<std::int64_t>(*value));
  }
  db.exec(alter + definition.substr(0, defaultAt) + "DEFAULT " + constant);
}

void DatabaseHelper::repairSchemaIntegrity(Database& db) {
  for (const auto& column : kAppPreferencesColumns) {
    addColumnIfMissing(db, column.name, column.definition, "app_preferences");
  }
  // Writes only what is missing, so a whole database that takes no writes still opens.
  if (db.queryValue("SELECT 1 FROM app_preferences WHERE id = 1")) return;
  db.exec(
      "INSERT OR IGNORE INTO app_preferences (id, ui_language, metadata_language) "
      "VALUES (1, 'ro', 'ro')");
}

DatabaseHelper::OpenOutcome DatabaseHelper::openOnWorker(QString path,
                                                         SchemaLadder::StepHook hook) {
  OpenOutcome outcome;
  const bool existed = QFileInfo::exists(path);
  try {
    qCInfo(lcSqlite).noquote() << "Database Init: opening " + path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto db = Database::open(path.toStdString());
    outcome.info = SqliteJournalConfig::configure(*db);
    if (userVersion(*db) != SchemaLadder::kVersion) {
      support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::exclusive);
      const auto version = static_cast<int>(userVersion(*db));
      if (version == 0) {
        SchemaLadder::onCreate(*db, hook);
      } else if (version < SchemaLadder::kVersion) {
        qCInfo(lcSqlite) << "Database Init: upgrading from version" << version;
        SchemaLadder::onUpgrade(*db, version, SchemaLadder::kVersion, hook);
      }
      db->exec("PRAGMA user_version = " + std::to_string(SchemaLadder::kVersion));
      tx.commit();
    }
    repairSchemaIntegrity(*db);
    if (outcome.info->walApplied) outcome.checkpointer = checkpointerFor(db);
    outcome.db = std::move(db);
  } catch (const std::exception& e) {
    qCWarning(lcSqlite).noquote() << "Database Init: open failed: " + QString(e.what());
    outcome.error = std::current_exception();
  } catch (...) {
    outcome.error = std::current_exception();
  }
  // A first open that failed (a full disk) leaves no empty file of its own behind.
  if (outcome.error && !existed && QFileInfo(path).size() == 0) QFile::remove(path);
  return outcome;
}

QCoro::Task<std::shared_ptr<Database>> DatabaseHelper::database() {
  // A copy: QCoro moves a co_returned lvalue, which would take the held handle away.
  if (m_db && m_db->isOpen()) co_return std::shared_ptr<Database>(m_db);
  if (!m_pending) {
    if (m_perUser && m_folder.isEmpty()) m_folder = defaultFolder();  // throws while unnamed
    ++m_openCount;
    ++m_pendingGeneration;
    m_pending = support::startOffLoop(
        [path = path(), hook = m_stepHook] { return openOnWorker(path, hook); });
  }
  const auto generation = m_pendingGeneration;
  const QFuture<support::OffLoopOutcome<OpenOutcome>> future = *m_pending;
  const support::OffLoopOutcome<OpenOutcome> done = co_await future;
  OpenOutcome outcome =
      done.value
          ? *done.value
          : OpenOutcome{
                .db = nullptr, .checkpointer = nullptr, .info = std::nullopt, .error = done.error};
  // The first waiter back on the loop settles the helper's state for all of them.
  if (m_pending && generation == m_pendingGeneration) {
    m_pending.reset();
    if (outcome.info) m_initInfo = *outcome.info;
    if (outcome.db) {
      m_checkpointer.reset();
      m_db = outcome.db;
      m_checkpointer = outcome.checkpointer;
    }
  }
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return outcome.db;
}

}  // namespace tarvio::data

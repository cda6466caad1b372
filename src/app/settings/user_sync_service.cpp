/*
 * Keeps a set of local tables in step with a server. A local change marks its section dirty and
 * restarts a delay timer; when that fires, the marked sections are read, sent as JSON and their
 * marks consumed. A pull goes the other way: a section newer than its applied mark and not older
 * than a local change replaces the local rows, all within one transaction. Both directions share
 * the stored revision and the bound account. The longer coroutines check a life token after each
 * wait, since the service may be gone when they resume.
 */
#include "settings/user_sync_service.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QTimer>

#include "data/parental/parental_diagnostics.h"
#include "settings/user_sync_log.h"
#include "settings/user_sync_mark_dirty.h"
#include "settings/user_sync_policy.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"
#include "support/log/redact.h"
#include "support/sqlite/transaction.h"

namespace tarvio::settings {

namespace sqlite = support::sqlite;

namespace {

using Row = UserSyncSections::Row;

// Absent, null and non-integer cells all give 0, so a caller cannot tell them from a stored 0.
std::int64_t integerOf(const Row& row, std::string_view column) {
  for (const auto& [key, value] : row) {
    if (key != column) continue;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    return 0;
  }
  return 0;
}

bool hasText(const Row& row, std::string_view column) {
  for (const auto& [key, value] : row) {
    if (key != column) continue;
    const auto* text = std::get_if<std::string>(&value);
    return text && !text->empty();
  }
  return false;
}

std::optional<Row> firstRow(sqlite::Database& db, const std::string& sql, auto... args) {
  const auto rows = db.query(sql, args...);
  if (rows.empty()) return std::nullopt;
  return SyncedRowWriter::rowFromStored(rows.front());
}

QDateTime nowUtc(const support::Clock& clock) {
  return QDateTime::fromMSecsSinceEpoch(clock.nowMs(), Qt::UTC);
}

}  // namespace

// The client, the identity and the tracker are built from m_options, not from the moved-from
// parameter, so m_options must be declared ahead of them in the class: members are initialised in
// the order of declaration.
UserSyncService::UserSyncService(data::DatabaseHelper& database,
                                 support::secure_store::SecureStore& store,
                                 UserSyncServiceOptions options)
    : m_database(database),
      m_store(store),
      m_options(std::move(options)),
      m_deviceStore(store),
      m_client(m_options.config, m_options.timeouts),
      m_identity(panel::DeviceSecureStore(store), m_options.deviceIdSource
                                                      ? *m_options.deviceIdSource
                                                      : panel::DeviceIdSource::platform()),
      m_tracker(store, *m_options.clock) {}

// A coroutine waiting on the store or the network can resume after this object is gone. Ending the
// token makes its watch report that, and it returns before touching a member.
UserSyncService::~UserSyncService() { m_life.end(); }

// An id of 0 or less is ignored and leaves an earlier binding in place; only unbindAccount removes
// one.
void UserSyncService::bindAccountId(std::int64_t accountId) {
  if (accountId > 0) m_boundAccount = accountId;
}

// Drops the delayed push together with the account, but not the dirty marks, which stay in the
// tracker for a later push.
void UserSyncService::unbindAccount() {
  m_boundAccount.reset();
  m_timerAccount.reset();
  if (m_pushTimer) m_pushTimer->stop();
}

bool UserSyncService::pushScheduled() const { return m_pushTimer && m_pushTimer->isActive(); }

// The switch is read before anything is marked, so a change made while it is off leaves no mark
// and starts no timer. The mark is stored before the timer starts, because the push finds its work
// through the marks.
QCoro::Task<void> UserSyncService::markDirtyIfAutoSyncEnabled(std::string section) {
  if (!isUserSyncSection(section)) co_return;
  const auto life = m_life.watch();
  auto enabled = UserSyncPolicy::isAutoSyncEnabled(m_store);
  const bool on = co_await std::move(enabled);
  if (!on || !life.alive()) co_return;
  auto mark = m_tracker.markDirty(section);
  co_await std::move(mark);
  if (!life.alive()) co_return;
  schedulePush();
}

// Starting a running timer begins its delay anew, so a burst of changes ends in one push. With a
// delay of 5000 ms, changes at 0 and 2000 ms push at 7000 ms.
void UserSyncService::schedulePush() {
  if (!m_pushTimer) {
    m_pushTimer = std::make_unique<QTimer>();
    m_pushTimer->setSingleShot(true);
    m_pushTimer->setTimerType(Qt::PreciseTimer);  // the push follows the last change by the delay
    // The timer belongs to the service and is destroyed with it, so this handler cannot run on a
    // service that is gone.
    QObject::connect(m_pushTimer.get(), &QTimer::timeout, [this] {
      const auto account = std::exchange(m_timerAccount, std::nullopt);
      // Only for the account the push was bound to, still signed in.
      if (account && account == m_boundAccount) timerPush(*account);
    });
  }
  // Takes the account bound at the time of the change; the handler compares it with the one bound
  // when the timer fires, so a change of account in between drops the push.
  m_timerAccount = m_boundAccount;
  m_pushTimer->start(m_options.pushDelay);
}

// Nobody awaits this task: the timer handler drops it. A failure therefore has to be caught here,
// as no caller would see it. The switch is read again because it may have been turned off during
// the delay.
QCoro::Task<void> UserSyncService::timerPush(std::int64_t accountId) {
  const auto life = m_life.watch();
  try {
    auto enabled = UserSyncPolicy::isAutoSyncEnabled(m_store);
    const bool on = co_await std::move(enabled);
    if (!on || !life.alive()) co_return;
    auto push = pushIfDirty(accountId);
    co_await std::move(push);
  } catch (const std::exception& e) {
    // The marks stay for the next push.
    qCWarning(lcUserSync).noquote()
        << "User sync failed:" << QString::fromStdString(support::log::redact(e.what()));
  }
}

// Without a device token there is nothing to sign in with, so the identity is not even read.
// Callers take the empty result as "do not sync" and not as an error.
QCoro::Task<std::optional<UserSyncService::Auth>> UserSyncService::readAuth() {
  auto readToken = m_deviceStore.deviceToken();
  const auto token = co_await std::move(readToken);
  if (!token || token->empty()) co_return std::nullopt;
  auto readIdentity = m_identity.getIdentity();
  const auto identity = co_await std::move(readIdentity);
  co_return Auth{.deviceId = identity.deviceId, .deviceToken = *token};
}

// A missing or unreadable revision counts as 0, so the next pull accepts any positive server
// revision. Stored " 42 " gives 42, while "4x" gives 0.
QCoro::Task<std::int64_t> UserSyncService::clientRevision() {
  auto read = m_store.read(QString::fromLatin1(kRevisionKey));
  const auto stored = co_await std::move(read);
  if (!stored) co_return 0;
  bool ok = false;
  const qlonglong revision = stored->trimmed().toLongLong(&ok);
  co_return ok ? revision : 0;
}

// Holds, per section, the server time of the copy last applied. Text that does not parse gives an
// empty map, so the next pull treats each section as not yet applied; a member that is no integer
// is left out on its own.
QCoro::Task<std::map<std::string, std::int64_t, std::less<>>> UserSyncService::appliedMarks() {
  auto read = m_store.read(QString::fromLatin1(kAppliedKey));
  const auto stored = co_await std::move(read);
  std::map<std::string, std::int64_t, std::less<>> marks;
  if (!stored || stored->isEmpty()) co_return marks;
  try {
    const auto document = support::json::Document::parse(stored->toStdString());
    for (const auto& member : document.root().members()) {
      if (auto integer = member.value.int64()) marks[std::string(member.key)] = *integer;
    }
  } catch (const support::json::JsonError&) {
    marks.clear();
  }
  co_return marks;
}

QCoro::Task<std::vector<Row>> UserSyncService::exportSection(std::string section,
                                                             std::int64_t accountId) {
  std::vector<Row> rows;
  if (!isUserSyncSection(section)) co_return rows;
  auto open = m_database.database();
  const auto db = co_await std::move(open);
  const bool global = UserSyncSections::isGlobalTable(section);
  // A table name cannot be a bound parameter, so it is joined into the text; the section check
  // above limits it to known names. A global table has no account filter and so takes no argument.
  const std::string sql = "SELECT * FROM " + SyncedRowWriter::quoted(section) +
                          (global ? std::string() : std::string(" WHERE account_id = ?")) +
                          " ORDER BY rowid";
  const auto stored = global ? db->query(sql) : db->query(sql, accountId);
  rows.reserve(stored.size());
  for (const auto& row : stored) {
    auto exported = SyncedRowWriter::rowFromStored(row);
    if (section == "app_preferences") exported = UserSyncSections::stripNavFields(exported);
    rows.push_back(std::move(exported));
  }
  co_return rows;
}

// Walks the fixed list of names and not the marks, so the sections keep one order and a mark with
// an unknown name is never sent. A marked section without rows is still sent, with an empty "data"
// array, which is how a cleared table reaches the server.
QCoro::Task<std::string> UserSyncService::pushSectionsJson(UserSyncDirtyTracker::Marks marks,
                                                           std::int64_t accountId) {
  support::json::Writer w;
  w.beginObject();
  for (const auto section : kUserSyncSectionNames) {
    const auto mark = marks.find(section);
    if (mark == marks.end()) continue;
    auto read = exportSection(std::string(section), accountId);
    const auto rows = co_await std::move(read);
    std::int64_t newest = 0;
    for (const auto& row : rows) {
      newest = std::max(newest, UserSyncSections::rowTimestamp(section, row));
    }
    // The newest row time wins over the mark. With a mark of 500 and rows at 300 and 420 the
    // section says 420; with no rows, or rows without a time, it says 500.
    w.key(section).beginObject().field("updated_at", newest >= 1 ? newest : mark->second);
    w.key("data").beginArray();
    for (const auto& row : rows) UserSyncSections::writeJson(w, row);
    w.endArray().endObject();
  }
  w.endObject();
  co_return w.take();
}

// Gives an empty result when nothing is marked, the token is missing, the account id is not
// positive or the service has ended. If sending throws, the marks have not been consumed yet, so
// the same sections go out with the next push.
QCoro::Task<std::optional<UserSyncPushResult>> UserSyncService::pushIfDirty(
    std::int64_t accountId) {
  const auto life = m_life.watch();
  bindAccountId(accountId);
  auto peek = m_tracker.peekDirty();
  const auto marks = co_await std::move(peek);
  if (!life.alive() || marks.empty()) co_return std::nullopt;
  auto auth = readAuth();
  const auto credentials = co_await std::move(auth);
  if (!life.alive() || !credentials || accountId <= 0) co_return std::nullopt;
  auto build = pushSectionsJson(marks, accountId);
  std::string sections = co_await std::move(build);
  if (!life.alive()) co_return std::nullopt;
  auto readRevision = clientRevision();
  const std::int64_t revision = co_await std::move(readRevision);
  if (!life.alive()) co_return std::nullopt;
  auto send = m_client.pushUserSync(revision, credentials->deviceToken, credentials->deviceId,
                                    std::move(sections));
  const auto answer = co_await std::move(send);
  if (!life.alive()) co_return std::nullopt;
  // Only what was sent is consumed: a section marked during the push stays dirty.
  auto consume = m_tracker.consumeUpTo(marks);
  co_await std::move(consume);
  if (!life.alive()) co_return std::nullopt;
  // The marks are consumed before this write, so a failure here does not cause the same rows to be
  // sent again. An answer without a positive revision leaves the stored one as it is.
  if (answer.serverRev > 0) {
    auto write = storeRevision(answer.serverRev);
    co_await std::move(write);
    if (!life.alive()) co_return std::nullopt;
  }
  auto record = recordSync();
  co_await std::move(record);
  co_return UserSyncPushResult{};
}

QCoro::Task<void> UserSyncService::storeRevision(std::int64_t revision) {
  auto write = m_store.write(QString::fromLatin1(kRevisionKey), QString::number(revision));
  co_await std::move(write);
}

QCoro::Task<void> UserSyncService::recordSync() {
  const auto life = m_life.watch();
  const QDateTime now = nowUtc(*m_options.clock);
  // Set before the save, so the value in memory is current even while the save is waiting or if it
  // fails.
  m_lastSyncUtc = now;
  auto save = m_deviceStore.saveUserSyncLastSyncUtc(now);
  co_await std::move(save);
}

// An empty optional means the pull did not run to its end: no token, no valid account, or the
// service has ended. A result without sections means the server was asked and nothing was applied.
QCoro::Task<std::optional<UserSyncPullResult>> UserSyncService::pullAndApply(
    std::int64_t accountId) {
  const auto life = m_life.watch();
  bindAccountId(accountId);
  auto auth = readAuth();
  const auto credentials = co_await std::move(auth);
  if (!life.alive() || !credentials || accountId < 1) co_return std::nullopt;
  auto readRevision = clientRevision();
  const std::int64_t revision = co_await std::move(readRevision);
  if (!life.alive()) co_return std::nullopt;
  auto send = m_client.pullUserSync(credentials->deviceToken, credentials->deviceId, revision);
  const auto answer = co_await std::move(send);
  if (!life.alive()) co_return std::nullopt;

  // With 7 stored, an answer of 7 changes nothing, and an answer of 9 without sections only moves
  // the stored revision to 9. In both cases the last sync time stays as it was.
  if (answer.serverRev <= revision || answer.sections.empty()) {
    if (answer.serverRev > revision) {
      auto write = storeRevision(answer.serverRev);
      co_await std::move(write);
    }
    co_return UserSyncPullResult{};
  }

  // The applied marks, the dirty marks and the open database each need a wait, so all three are
  // fetched before the transaction begins.
  auto readApplied = appliedMarks();
  auto applied = co_await std::move(readApplied);
  if (!life.alive()) co_return std::nullopt;
  auto peek = m_tracker.peekDirty();
  const auto dirty = co_await std::move(peek);
  if (!life.alive()) co_return std::nullopt;
  auto open = m_database.database();
  const auto db = co_await std::move(open);
  if (!life.alive()) co_return std::nullopt;

  // Nothing awaits between the first change and the commit: no other step of the loop sees a
  // half-applied pull, and a failure rolls every section back.
  UserSyncPullResult result;
  {
    sqlite::Transaction transaction(*db);
    SyncedRowWriter writer(*db);
    for (const auto& [section, payload] : answer.sections) {
      if (!isUserSyncSection(section) || payload.updatedAt < 1) continue;
      const auto mark = applied.find(section);
      // A copy is applied once: with a mark of 500, a payload of 500 is passed over and one of 501
      // goes on.
      if (mark != applied.end() && payload.updatedAt <= mark->second) continue;
      // Changed here after the server's copy: the next push sends the local rows.
      if (const auto local = dirty.find(section);
          local != dirty.end() && local->second > payload.updatedAt) {
        continue;
      }
      applySection(*db, writer, accountId, payload.rows, section);
      // Recorded even when applySection kept an enabled parental lock and changed nothing, so the
      // same payload is not considered again.
      applied[section] = payload.updatedAt;
      result.appliedSections.push_back(section);
    }
    transaction.commit();
  }

  // The store replaces the whole text, so the full map is written, with the marks of sections this
  // pull did not touch.
  if (!result.appliedSections.empty()) {
    support::json::Writer w;
    w.beginObject();
    for (const auto& [section, time] : applied) w.field(section, time);
    w.endObject();
    auto writeApplied =
        m_store.write(QString::fromLatin1(kAppliedKey), QString::fromStdString(w.take()));
    co_await std::move(writeApplied);
    if (!life.alive()) co_return std::nullopt;
  }
  // Written after the commit and the applied marks. If an earlier step fails, the old revision
  // remains and the next pull asks from there again; marks already stored then keep applied
  // sections from being replaced a second time.
  auto writeRevision = storeRevision(answer.serverRev);
  co_await std::move(writeRevision);
  if (!life.alive()) co_return std::nullopt;
  auto record = recordSync();
  co_await std::move(record);
  co_return result;
}

// Replaces the section's local rows with the received ones. It must run inside the caller's
// transaction, because the old rows are deleted before the new ones go in and an insert may fail
// halfway.
void UserSyncService::applySection(sqlite::Database& db, SyncedRowWriter& writer,
                                   std::int64_t accountId, const std::vector<std::string>& rowsJson,
                                   const std::string& section) {
  std::vector<Row> rows;
  rows.reserve(rowsJson.size());
  // Every row is parsed before anything is deleted, so one malformed row stops the section with
  // its old rows still in place.
  for (const auto& text : rowsJson) {
    try {
      const auto document = support::json::Document::parse(text);
      rows.push_back(SyncedRowWriter::rowFromJson(document.root()));
    } catch (const support::json::JsonError& e) {
      throw SyncedRowError(std::string("row is not JSON: ") + e.what());
    }
  }
  const bool global = UserSyncSections::isGlobalTable(section);
  const std::string table = SyncedRowWriter::quoted(section);

  if (section == "parental_settings") {
    // An enabled lock is never turned off or left without its PIN from another device.
    const auto local =
        firstRow(db, "SELECT * FROM parental_settings WHERE account_id = ?", accountId);
    if (local && integerOf(*local, "enabled") == 1) {
      // With one row per account, the last received row is the one that would stay.
      const bool keepsLock = !rows.empty() && integerOf(rows.back(), "enabled") == 1 &&
                             hasText(rows.back(), "pin_hash");
      // Received rows of enabled 1 with a PIN and then enabled 0 keep the local lock, because the
      // last one counts. No received rows at all keep it too.
      if (!keepsLock) {
        data::ParentalDiagnostics::log("sync_parental_kept");
        return;
      }
    }
  }

  std::optional<Row> local;
  // Must be read before the clear below, which removes the only copy of the device's own fields.
  if (global) local = firstRow(db, "SELECT * FROM " + table + " ORDER BY rowid LIMIT 1");
  if (global) {
    writer.clear(section);
  } else {
    writer.clearAccount(section, accountId);
  }
  for (auto& row : rows) {
    if (!global) {
      // Always under this device's account, whatever the sender's number was.
      const auto found = std::find_if(row.begin(), row.end(),
                                      [](const auto& cell) { return cell.first == "account_id"; });
      if (found != row.end()) {
        found->second = accountId;
      } else {
        row.emplace_back("account_id", accountId);
      }
    }
    // Set only for a global table that held a row; with an empty table the received row goes in as
    // it came.
    if (local) row = UserSyncSections::keepDeviceFields(section, row, *local);
    if (UserSyncSections::numbersItsRows(section)) {
      std::erase_if(row, [](const auto& cell) { return cell.first == "id"; });
    }
    writer.insert(section, row);
  }
}

// Takes the place of a waiting delayed push: the timer is stopped first, so it does not fire a
// second push for the same marks. A push that is already running is not stopped. Unlike timerPush,
// it catches nothing, so the caller must handle a failure.
QCoro::Task<void> UserSyncService::pushOnPause(std::int64_t accountId) {
  const auto life = m_life.watch();
  if (m_pushTimer) m_pushTimer->stop();
  m_timerAccount.reset();
  bindAccountId(accountId);
  auto enabled = UserSyncPolicy::isAutoSyncEnabled(m_store);
  const bool on = co_await std::move(enabled);
  if (!on || !life.alive()) co_return;
  auto push = pushIfDirty(accountId);
  co_await std::move(push);
}

// Does not ask the automatic-sync switch, so it also runs while that is off. The pull comes first,
// so the push sends the revision the pull stored and the rows left after it. If the pull throws,
// the push is skipped and the dirty marks stay.
QCoro::Task<void> UserSyncService::syncNow(std::int64_t accountId) {
  const auto life = m_life.watch();
  bindAccountId(accountId);
  try {
    auto readToken = m_deviceStore.deviceToken();
    const auto token = co_await std::move(readToken);
    if (!life.alive() || !token || token->empty()) co_return;
    auto pull = pullAndApply(accountId);
    co_await std::move(pull);
    if (!life.alive()) co_return;
    auto push = pushIfDirty(accountId);
    co_await std::move(push);
  } catch (const std::exception& e) {
    qCWarning(lcUserSync).noquote()
        << "User sync failed:" << QString::fromStdString(support::log::redact(e.what()));
  }
}

}  // namespace tarvio::settings

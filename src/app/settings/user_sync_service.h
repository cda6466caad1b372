#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QDateTime>

#include "data/local/database_helper.h"
#include "panel/operator/device_identity_service.h"
#include "panel/operator/device_secure_store.h"
#include "panel/operator/panel_sync_api_client.h"
#include "settings/user_sync_dirty_tracker.h"
#include "settings/user_sync_sections.h"
#include "support/coro/life_token.h"
#include "support/secure_store/secure_store.h"
#include "support/time/clock.h"

class QTimer;

namespace tarvio::settings {

struct UserSyncServiceOptions {
  // From the last change to the push that follows a burst of changes.
  std::chrono::milliseconds pushDelay{7000};
  const support::Clock* clock = &support::Clock::system();
  panel::PanelSyncConfig config{};
  panel::PanelSyncTimeouts timeouts{};
  panel::DeviceIdSource* deviceIdSource = nullptr;  // none: the platform's
};

// A push happened.
struct UserSyncPushResult {};

struct UserSyncPullResult {
  std::vector<std::string> appliedSections;  // in the order they were applied
};

// Exchanges the synced sections with the operator panel. A push sends every dirty section whole
// (all its rows of the account); a pull replaces the local rows of each newer section inside one
// transaction, keeping what belongs to this device: the navigation fields, the local guide file,
// an enabled parental lock (a pulled row that would turn it off or empty its PIN is not applied),
// and sections changed here after the server's copy. Marks and revision move only after the
// server answered or the transaction committed. Without a stored device token nothing is sent.
// Failed requests reach the caller as the panel client's errors; a failed apply as SqliteError
// or SyncedRowError, with nothing changed. UI thread only; the database helper and the store
// must outlive the service.
class UserSyncService {
 public:
  static constexpr const char* kRevisionKey = "qor_user_sync_rev";
  static constexpr const char* kAppliedKey = "qor_user_sync_applied";

  UserSyncService(data::DatabaseHelper& database, support::secure_store::SecureStore& store,
                  UserSyncServiceOptions options = {});
  ~UserSyncService();
  UserSyncService(const UserSyncService&) = delete;
  UserSyncService& operator=(const UserSyncService&) = delete;

  // Remembers an id above 0; others are ignored.
  void bindAccountId(std::int64_t accountId);
  // Sign-out: forgets the account and cancels a pending push.
  void unbindAccount();
  std::optional<std::int64_t> boundAccountId() const { return m_boundAccount; }

  // A change of a synced section: with automatic sync on, marks it and (re)starts the one push
  // timer; other names and changes made with sync off leave nothing. Store failures reach the
  // caller.
  QCoro::Task<void> markDirtyIfAutoSyncEnabled(std::string section);

  QCoro::Task<std::optional<UserSyncPushResult>> pushIfDirty(std::int64_t accountId);
  QCoro::Task<std::optional<UserSyncPullResult>> pullAndApply(std::int64_t accountId);
  // The program goes to the background: the pending timer is cancelled and, with automatic sync
  // on, the dirty sections are pushed now. Failures reach the caller.
  QCoro::Task<void> pushOnPause(std::int64_t accountId);
  // Pull, then push, when a device token is stored; failures are logged under "UserSync".
  QCoro::Task<void> syncNow(std::int64_t accountId);

  // One section's rows as a push sends them (none for a name outside the sections).
  QCoro::Task<std::vector<UserSyncSections::Row>> exportSection(std::string section,
                                                                std::int64_t accountId);
  // The "sections" object of a push of these marks.
  QCoro::Task<std::string> pushSectionsJson(UserSyncDirtyTracker::Marks marks,
                                            std::int64_t accountId);

  std::optional<QDateTime> lastSyncUtc() const { return m_lastSyncUtc; }
  bool pushScheduled() const;
  UserSyncDirtyTracker& tracker() { return m_tracker; }
  QCoro::Task<std::int64_t> clientRevision();
  // Section name to the server time of the copy last applied; 0 for none.
  QCoro::Task<std::map<std::string, std::int64_t, std::less<>>> appliedMarks();

 private:
  struct Auth {
    std::string deviceId;
    std::string deviceToken;
  };

  QCoro::Task<std::optional<Auth>> readAuth();
  void schedulePush();
  QCoro::Task<void> timerPush(std::int64_t accountId);
  QCoro::Task<void> storeRevision(std::int64_t revision);
  // The last sync time: now, held and stored.
  QCoro::Task<void> recordSync();
  // Replaces one section's rows of the account (a global table's whole) inside the caller's
  // transaction; an enabled parental lock that the rows would lift stays as it is.
  static void applySection(support::sqlite::Database& db, SyncedRowWriter& writer,
                           std::int64_t accountId, const std::vector<std::string>& rowsJson,
                           const std::string& section);

  data::DatabaseHelper& m_database;
  support::secure_store::SecureStore& m_store;
  UserSyncServiceOptions m_options;
  panel::DeviceSecureStore m_deviceStore;
  panel::PanelSyncApiClient m_client;
  panel::DeviceIdentityService m_identity;
  UserSyncDirtyTracker m_tracker;
  std::unique_ptr<QTimer> m_pushTimer;
  std::optional<std::int64_t> m_timerAccount;  // the account the pending push was bound to
  std::optional<QDateTime> m_lastSyncUtc;
  std::optional<std::int64_t> m_boundAccount;
  support::LifeToken m_life;
};

}  // namespace tarvio::settings

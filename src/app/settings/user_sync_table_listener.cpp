#include "settings/user_sync_table_listener.h"

#include <exception>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include "settings/user_sync_log.h"
#include "settings/user_sync_mark_dirty.h"
#include "settings/user_sync_service.h"
#include "support/log/redact.h"

namespace tarvio::settings {

namespace {

// The store's change goes on whatever the mark meets.
QCoro::Task<void> markQuietly(std::shared_ptr<UserSyncService> service, std::string table) {
  try {
    auto mark = service->markDirtyIfAutoSyncEnabled(std::move(table));
    service.reset();  // the service's own life guards the mark's steps
    co_await std::move(mark);
  } catch (const std::exception& e) {
    qCWarning(lcUserSync).noquote()
        << "User sync failed:" << QString::fromStdString(support::log::redact(e.what()));
  }
}

}  // namespace

void UserSyncTableListener::syncedTableChanged(std::string_view table) {
  if (!isUserSyncSection(table)) return;
  if (auto service = m_service.lock()) markQuietly(std::move(service), std::string(table));
}

void UserSyncTableListener::installProcessWide(std::weak_ptr<UserSyncService> service) {
  // Never destroyed: stores may report changes until the process ends.
  static auto* listener = new UserSyncTableListener();
  listener->m_service = std::move(service);
  data::SyncedTableListener::install(listener);
}

}  // namespace tarvio::settings

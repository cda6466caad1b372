/*
 * Mirrors the states of the backup and sync notifiers for the page and forwards its buttons to
 * them. attach subscribes to both; each new state is stored whole and announced through the one
 * changed signal, after which the texts and flags are read again. The commands set no state here
 * themselves, so the page follows only what a notifier reports.
 */
#include "settings/backup_screen_view_model.h"

#include <QCoro/QCoroTask>

#include "frame/routes/router_providers.h"
#include "settings/backup_providers.h"
#include "settings/user_sync_notifier.h"
#include "settings/user_sync_providers.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

BackupScreenViewModel::BackupScreenViewModel(QObject* parent) : ScopedViewModel(parent) {}

BackupScreenViewModel::BackupScreenViewModel(support::state::ProviderContainer& container,
                                             QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

BackupScreenViewModel::~BackupScreenViewModel() = default;

// Serves an object built without a container: until this call m_container is null and the commands
// return at once.
void BackupScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void BackupScreenViewModel::attach() {
  m_watch = m_container->listen(
      backupProvider,
      [this](const auto&, const BackupState& next) {
        m_state = next;
        emit changed();
      },
      true);
  m_syncWatch = m_container->listen(
      userSyncProvider,
      [this](const auto&, const UserSyncState& next) {
        m_sync = next;
        emit changed();
      },
      true);
}

QString BackupScreenViewModel::autoSyncSubtitle() const {
  return m_sync.autoSyncEnabled
             ? QStringLiteral("Pornită — sincronizează la pornire și după modificări.")
             : QStringLiteral("Oprită — folosește „Sincronizează acum” manual.");
}

QString BackupScreenViewModel::lastSyncLine() const {
  QString line = QStringLiteral("Ultima sincronizare: ");
  // The stored time is UTC and shown in local time, so 22:30 UTC appears as 00:30 of the next day
  // at UTC+2.
  line += m_sync.lastSyncUtc
              ? m_sync.lastSyncUtc->toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
              : QStringLiteral("—");
  if (m_sync.isSyncing) line += QStringLiteral(" (în curs…)");
  return line;
}

void BackupScreenViewModel::setAutoSync(bool on) {
  if (!m_container) return;
  auto task = m_container->notifier(userSyncProvider).setAutoSyncEnabled(on);
  Q_UNUSED(task);
}

void BackupScreenViewModel::syncNow() {
  if (!m_container || syncing()) return;
  auto task = m_container->notifier(userSyncProvider).syncNow();
  Q_UNUSED(task);
}

QString BackupScreenViewModel::exportPath() const {
  return m_state.lastExportPath ? QString::fromStdString(*m_state.lastExportPath) : QString();
}

QString BackupScreenViewModel::error() const {
  return m_state.error ? QString::fromStdString(*m_state.error) : QString();
}

void BackupScreenViewModel::exportBackup() {
  if (!m_container || busy()) return;
  // A QCoro task starts at once and runs on after its handle is dropped, so nothing waits here;
  // the outcome arrives through m_watch.
  auto task = m_container->notifier(backupProvider).exportBackup();
  Q_UNUSED(task);
}

void BackupScreenViewModel::importBackup() {
  if (!m_container || busy()) return;
  // The field's text is passed now, by value, so later typing does not change an import already
  // started.
  auto task = m_container->notifier(backupProvider)
                  .importBackup(m_pathField.text(), frame::GateCaller(this));
  Q_UNUSED(task);
}

void BackupScreenViewModel::back() {
  if (m_container) m_container->read(frame::appRouterProvider)->pop();
}

}  // namespace tarvio::settings

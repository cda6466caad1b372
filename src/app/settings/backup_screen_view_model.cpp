#include "settings/backup_screen_view_model.h"

#include <QCoro/QCoroTask>

#include "frame/routes/router_providers.h"
#include "settings/backup_providers.h"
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
}

QString BackupScreenViewModel::exportPath() const {
  return m_state.lastExportPath ? QString::fromStdString(*m_state.lastExportPath) : QString();
}

QString BackupScreenViewModel::error() const {
  return m_state.error ? QString::fromStdString(*m_state.error) : QString();
}

void BackupScreenViewModel::exportBackup() {
  if (!m_container || busy()) return;
  auto task = m_container->notifier(backupProvider).exportBackup();
  Q_UNUSED(task);
}

void BackupScreenViewModel::importBackup() {
  if (!m_container || busy()) return;
  auto task = m_container->notifier(backupProvider)
                  .importBackup(m_pathField.text(), frame::GateCaller(this));
  Q_UNUSED(task);
}

void BackupScreenViewModel::back() {
  if (m_container) m_container->read(frame::appRouterProvider)->pop();
}

}  // namespace tarvio::settings

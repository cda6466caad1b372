/*
 * Refuses every start by throwing one fixed message, whatever path and arguments it gets.
 */
#include "settings/windows_only_installer_launcher.h"

#include "data/errors/app_update_exception.h"

namespace tarvio::settings {

void WindowsOnlyInstallerLauncher::start(const QString&, const QStringList&) {
  throw data::AppUpdateException(kText);
}

}  // namespace tarvio::settings

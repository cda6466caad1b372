/*
 * Runs the installer as a process of its own that carries on after the application exits; its
 * result is not seen here.
 */
#include "settings/process_installer_launcher.h"

#include <QProcess>

#include "data/errors/app_update_exception.h"

namespace tarvio::settings {

void ProcessInstallerLauncher::start(const QString& path, const QStringList& arguments) {
  if (!QProcess::startDetached(path, arguments)) {
    throw data::AppUpdateException("the installer could not be started");
  }
}

}  // namespace tarvio::settings

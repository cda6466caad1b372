/*
 * Chooses the launcher when the program is compiled, not at run time; each call makes a new
 * object.
 */
#include "settings/installer_launcher.h"

#include "settings/process_installer_launcher.h"
#include "settings/windows_only_installer_launcher.h"

namespace tarvio::settings {

std::shared_ptr<InstallerLauncher> InstallerLauncher::platformDefault() {
#ifdef Q_OS_WIN
  return std::make_shared<ProcessInstallerLauncher>();
#else
  return std::make_shared<WindowsOnlyInstallerLauncher>();
#endif
}

}  // namespace tarvio::settings

#pragma once

#include "settings/installer_launcher.h"

namespace tarvio::settings {

// Starts the installer detached (the one a Windows build uses); throws AppUpdateException when
// the system cannot start it.
class ProcessInstallerLauncher : public InstallerLauncher {
 public:
  void start(const QString& path, const QStringList& arguments) override;
};

}  // namespace tarvio::settings

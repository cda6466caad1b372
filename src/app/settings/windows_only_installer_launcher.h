#pragma once

#include "settings/installer_launcher.h"

namespace tarvio::settings {

// The launcher where the installer cannot run: it always fails, and the verified file stays in
// the program's update folder.
class WindowsOnlyInstallerLauncher : public InstallerLauncher {
 public:
  static constexpr const char* kText = "Instalarea automată este disponibilă doar pe Windows";
  void start(const QString& path, const QStringList& arguments) override;
};

}  // namespace tarvio::settings

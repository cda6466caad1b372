#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace tarvio::settings {

// Hands a verified installer to the system as a process of its own. start() returns once the
// process runs (it neither waits for it nor looks at its exit) and throws when it cannot start.
class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  virtual void start(const QString& path, const QStringList& arguments) = 0;

  // The launcher of this platform: a started process on Windows; elsewhere one that refuses,
  // since the installer is a Windows program.
  static std::shared_ptr<InstallerLauncher> platformDefault();
};

}  // namespace tarvio::settings

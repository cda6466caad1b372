#pragma once

#include <optional>
#include <string>

#include <QString>

namespace tarvio::settings {

// Installs an Android package; on this platform there is no package installer.
class ApkInstaller {
 public:
  static constexpr const char* kText = "Instalare APK disponibilă doar pe Android";
  // Always throws AppUpdateException here.
  static void install(const QString& path);
  // The running program's own package: none here.
  static std::optional<std::string> runningApkPath() { return std::nullopt; }
};

}  // namespace tarvio::settings

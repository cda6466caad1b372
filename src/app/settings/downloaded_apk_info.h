#pragma once

#include <QString>

namespace tarvio::settings {

// A downloaded package or installer whose digest matched its manifest.
struct DownloadedApkInfo {
  QString filePath;
};

}  // namespace tarvio::settings

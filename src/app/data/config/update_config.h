#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/config/operator_settings.h"

namespace tarvio::data {

// The update manifests per device class and channel, their download addresses and the rollback
// catalogue's address. Channels are compared exactly ("Beta" is not "beta"); any channel other
// than those named counts as stable.
class UpdateConfig {
 public:
  static constexpr std::string_view kRollbackCatalogFile = "ota-rollback-catalog.json";

  explicit UpdateConfig(OperatorSettings settings = OperatorSettings::current());

  static std::vector<std::string> manifestFilesForWindows(std::string_view channel);
  static std::vector<std::string> manifestFilesForFireTv(std::string_view channel);
  static std::vector<std::string> manifestFilesForAndroidTv(std::string_view channel);
  // Fire TV rows for a Fire TV or for a device that is no Android TV; Android TV rows otherwise.
  static std::vector<std::string> manifestFilesForTv(std::string_view channel, bool isAndroidTv,
                                                     bool isFireTv);
  // The first TV file on a TV; else "latest-beta.json" for "beta" and "latest.json" otherwise.
  static std::string manifestFileFor(std::string_view channel, bool isAndroidTv = false,
                                     bool isFireTv = false);
  // The version belongs to the "300." line.
  static bool isUi300Version(std::string_view version);

  // The download host + "/downloads/" + the file name; empty while no download host is set.
  std::vector<std::string> otaManifestUrlsForFile(std::string_view fileName) const;
  std::vector<std::string> rollbackCatalogUrls() const;

 private:
  OperatorSettings m_settings;
};

}  // namespace tarvio::data

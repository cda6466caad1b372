/*
 * Chooses update manifest file names by device and channel, and turns a file name into a download
 * address. The lists are ordered by preference, and manifestFileFor() takes the first TV entry, so
 * reordering a list changes its answer.
 */
#include "data/config/update_config.h"

#include "data/config/address_list.h"

namespace tarvio::data {

UpdateConfig::UpdateConfig(OperatorSettings settings) : m_settings(std::move(settings)) {}

std::vector<std::string> UpdateConfig::manifestFilesForWindows(std::string_view channel) {
  if (channel == "beta") return {"latest-windows-beta.json", "latest-windows.json"};
  if (channel == "internal") return {"latest-windows-internal.json", "latest-windows-beta.json"};
  return {"latest-windows.json", "latest-windows-beta.json"};
}

std::vector<std::string> UpdateConfig::manifestFilesForFireTv(std::string_view channel) {
  // "internal" has no row of its own here and gets the stable files.
  if (channel == "beta") return {"latest-firetv-beta.json", "latest-firetv-ui300.json"};
  return {"latest-firetv.json", "latest-firetv-ui300.json"};
}

std::vector<std::string> UpdateConfig::manifestFilesForAndroidTv(std::string_view channel) {
  // Only the exact text "stable" gets the longer list; "beta", "internal" and unknown channels get
  // its first two files.
  if (channel == "stable") {
    return {"latest-firetv-ui300.json", "latest-firetv-beta.json", "latest-firetv.json",
            "latest.json"};
  }
  return {"latest-firetv-ui300.json", "latest-firetv-beta.json"};
}

std::vector<std::string> UpdateConfig::manifestFilesForTv(std::string_view channel,
                                                          bool isAndroidTv, bool isFireTv) {
  // Fire TV wins when both flags are set: "beta" then starts with "latest-firetv-beta.json".
  if (isFireTv || !isAndroidTv) return manifestFilesForFireTv(channel);
  return manifestFilesForAndroidTv(channel);
}

std::string UpdateConfig::manifestFileFor(std::string_view channel, bool isAndroidTv,
                                          bool isFireTv) {
  // Devices with neither flag must not reach manifestFilesForTv(), which would give them Fire TV
  // files.
  if (isAndroidTv || isFireTv) return manifestFilesForTv(channel, isAndroidTv, isFireTv).front();
  return channel == "beta" ? "latest-beta.json" : "latest.json";
}

// The dot matters: "3000.1" is not of this line.
bool UpdateConfig::isUi300Version(std::string_view version) { return version.starts_with("300."); }

std::vector<std::string> UpdateConfig::otaManifestUrlsForFile(std::string_view fileName) const {
  if (m_settings.updateDownloadHost.empty()) return {};
  return {withoutTrailingSlashes(m_settings.updateDownloadHost) + "/downloads/" +
          std::string(fileName)};
}

std::vector<std::string> UpdateConfig::rollbackCatalogUrls() const {
  return otaManifestUrlsForFile(kRollbackCatalogFile);
}

}  // namespace tarvio::data

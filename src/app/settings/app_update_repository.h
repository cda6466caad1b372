#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include <QString>
#include <QUrl>

#include "data/config/operator_settings.h"
#include "data/config/update_config.h"
#include "data/local/database_helper.h"
#include "data/local/ota_rollback_dao.h"
#include "data/local/update_settings_dao.h"
#include "data/records/app_update_manifest.h"
#include "data/records/ota_install_record.h"
#include "data/records/update_settings.h"
#include "settings/download_progress.h"
#include "settings/downloaded_apk_info.h"
#include "settings/installer_launcher.h"
#include "settings/ota_rollback_service.h"
#include "settings/ota_rollback_state.h"
#include "settings/update_check_result.h"
#include "support/http/http_client.h"
#include "support/time/clock.h"

namespace tarvio::settings {

// What a repository is made with; standard() is the running program's.
struct AppUpdateRepositoryOptions {
  data::OperatorSettings operatorSettings{};
  // Where downloads are written: this user's own cache folder, never a shared one.
  QString updateFolder{};
  std::shared_ptr<InstallerLauncher> launcher{};
  const support::Clock* clock = &support::Clock::system();
  // Whether this is a TV device (its rollback entries differ); none: not a TV.
  std::function<QCoro::Task<bool>()> isTvDevice{};
  std::chrono::milliseconds connectTimeout{15000};
  std::chrono::milliseconds receiveTimeout{60000};
  std::chrono::milliseconds manifestTimeout{5000};
  std::chrono::milliseconds installerTimeout{1800 * 1000};
  std::chrono::milliseconds packageTimeout{1200 * 1000};
  std::chrono::milliseconds catalogueTimeout{5000};
  std::int64_t maxDownloadBytes = 1LL << 30;

  static AppUpdateRepositoryOptions standard();
  // The cache folder's "updates" folder.
  static QString defaultUpdateFolder();
};

// The update check against the operator's update server, the installer download with its
// digest check and hand-off, and the rollback steps. One per state container; UI thread only.
class AppUpdateRepository {
 public:
  static constexpr const char* kInstallerFile = "tarvio_update.exe";
  static constexpr const char* kPackageFile = "tarvio_update.apk";

  explicit AppUpdateRepository(
      data::DatabaseHelper& database,
      AppUpdateRepositoryOptions options = AppUpdateRepositoryOptions::standard());
  ~AppUpdateRepository();
  AppUpdateRepository(const AppUpdateRepository&) = delete;
  AppUpdateRepository& operator=(const AppUpdateRepository&) = delete;

  QCoro::Task<std::string> currentVersion();
  // The stored settings, with the channel of the running version's install record when it
  // names another one.
  QCoro::Task<data::UpdateSettings> getSettings();
  QCoro::Task<void> saveSettings(data::UpdateSettings settings);

  // The newest valid manifest of the channel's files that is newer than the running version.
  // Failures of the check end as a result with `error`; only a failure to read the settings or
  // the running version reaches the caller.
  QCoro::Task<UpdateCheckResult> checkForUpdate();

  // Downloads the manifest's installer into the update folder and checks its digest. Progress
  // is reported per received block. Throws AppUpdateException, or the transfer's HttpError; no
  // partial or unverified file is left behind.
  QCoro::Task<DownloadedApkInfo> downloadWindowsInstaller(
      data::AppUpdateManifest manifest, std::function<void(DownloadProgress)> onProgress = {});
  // Checks the file's digest once more, then hands it to the launcher with the silent-install
  // switches, unless stillWanted (asked just before) says no. A missing file throws
  // std::logic_error "Installer missing: <path>"; a changed file is deleted and throws
  // AppUpdateException.
  QCoro::Task<void> launchWindowsInstaller(QString path, std::string expectedSha256,
                                           std::function<bool()> stillWanted = {});

  // A rollback package (fallback to the second sync host); AppUpdateException on any failure.
  QCoro::Task<DownloadedApkInfo> downloadApk(data::AppUpdateManifest manifest);
  QCoro::Task<void> installApk(QString path, std::string channel);

  QCoro::Task<OtaRollbackState> loadRollbackState(bool fetchCatalog);
  QCoro::Task<void> rollbackFromRecord(data::OtaInstallRecord record);

  QString installerPath() const;
  QString packagePath() const;

  static std::optional<std::string> _validateManifest(const data::AppUpdateManifest& manifest);
  static bool _isNewer(const std::string& remote, const std::string& current);
  static bool _looksLikeUrl(const std::string& address);
  static const QStringList& installerArguments();

 private:
  struct Probe;
  QCoro::Task<Probe> _probeManifest(std::int64_t t, std::string file);
  QCoro::Task<UpdateCheckResult> walkProbes(std::string current, data::UpdateSettings settings);
  QCoro::Task<data::UpdateSettings> _syncChannelFromInstallHistory(data::UpdateSettings settings);
  // Streams the address into the file (replaced), bounded by maxDownloadBytes; on any failure
  // the file is removed and the failure passed on.
  QCoro::Task<void> downloadTo(QUrl address, QString target, std::chrono::milliseconds timeout,
                               std::function<void(DownloadProgress)> onProgress);
  QUrl withCacheBuster(const std::string& address, const std::string& sha256) const;
  QString targetPath(const char* name) const;

  AppUpdateRepositoryOptions m_options;
  data::UpdateConfig m_config;
  data::UpdateSettingsDao m_settingsDao;
  data::OtaRollbackDao m_rollbackDao;
  OtaRollbackService m_rollback;
  std::unique_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::settings

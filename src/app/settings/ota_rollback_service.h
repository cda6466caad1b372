#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/config/update_config.h"
#include "data/local/database_helper.h"
#include "data/local/ota_rollback_dao.h"
#include "data/local/update_settings_dao.h"
#include "data/records/ota_install_record.h"
#include "data/records/ota_rollback_catalog.h"
#include "settings/ota_rollback_state.h"
#include "support/http/http_client.h"

namespace tarvio::settings {

// The record of failed starts and the rollback targets: earlier builds from the update server's
// rollback catalogue and from the local install history. UI thread only.
class OtaRollbackService {
 public:
  static constexpr int kMaxChoices = 2;
  static constexpr int kCrashRecoveryStreak = 3;

  explicit OtaRollbackService(data::DatabaseHelper& database,
                              data::UpdateConfig config = data::UpdateConfig(),
                              std::chrono::milliseconds catalogueTimeout = std::chrono::seconds(5));

  // Before the UI starts: counts this start unless the last one reached ready.
  QCoro::Task<void> onColdStart();
  // Once the start-up pipeline ended: the streak is 0 and the next cold start is clean.
  QCoro::Task<void> onAppReady();

  // Failures of the database, and a catalogue that cannot be read, reach the caller; a catalogue
  // that cannot be fetched gives local choices only.
  QCoro::Task<OtaRollbackState> loadState(bool fetchCatalog, bool isTvDevice);
  // A kept package of the history: its digest is checked, then the system's package installer
  // gets it (which fails here). Throws OtaRollbackException or AppUpdateException.
  QCoro::Task<void> installRollback(data::OtaInstallRecord record);

  QCoro::Task<std::optional<data::OtaInstallRecord>> currentInstallRecord(std::string version);
  QCoro::Task<bool> hasInstallSource(std::string version);

  static bool shouldOfferCrashRecovery(const OtaRollbackState& state);
  // "Stable baseline", "Beta previous", "UI300 previous"; any other role as it is.
  static std::string roleLabel(const std::string& role);
  // The catalogue's entries for the device and channel first, then the local choices, each
  // version once and never the running one; at most kMaxChoices.
  static std::vector<data::OtaInstallRecord> _mergeRollbackChoices(
      const std::optional<data::OtaRollbackCatalog>& catalog,
      const std::vector<data::OtaInstallRecord>& localChoices, const std::string& currentVersion,
      const std::string& channel, bool isTvDevice);

 private:
  QCoro::Task<std::optional<data::OtaRollbackCatalog>> _fetchCatalog();

  data::OtaRollbackDao m_dao;
  data::UpdateSettingsDao m_settingsDao;
  data::UpdateConfig m_config;
  std::chrono::milliseconds m_catalogueTimeout;
  std::unique_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::settings

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroFwd>

#include "data/records/app_update_manifest.h"
#include "data/records/ota_install_record.h"
#include "settings/app_update_repository.h"
#include "settings/app_update_state.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"
#include "support/time/clock.h"

namespace tarvio::settings {

// The one place the screens and the start-up reach updates: load, check, the settings, the
// installer download and start, and rollback. Operations are not serialised (the screens disable
// their controls meanwhile). Once the notifier is gone, running operations finish without
// publishing anything and no installer is started. UI thread only.
class AppUpdateNotifier : public support::state::StateNotifier<AppUpdateState> {
 public:
  static constexpr std::int64_t kProgressGapMs = 200;
  static constexpr const char* kNothingArchived = "Nicio versiune arhivată";

  explicit AppUpdateNotifier(std::shared_ptr<AppUpdateRepository> repository,
                             const support::Clock& clock = support::Clock::steady());
  ~AppUpdateNotifier() override;

  // Settings, running version and rollback state (without the catalogue) in one change;
  // failures reach the caller and change nothing.
  QCoro::Task<void> load();
  // A failure to read the settings publishes its user-facing text and reaches the caller.
  QCoro::Task<UpdateCheckResult> checkForUpdate();
  QCoro::Task<void> setChannel(std::string channel);
  QCoro::Task<void> setAutoCheck(bool value);
  QCoro::Task<void> setAutoDownloadWifi(bool value);
  QCoro::Task<void> snoozeUpdateOffer(std::string version);
  // Any failure is ignored.
  QCoro::Task<void> refreshRollbackCatalog();
  // Downloads, verifies and starts the installer; failures end in `error`.
  QCoro::Task<void> downloadAndInstall(data::AppUpdateManifest manifest);
  QCoro::Task<void> rollbackToVersion(data::OtaInstallRecord record);

  support::LifeToken::Watch lifeToken() const { return m_life.watch(); }

 private:
  void publish(const AppUpdateStateChange& change);
  using Change = std::function<data::UpdateSettings(const data::UpdateSettings&)>;
  QCoro::Task<void> changeSettings(Change change);
  void onProgress(DownloadProgress progress);

  std::shared_ptr<AppUpdateRepository> m_repository;
  const support::Clock& m_clock;
  bool m_progressShown = false;  // of the running download
  std::int64_t m_lastProgressAt = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::settings

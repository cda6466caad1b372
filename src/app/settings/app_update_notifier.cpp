/*
 * Runs the update operations of the repository and publishes their course as changes of one state.
 * Operations that call the repository first take a life watch and their own shared pointer to it,
 * and after an await they touch the notifier again only if the watch has not expired. This lets a
 * running operation finish after the notifier is destroyed. Depending on the operation, a failure
 * is passed to the caller, turned into the state's error text, both, or ignored.
 */
#include "settings/app_update_notifier.h"

#include <exception>
#include <functional>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/errors/user_facing_error.h"

namespace tarvio::settings {

namespace {

std::string otaText(std::exception_ptr failure) {
  return data::UserFacingError::message(std::move(failure), "ota");
}

}  // namespace

// The clock is kept by reference and has to outlive the notifier.
AppUpdateNotifier::AppUpdateNotifier(std::shared_ptr<AppUpdateRepository> repository,
                                     const support::Clock& clock)
    : StateNotifier(AppUpdateState{}), m_repository(std::move(repository)), m_clock(clock) {}

AppUpdateNotifier::~AppUpdateNotifier() = default;

void AppUpdateNotifier::publish(const AppUpdateStateChange& change) {
  setState(state().copyWith(change));
}

QCoro::Task<void> AppUpdateNotifier::load() {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  // Started together; each is awaited before a failure is passed on, so none runs on behind.
  auto readingSettings = repository->getSettings();
  auto readingVersion = repository->currentVersion();
  auto readingRollback = repository->loadRollbackState(false);
  std::exception_ptr failure;
  std::optional<data::UpdateSettings> settings;
  std::optional<std::string> version;
  std::optional<OtaRollbackState> rollback;
  try {
    settings = co_await std::move(readingSettings);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    version = co_await std::move(readingVersion);
  } catch (...) {
    // The first failure in the order settings, version, rollback is the one kept; later ones are
    // awaited and dropped.
    if (!failure) failure = std::current_exception();
  }
  try {
    rollback = co_await std::move(readingRollback);
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  // This comes before the life check, so the caller learns of a failure even when the notifier is
  // gone.
  if (failure) std::rethrow_exception(failure);
  if (life.expired()) co_return;
  publish({.settings = std::move(settings),
           .isLoaded = true,
           .currentVersion = std::move(version),
           .rollbackState = std::move(rollback)});
}

QCoro::Task<UpdateCheckResult> AppUpdateNotifier::checkForUpdate() {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  publish({.isChecking = true, .clearError = true});
  // Whatever way the check ends, it no longer runs.
  struct CheckingEnds {
    support::LifeToken::Watch life;
    AppUpdateNotifier* notifier;
    ~CheckingEnds() {
      // The order of the tests matters: the notifier pointer may dangle once the watch has
      // expired. After the publishing paths below, isChecking is already false and nothing more is
      // sent.
      if (life.expired() || !notifier->state().isChecking) return;
      notifier->publish({.isChecking = false});
    }
  } ends{life, this};
  std::exception_ptr failure;
  UpdateCheckResult result;
  try {
    result = co_await repository->checkForUpdate();
  } catch (...) {
    failure = std::current_exception();
  }
  // Failures of the manifest walk do not arrive here; the repository returns those in
  // result.error. What it throws comes from reading the version or the settings.
  if (failure) {
    if (!life.expired()) {
      publish({.isChecking = false, .error = otaText(failure)});
    }
    std::rethrow_exception(failure);
  }
  if (!life.expired()) {
    publish({.isChecking = false,
             .checkResult = result,
             .error = result.error,
             .currentVersion = result.currentVersion,
             .clearError = true});
  }
  co_return result;
}

// Saves the stored settings with one change and publishes them while the notifier lives.
QCoro::Task<void> AppUpdateNotifier::changeSettings(Change change) {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  // The change is applied to what storage holds, not to the published state, so it works before
  // load has run.
  const auto stored = co_await repository->getSettings();
  const auto next = change(stored);
  co_await repository->saveSettings(next);
  if (life.expired()) co_return;
  publish({.settings = next});
}

QCoro::Task<void> AppUpdateNotifier::setChannel(std::string channel) {
  const support::LifeToken::Watch life = m_life.watch();
  // The arguments of copyWith go by position: automatic check, download over Wi-Fi, channel, and
  // in sixth place the snoozed version. An empty pair of braces stands where there is no new
  // value.
  Change change = [channel](const data::UpdateSettings& s) { return s.copyWith({}, {}, channel); };
  co_await changeSettings(std::move(change));
  if (life.expired()) co_return;
  // A failed save throws before this point, so the check runs only once the new channel is stored.
  co_await checkForUpdate();
}

QCoro::Task<void> AppUpdateNotifier::setAutoCheck(bool value) {
  Change change = [value](const data::UpdateSettings& s) { return s.copyWith(value); };
  co_await changeSettings(std::move(change));
}

QCoro::Task<void> AppUpdateNotifier::setAutoDownloadWifi(bool value) {
  Change change = [value](const data::UpdateSettings& s) { return s.copyWith({}, value); };
  co_await changeSettings(std::move(change));
}

QCoro::Task<void> AppUpdateNotifier::snoozeUpdateOffer(std::string version) {
  Change change = [version](const data::UpdateSettings& s) {
    return s.copyWith({}, {}, {}, {}, {}, version);
  };
  co_await changeSettings(std::move(change));
}

QCoro::Task<void> AppUpdateNotifier::refreshRollbackCatalog() {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  std::optional<OtaRollbackState> loaded;
  try {
    loaded = co_await repository->loadRollbackState(true);
  } catch (const std::exception&) {
    co_return;  // the previous choices stay
  }
  if (life.expired()) co_return;
  publish({.rollbackState = std::move(loaded)});
}

void AppUpdateNotifier::onProgress(DownloadProgress progress) {
  const std::int64_t now = m_clock.nowMs();
  // Limits how often progress is published. With a gap of 200 ms, a first report at 0 is shown,
  // one at 150 is dropped, and one at 210 is shown and starts the next gap, which ends at 410. A
  // complete report passes at any time, so the end is not lost.
  if (m_progressShown && now - m_lastProgressAt < kProgressGapMs && !progress.isComplete()) return;
  m_progressShown = true;
  m_lastProgressAt = now;
  publish({.downloadProgress = progress});
}

QCoro::Task<void> AppUpdateNotifier::downloadAndInstall(data::AppUpdateManifest manifest) {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  // Lets the first report of this download through, whatever the time of the last one.
  m_progressShown = false;
  publish({.isDownloading = true, .clearError = true, .clearDownloadProgress = true});
  std::function<void(DownloadProgress)> progress = [this, life](DownloadProgress p) {
    if (!life.expired()) onProgress(p);
  };
  std::function<bool()> alive = [life] { return !life.expired(); };
  std::exception_ptr failure;
  try {
    const auto installer = co_await repository->downloadWindowsInstaller(manifest, progress);
    if (life.expired()) co_return;  // nobody is left to start it for
    publish({.isDownloading = false, .clearDownloadProgress = true});
    // The watch is passed on as alive because the installer is hashed again before it starts, and
    // the notifier may go away in that time.
    co_await repository->launchWindowsInstaller(installer.filePath, manifest.sha256, alive);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure || life.expired()) co_return;
  publish({.isDownloading = false, .error = otaText(failure), .clearDownloadProgress = true});
}

QCoro::Task<void> AppUpdateNotifier::rollbackToVersion(data::OtaInstallRecord record) {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  // A record that is neither remote nor backed by a stored package has nothing to install, so the
  // repository is not asked.
  if (!record.isRemote() && record.apkPath.empty()) {
    publish({.error = kNothingArchived});
    co_return;
  }
  publish({.isRollingBack = true, .clearError = true});
  std::exception_ptr failure;
  std::optional<OtaRollbackState> reloaded;
  try {
    co_await repository->rollbackFromRecord(record);
    reloaded = co_await repository->loadRollbackState(false);
  } catch (...) {
    failure = std::current_exception();
  }
  if (life.expired()) co_return;
  if (failure) {
    publish({.isRollingBack = false, .error = otaText(failure)});
  } else {
    publish({.isRollingBack = false, .rollbackState = std::move(reloaded)});
  }
}

}  // namespace tarvio::settings

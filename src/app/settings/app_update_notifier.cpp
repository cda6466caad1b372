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

AppUpdateNotifier::AppUpdateNotifier(std::shared_ptr<AppUpdateRepository> repository,
                                     const support::Clock& clock)
    : StateNotifier(AppUpdateState{}), m_repository(std::move(repository)), m_clock(clock) {}

AppUpdateNotifier::~AppUpdateNotifier() = default;

template <typename F>
void AppUpdateNotifier::publish(F&& change) {
  AppUpdateState next = state();
  change(next);
  setState(std::move(next));
}

QCoro::Task<void> AppUpdateNotifier::load() {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  auto settings = co_await repository->getSettings();
  auto version = co_await repository->currentVersion();
  auto rollback = co_await repository->loadRollbackState(false);
  if (life.expired()) co_return;
  publish([&](AppUpdateState& s) {
    s.settings = std::move(settings);
    s.isLoaded = true;
    s.currentVersion = std::move(version);
    s.rollbackState = std::move(rollback);
  });
}

QCoro::Task<UpdateCheckResult> AppUpdateNotifier::checkForUpdate() {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  publish([](AppUpdateState& s) {
    s.isChecking = true;
    s.error.reset();
  });
  // Whatever way the check ends, it no longer runs.
  struct CheckingEnds {
    support::LifeToken::Watch life;
    AppUpdateNotifier* notifier;
    ~CheckingEnds() {
      if (life.expired() || !notifier->state().isChecking) return;
      notifier->publish([](AppUpdateState& s) { s.isChecking = false; });
    }
  } ends{life, this};
  std::exception_ptr failure;
  UpdateCheckResult result;
  try {
    result = co_await repository->checkForUpdate();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (!life.expired()) {
      publish([&](AppUpdateState& s) {
        s.isChecking = false;
        s.error = otaText(failure);
      });
    }
    std::rethrow_exception(failure);
  }
  if (!life.expired()) {
    publish([&](AppUpdateState& s) {
      s.isChecking = false;
      s.checkResult = result;
      s.error = result.error;
      s.currentVersion = result.currentVersion;
    });
  }
  co_return result;
}

// Saves the stored settings with one change and publishes them while the notifier lives.
QCoro::Task<void> AppUpdateNotifier::changeSettings(Change change) {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  const auto stored = co_await repository->getSettings();
  const auto next = change(stored);
  co_await repository->saveSettings(next);
  if (life.expired()) co_return;
  publish([&](AppUpdateState& s) { s.settings = next; });
}

QCoro::Task<void> AppUpdateNotifier::setChannel(std::string channel) {
  const support::LifeToken::Watch life = m_life.watch();
  Change change = [channel](const data::UpdateSettings& s) { return s.copyWith({}, {}, channel); };
  co_await changeSettings(std::move(change));
  if (life.expired()) co_return;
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
  publish([&](AppUpdateState& s) { s.rollbackState = std::move(loaded); });
}

void AppUpdateNotifier::onProgress(DownloadProgress progress) {
  const std::int64_t now = m_clock.nowMs();
  if (m_progressShown && now - m_lastProgressAt < kProgressGapMs && !progress.isComplete()) return;
  m_progressShown = true;
  m_lastProgressAt = now;
  publish([&](AppUpdateState& s) { s.downloadProgress = progress; });
}

QCoro::Task<void> AppUpdateNotifier::downloadAndInstall(data::AppUpdateManifest manifest) {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  m_progressShown = false;
  publish([](AppUpdateState& s) {
    s.isDownloading = true;
    s.error.reset();
    s.downloadProgress.reset();
  });
  std::function<void(DownloadProgress)> progress = [this, life](DownloadProgress p) {
    if (!life.expired()) onProgress(p);
  };
  std::function<bool()> alive = [life] { return !life.expired(); };
  std::exception_ptr failure;
  try {
    const auto installer = co_await repository->downloadWindowsInstaller(manifest, progress);
    if (life.expired()) co_return;  // nobody is left to start it for
    publish([](AppUpdateState& s) {
      s.isDownloading = false;
      s.downloadProgress.reset();
    });
    co_await repository->launchWindowsInstaller(installer.filePath, manifest.sha256, alive);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure || life.expired()) co_return;
  publish([&](AppUpdateState& s) {
    s.isDownloading = false;
    s.downloadProgress.reset();
    s.error = otaText(failure);
  });
}

QCoro::Task<void> AppUpdateNotifier::rollbackToVersion(data::OtaInstallRecord record) {
  const support::LifeToken::Watch life = m_life.watch();
  const auto repository = m_repository;
  if (!record.isRemote() && record.apkPath.empty()) {
    publish([](AppUpdateState& s) { s.error = kNothingArchived; });
    co_return;
  }
  publish([](AppUpdateState& s) {
    s.isRollingBack = true;
    s.error.reset();
  });
  std::exception_ptr failure;
  std::optional<OtaRollbackState> reloaded;
  try {
    co_await repository->rollbackFromRecord(record);
    reloaded = co_await repository->loadRollbackState(false);
  } catch (...) {
    failure = std::current_exception();
  }
  if (life.expired()) co_return;
  publish([&](AppUpdateState& s) {
    s.isRollingBack = false;
    if (failure) {
      s.error = otaText(failure);
    } else {
      s.rollbackState = std::move(reloaded);
    }
  });
}

}  // namespace tarvio::settings

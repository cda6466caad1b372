/*
 * Supplies the frame with four coroutines for the start of the program and assigns them to its
 * hooks. The first two each build a rollback service of their own and drop it when their call
 * ends. The other two work on the container's update notifier, where loading reports whether
 * automatic checking is on.
 */
#include "settings/app_update_hooks.h"

#include <memory>

#include <QCoro/QCoroTask>

#include "data/config/operator_settings.h"
#include "data/local/database_helper.h"
#include "settings/app_update_providers.h"
#include "settings/ota_rollback_service.h"
#include "settings/update_log.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

namespace {

// The start-up's own short-lived services; they need no update server.
std::unique_ptr<OtaRollbackService> startupService() {
  return std::make_unique<OtaRollbackService>(data::DatabaseHelper::instance(),
                                              data::UpdateConfig(data::OperatorSettings{}));
}

QCoro::Task<void> coldStart() {
  auto service = startupService();
  // The local service lives in this coroutine's frame, so it stays alive until the awaited call
  // ends.
  co_await service->onColdStart();
}

QCoro::Task<void> appReady() {
  auto service = startupService();
  co_await service->onAppReady();
}

QCoro::Task<bool> loadUpdates(support::state::ProviderContainer& container) {
  auto& notifier = container.notifier(appUpdateProvider);
  const auto life = notifier.lifeToken();
  co_await notifier.load();
  // The notifier may be gone after the await, so its state is read only while the watch still
  // holds; otherwise the answer is no automatic check.
  if (life.expired()) co_return false;
  co_return notifier.state().settings.autoCheck;
}

QCoro::Task<void> checkUpdates(support::state::ProviderContainer& container) {
  auto& notifier = container.notifier(appUpdateProvider);
  const auto result = co_await notifier.checkForUpdate();
  qCInfo(lcAppUpdate).noquote() << "Update check:" << QString::fromStdString(result.currentVersion)
                                << "remote"
                                << QString::fromStdString(result.remoteVersion.value_or("-"))
                                << (result.manifest ? "update available" : "no update")
                                << QString::fromStdString(result.error.value_or(""));
}

}  // namespace

void AppUpdateHooks::installInto(frame::FrameHooks& hooks) {
  hooks.onColdStart = coldStart;
  hooks.onAppReady = appReady;
  hooks.loadAppUpdates = loadUpdates;
  hooks.checkForUpdate = checkUpdates;
}

}  // namespace tarvio::settings

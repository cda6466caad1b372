/*
 * Fills the frame's hook table with functions that reach user-data sync through the container
 * passed to them. The local coroutines look up the store or the sync notifier on each call and
 * keep nothing between calls.
 */
#include "settings/user_sync_hooks.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "frame/common/service_providers.h"
#include "settings/user_sync_policy.h"
#include "settings/user_sync_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

namespace {

using support::state::ProviderContainer;

// The container is held by reference and must outlive the task; the local keeps the result of
// read() across the wait.
QCoro::Task<bool> autoSyncEnabled(ProviderContainer& container) {
  auto store = container.read(frame::secureStoreProvider);
  auto read = UserSyncPolicy::isAutoSyncEnabled(*store);
  co_return co_await std::move(read);
}

QCoro::Task<void> syncNow(ProviderContainer& container) {
  auto sync = container.notifier(userSyncProvider).syncNow();
  co_await std::move(sync);
}

QCoro::Task<void> pushOnPause(ProviderContainer& container) {
  auto push = container.notifier(userSyncProvider).pushOnPause();
  co_await std::move(push);
}

}  // namespace

void UserSyncHooks::installInto(frame::FrameHooks& hooks) {
  hooks.attachUserSync = attachUserSync;
  hooks.isAutoSyncEnabled = autoSyncEnabled;
  hooks.syncNow = syncNow;
  hooks.pushOnPause = pushOnPause;
}

}  // namespace tarvio::settings

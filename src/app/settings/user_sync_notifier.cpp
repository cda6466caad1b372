/*
 * Holds the sync state to be shown and runs the service's pulls and pushes for the account in use.
 * The coroutines that set the state take a watch on m_life before their first wait and check it
 * afterwards, since the notifier may be destroyed meanwhile. The saved time and switch are loaded
 * from the constructor, and later calls update the same state.
 */
#include "settings/user_sync_notifier.h"

#include <exception>
#include <utility>

#include "settings/user_sync_policy.h"
#include "support/log/redact.h"

namespace tarvio::settings {

UserSyncNotifier::UserSyncNotifier(std::shared_ptr<UserSyncService> service,
                                   support::secure_store::SecureStore& store, AccountId accountId,
                                   ReloadApplied reloadApplied)
    : StateNotifier(UserSyncState{}),
      m_service(std::move(service)),
      m_store(store),
      m_deviceStore(store),
      m_accountId(std::move(accountId)),
      m_reloadApplied(std::move(reloadApplied)) {
  // Started once all members are set. Nobody awaits these two, so each catches its own failures,
  // and the state keeps its initial values until they finish.
  loadLastSync();
  loadAutoSyncEnabled();
}

// Tells the coroutines still waiting that the notifier has gone, so they stop before using its
// members.
UserSyncNotifier::~UserSyncNotifier() { m_life.end(); }

QCoro::Task<void> UserSyncNotifier::loadLastSync() {
  const auto life = m_life.watch();
  try {
    auto read = m_deviceStore.userSyncLastSyncUtc();
    const auto stored = co_await std::move(read);
    // A sync that ended meanwhile has the newer time.
    if (life.alive() && stored && !state().lastSyncUtc) {
      setState(state().copyWith({.lastSyncUtc = stored}));
    }
  } catch (const std::exception&) {
    // No time to show.
  }
}

QCoro::Task<void> UserSyncNotifier::loadAutoSyncEnabled() {
  const auto life = m_life.watch();
  try {
    auto read = UserSyncPolicy::isAutoSyncEnabled(m_store);
    const bool enabled = co_await std::move(read);
    if (life.alive()) setState(state().copyWith({.autoSyncEnabled = enabled}));
  } catch (const std::exception&) {
    // The switch stays off.
  }
}

void UserSyncNotifier::accountChanged(std::optional<std::int64_t> accountId) {
  if (accountId) {
    m_service->bindAccountId(*accountId);
  } else {
    m_service->unbindAccount();
  }
}

QCoro::Task<std::optional<QDateTime>> UserSyncNotifier::shownSyncTime() {
  // The time held by the service wins; the stored one is read only when it has none.
  if (auto held = m_service->lastSyncUtc()) co_return held;
  auto read = m_deviceStore.userSyncLastSyncUtc();
  co_return co_await std::move(read);
}

QCoro::Task<void> UserSyncNotifier::syncNow() {
  const auto accountId = m_accountId ? m_accountId() : std::nullopt;
  // No wait lies between this test and setting isSyncing below, so a second call on the same
  // thread finds the flag and returns.
  if (!accountId || state().isSyncing) co_return;
  const auto life = m_life.watch();
  auto busy = state().copyWith({.isSyncing = true});
  busy.error.reset();
  setState(std::move(busy));
  try {
    auto pull = m_service->pullAndApply(*accountId);
    const auto pulled = co_await std::move(pull);
    if (!life.alive()) co_return;
    // Runs after the pull has ended, whether or not the pull brought anything.
    auto push = m_service->pushIfDirty(*accountId);
    co_await std::move(push);
    if (!life.alive()) co_return;
    // The reload is needed only when the pull changed local sections. If it throws, the run ends
    // as failed although the pull and push are done.
    if (pulled && !pulled->appliedSections.empty() && m_reloadApplied) {
      auto reload = m_reloadApplied(pulled->appliedSections);
      co_await std::move(reload);
      if (!life.alive()) co_return;
    }
    auto readTime = shownSyncTime();
    const auto time = co_await std::move(readTime);
    if (!life.alive()) co_return;
    setState(state().copyWith({.lastSyncUtc = time, .isSyncing = false}));
  } catch (const std::exception& e) {
    if (!life.alive()) co_return;
    // The busy flag must be cleared here as well, or each later syncNow() would return at its
    // first test. The last sync time stays as it was, and the message is redacted before it enters
    // the state.
    auto failed = state().copyWith({.isSyncing = false});
    failed.error = support::log::redact(e.what());
    setState(std::move(failed));
  }
}

// Unlike syncNow(), this neither tests nor sets isSyncing, and failures go to the caller.
QCoro::Task<void> UserSyncNotifier::pushOnPause() {
  const auto accountId = m_accountId ? m_accountId() : std::nullopt;
  if (!accountId) co_return;
  const auto life = m_life.watch();
  auto push = m_service->pushOnPause(*accountId);
  co_await std::move(push);
  if (!life.alive()) co_return;
  auto readTime = shownSyncTime();
  const auto time = co_await std::move(readTime);
  // Without a time the one already shown is kept.
  if (life.alive() && time) setState(state().copyWith({.lastSyncUtc = time}));
}

QCoro::Task<void> UserSyncNotifier::setAutoSyncEnabled(bool enabled) {
  const auto life = m_life.watch();
  auto write = UserSyncPolicy::setAutoSyncEnabled(m_store, enabled);
  // The state follows the finished write: if the write throws, the caller gets the failure and the
  // switch still shows its former value.
  co_await std::move(write);
  if (life.alive()) setState(state().copyWith({.autoSyncEnabled = enabled}));
}

}  // namespace tarvio::settings

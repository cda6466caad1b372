/*
 * Loads the signed-in account's download settings and merges partial changes into them. A save
 * works through the container that the last build stored, and its final tick makes build read the
 * tables again.
 */
#include "offline/offline_download_settings_notifier.h"

#include <QCoro/QCoroTask>

#include "frame/session/auth_providers.h"
#include "offline/offline_download_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::offline {

using support::state::Ref;

QCoro::Task<OfflineDownloadSettings> OfflineDownloadSettingsNotifier::build(Ref& ref) {
  m_container = &ref.container();
  // All the watches come before the first co_return, so a build without a session still reruns at
  // sign-in.
  ref.watch(offlineDownloadsTickProvider);
  const auto account = frame::accountIdOf(ref.watch(frame::authProvider));
  auto dao = ref.watch(offlineDownloadDaoProvider);
  if (!account) co_return OfflineDownloadSettings::defaults(0);
  co_return co_await dao->getSettings(*account);
}

QCoro::Task<void> OfflineDownloadSettingsNotifier::save(Change change) {
  // Before the first build there is no container, and the change is dropped.
  if (!m_container) co_return;
  auto* c = m_container;
  const auto account = frame::accountIdOf(c->read(frame::authProvider));
  if (!account) co_return;
  auto dao = c->read(offlineDownloadDaoProvider);
  auto base = current();
  // Published settings serve as the base only if they belong to the current account.
  OfflineDownloadSettings next =
      base && base->accountId == *account ? *base : co_await dao->getSettings(*account);
  if (change.wifiOnly) next.wifiOnly = *change.wifiOnly;
  if (change.maxStorageBytes) next.maxStorageBytes = *change.maxStorageBytes;
  if (change.notifyOnComplete) next.notifyOnComplete = *change.notifyOnComplete;
  if (change.maxQueueItems) next.maxQueueItems = *change.maxQueueItems;
  co_await dao->saveSettings(next);
  setData(next);
  c->notifier(offlineDownloadsTickProvider).update([](int tick) { return tick + 1; });
}

}  // namespace tarvio::offline

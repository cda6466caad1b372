/*
 * Turns one stored text into a yes or no, and settles anything other than "1" or "0" by storing
 * the off value during the read itself.
 */
#include "settings/user_sync_policy.h"

#include <optional>
#include <utility>

#include <QString>

namespace tarvio::settings {

QCoro::Task<bool> UserSyncPolicy::isAutoSyncEnabled(support::secure_store::SecureStore& store) {
  auto read = store.read(QString::fromLatin1(kKey));
  const std::optional<QString> stored = co_await std::move(read);
  if (stored == QStringLiteral("1")) co_return true;
  if (stored == QStringLiteral("0")) co_return false;
  // Only a value that is neither text gets here, so an ordinary read never writes.
  auto write = setAutoSyncEnabled(store, false);
  co_await std::move(write);
  co_return false;
}

QCoro::Task<void> UserSyncPolicy::setAutoSyncEnabled(support::secure_store::SecureStore& store,
                                                     bool enabled) {
  auto write =
      store.write(QString::fromLatin1(kKey), enabled ? QStringLiteral("1") : QStringLiteral("0"));
  co_await std::move(write);
}

}  // namespace tarvio::settings

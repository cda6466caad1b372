#pragma once

#include <QCoro/QCoroTask>

#include "support/secure_store/secure_store.h"

namespace tarvio::settings {

// The switch of automatic user-data sync, kept in the secure store as "1" or "0". It starts
// off: a missing or unreadable value reads as off and is written back as "0". Store failures
// reach the caller.
class UserSyncPolicy {
 public:
  static constexpr const char* kKey = "qor_user_sync_enabled";

  static QCoro::Task<bool> isAutoSyncEnabled(support::secure_store::SecureStore& store);
  static QCoro::Task<void> setAutoSyncEnabled(support::secure_store::SecureStore& store,
                                              bool enabled);
};

}  // namespace tarvio::settings

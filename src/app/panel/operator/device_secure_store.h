#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QString>

#include "support/secure_store/secure_store.h"

namespace tarvio::panel {

// The device's entries of the platform's secure store. A cheap handle: any number may exist
// over the same store, which must outlive them. Failures of the store reach the caller.
class DeviceSecureStore {
 public:
  static constexpr const char* kDeviceTokenKey = "qor_device_token";
  static constexpr const char* kLastSyncKey = "qor_user_sync_last_sync_utc";

  explicit DeviceSecureStore(support::secure_store::SecureStore& store) : m_store(store) {}

  // The token user-data sync authenticates with (a secret: never logged); none when not stored.
  QCoro::Task<std::optional<std::string>> deviceToken();
  // None for a missing or empty text, or one that is not an ISO-8601 time.
  QCoro::Task<std::optional<QDateTime>> userSyncLastSyncUtc();
  // Stores the time's ISO-8601 text as given (no conversion to UTC).
  QCoro::Task<void> saveUserSyncLastSyncUtc(QDateTime time);

  QCoro::Task<std::optional<QString>> read(QString key);
  QCoro::Task<void> write(QString key, QString value);

 private:
  support::secure_store::SecureStore& m_store;
};

}  // namespace tarvio::panel

/*
 * Reads and writes the device's secure store entries as text, turning the token and the sync time
 * into typed values on the way.
 */
#include "panel/operator/device_secure_store.h"

namespace tarvio::panel {

QCoro::Task<std::optional<std::string>> DeviceSecureStore::deviceToken() {
  // Only a missing entry gives none: a stored empty token comes back as empty text.
  const auto token = co_await m_store.read(QString::fromLatin1(kDeviceTokenKey));
  if (!token) co_return std::nullopt;
  co_return token->toStdString();
}

QCoro::Task<std::optional<QDateTime>> DeviceSecureStore::userSyncLastSyncUtc() {
  const auto text = co_await m_store.read(QString::fromLatin1(kLastSyncKey));
  if (!text || text->trimmed().isEmpty()) co_return std::nullopt;
  const QDateTime time = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
  if (!time.isValid()) co_return std::nullopt;
  co_return time;
}

QCoro::Task<void> DeviceSecureStore::saveUserSyncLastSyncUtc(QDateTime time) {
  // A UTC time is written with a closing "Z" and reads back as UTC; a local time has no offset in
  // its text and reads back as local.
  co_await m_store.write(QString::fromLatin1(kLastSyncKey), time.toString(Qt::ISODateWithMs));
}

QCoro::Task<std::optional<QString>> DeviceSecureStore::read(QString key) {
  co_return co_await m_store.read(std::move(key));
}

QCoro::Task<void> DeviceSecureStore::write(QString key, QString value) {
  co_await m_store.write(std::move(key), std::move(value));
}

}  // namespace tarvio::panel

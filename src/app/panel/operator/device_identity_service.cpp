/*
 * Answers with the stored device id and makes one only when the store has none. The machine's id
 * entry is kept under a second key and has no influence on an id already stored.
 */
#include "panel/operator/device_identity_service.h"

#include <QString>
#include <QUuid>

#include "panel/operator/operator_panel_log.h"

namespace tarvio::panel {

DeviceIdentityService::DeviceIdentityService(DeviceSecureStore store, DeviceIdSource& source)
    : m_store(store), m_source(source) {}

QCoro::Task<std::optional<std::string>> DeviceIdentityService::resolveHardwareId() {
  std::optional<std::string> raw;
  try {
    raw = co_await m_source.windowsDeviceId();
  } catch (const std::exception& e) {
    qCInfo(lcDeviceIdentity) << "device id lookup failed:" << e.what();
  }
  if (!raw) co_return std::nullopt;
  const QString trimmed = QString::fromStdString(*raw).trimmed();
  // A blank id counts as none; otherwise it would give the bare prefix "hw:windows:", the same on
  // every such machine.
  if (trimmed.isEmpty()) co_return std::nullopt;
  co_return "hw:windows:" + trimmed.toStdString();
}

QCoro::Task<DeviceIdentity> DeviceIdentityService::getIdentity() {
  const QString idKey = QString::fromLatin1(kDeviceIdKey);
  std::optional<QString> stored = co_await m_store.read(idKey);
  if (!stored || stored->isEmpty()) {
    const auto hardwareId = co_await resolveHardwareId();
    stored = hardwareId ? QString::fromStdString(*hardwareId)
                        : QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Written before the id is returned, so a failing store ends the call instead of handing out
    // an id that was not kept.
    co_await m_store.write(idKey, *stored);
  }
  // Runs on each call, so this entry follows the machine even when the device id is a random one.
  if (const auto hardwareId = co_await resolveHardwareId()) {
    co_await m_store.write(QString::fromLatin1(kHardwareIdKey),
                           QString::fromStdString(*hardwareId));
  }
  co_return DeviceIdentity{stored->toStdString()};
}

}  // namespace tarvio::panel

#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "panel/operator/device_id_source.h"
#include "panel/operator/device_secure_store.h"

namespace tarvio::panel {

// How this installation names itself to the operator panel ("device_uuid" of user-data sync).
struct DeviceIdentity {
  std::string deviceId;

  bool operator==(const DeviceIdentity&) const = default;
};

// Makes the device id once and keeps it in the secure store: "hw:windows:" + the machine's
// Windows device id where there is one, else a random UUID version 4. The stored id never
// changes; deleting its entry makes a new one. Failures of the secure store reach the caller;
// a failing device id lookup counts as none.
class DeviceIdentityService {
 public:
  static constexpr const char* kDeviceIdKey = "device_uuid_v1";
  static constexpr const char* kHardwareIdKey = "device_hwid_v1";

  explicit DeviceIdentityService(DeviceSecureStore store,
                                 DeviceIdSource& source = DeviceIdSource::platform());

  QCoro::Task<DeviceIdentity> getIdentity();

 private:
  // "hw:windows:" + the trimmed Windows device id; none when empty or failing.
  QCoro::Task<std::optional<std::string>> resolveHardwareId();

  DeviceSecureStore m_store;
  DeviceIdSource& m_source;
};

}  // namespace tarvio::panel

#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

namespace tarvio::panel {

// The platform's own id of this machine. On Windows the device id the system keeps for the
// machine; elsewhere none, so the caller makes a random one.
class DeviceIdSource {
 public:
  virtual ~DeviceIdSource() = default;

  // The raw Windows device id (possibly with blanks around it); none when the platform has
  // none. May throw: callers treat a failure as none.
  virtual QCoro::Task<std::optional<std::string>> windowsDeviceId() = 0;

  // The source of the platform the program runs on; lives for the whole process.
  static DeviceIdSource& platform();
};

}  // namespace tarvio::panel

#pragma once

#include "support/device/device_information.h"

namespace tarvio::support::device {

// This computer's name and operating-system version as the platform reports them.
class SystemDeviceInformation final : public DeviceInformation {
 public:
  Reading read() const override;
};

}  // namespace tarvio::support::device

#pragma once

#include <memory>
#include <string>

namespace tarvio::support::device {

// The platform's description of this computer.
class DeviceInformation {
 public:
  struct Reading {
    std::string computerName;    // may be empty
    std::string displayVersion;  // "23H2", or the product name where there is no such version
    std::string build;           // "22631", or the kernel version
  };

  virtual ~DeviceInformation() = default;
  // Throws when the platform cannot be asked.
  virtual Reading read() const = 0;

  // The registry on Windows, QSysInfo elsewhere.
  static std::unique_ptr<DeviceInformation> platform();
};

}  // namespace tarvio::support::device

#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroFwd>

#include "frame/device/device_diagnostics_info.h"
#include "support/device/device_information.h"

namespace tarvio::frame {

// Describes this computer for the diagnostics and the device flags. A desktop counts as a TV
// device (the layouts are the ten-foot ones), never as a Fire TV.
class DeviceInfoService {
 public:
  static constexpr const char* kFallbackName = "Windows PC";
  static constexpr const char* kDeviceKind = "Windows TV";
  static constexpr const char* kDecoderLabel = "libmpv (GPU video output)";

  explicit DeviceInfoService(std::shared_ptr<const support::device::DeviceInformation> platform);

  struct CollectOptions {
    std::optional<std::string> playbackUserAgent{};  // accepted; not shown on this platform
  };
  // A failure of the platform query reaches the caller.
  QCoro::Task<DeviceDiagnosticsInfo> collect(CollectOptions options);
  QCoro::Task<DeviceDiagnosticsInfo> collect();

 private:
  std::shared_ptr<const support::device::DeviceInformation> m_platform;
};

}  // namespace tarvio::frame

/*
 * Turns one reading of the platform into the diagnostics record: the name and the version come
 * from the reading, the other fields set are fixed here, and the playback user agent stays unset.
 */
#include "frame/device/device_info_service.h"

#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::frame {

DeviceInfoService::DeviceInfoService(
    std::shared_ptr<const support::device::DeviceInformation> platform)
    : m_platform(std::move(platform)) {}

QCoro::Task<DeviceDiagnosticsInfo> DeviceInfoService::collect(CollectOptions) {
  const auto platform = m_platform;
  const auto reading = platform->read();
  DeviceDiagnosticsInfo info;
  info.deviceName = reading.computerName.empty() ? kFallbackName : reading.computerName;
  info.deviceKind = kDeviceKind;
  info.isFireTv = false;
  info.isTvDevice = true;
  // Display version "24H2" and build "26100" give "24H2 (build 26100)".
  info.osVersion = reading.displayVersion + " (build " + reading.build + ")";
  info.decoderLabel = kDecoderLabel;
  co_return info;
}

QCoro::Task<DeviceDiagnosticsInfo> DeviceInfoService::collect() {
  return collect(CollectOptions{});
}

}  // namespace tarvio::frame

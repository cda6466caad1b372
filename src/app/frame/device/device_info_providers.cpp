/*
 * Builds the device service and, on top of it, the flags: the diagnostics provider watches the
 * service and awaits one collect(), and each flag awaits that provider and reads its answer out of
 * the result. A failed collect() therefore fails the flags too, even the two whose answer is
 * constant. deviceFlag() is the last step, where a reader gets a plain bool.
 */
#include "frame/device/device_info_providers.h"

#include <QCoro/QCoroTask>

#include "support/device/device_information.h"

namespace tarvio::frame {

using support::state::Ref;

namespace {

// A flag of the collected diagnostics; waits for them and fails with them.
template <typename F>
support::state::FutureProvider<bool>::Builder flagOf(F flag) {
  return [flag](Ref& ref) -> QCoro::Task<bool> {
    auto& container = ref.container();
    const auto read = flag;  // the frame keeps its own copy past the suspension
    const auto info = co_await container.future(deviceDiagnosticsProvider);
    co_return read(info);
  };
}

}  // namespace

const ServiceProvider<DeviceInfoService> deviceInfoServiceProvider(
    "deviceInfoServiceProvider", [](Ref&) {
      return std::make_shared<DeviceInfoService>(support::device::DeviceInformation::platform());
    });

const support::state::FutureProvider<DeviceDiagnosticsInfo> deviceDiagnosticsProvider(
    "deviceDiagnosticsProvider", [](Ref& ref) -> QCoro::Task<DeviceDiagnosticsInfo> {
      auto service = ref.watch(deviceInfoServiceProvider);
      co_return co_await service->collect();
    });

const support::state::FutureProvider<bool> isFireTvDeviceProvider(
    "isFireTvDeviceProvider", flagOf([](const DeviceDiagnosticsInfo& i) { return i.isFireTv; }));

const support::state::FutureProvider<bool> isAndroidTvDeviceProvider(
    "isAndroidTvDeviceProvider",
    flagOf([](const DeviceDiagnosticsInfo& i) { return i.isTvDevice; }));

const support::state::FutureProvider<bool> isAndroidPhoneProvider(
    "isAndroidPhoneProvider", flagOf([](const DeviceDiagnosticsInfo&) { return false; }));

// True on success, yet it still waits for the diagnostics, so through deviceFlag() it reads as
// false until they are in.
const support::state::FutureProvider<bool> offlineDownloadFeatureEnabledProvider(
    "offlineDownloadFeatureEnabledProvider",
    flagOf([](const DeviceDiagnosticsInfo&) { return true; }));

bool deviceFlag(const support::state::AsyncValue<bool>& flag) {
  // The value is dereferenced last, once it is known to be there. A flag that is loading reads as
  // false whatever value it may hold.
  return !flag.isLoading() && !flag.hasError() && flag.hasValue() && *flag.value();
}

}  // namespace tarvio::frame

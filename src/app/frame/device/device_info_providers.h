#pragma once

#include "frame/common/service_providers.h"
#include "frame/device/device_diagnostics_info.h"
#include "frame/device/device_info_service.h"
#include "support/state/async_value.h"
#include "support/state/future_provider.h"

namespace tarvio::frame {

extern const ServiceProvider<DeviceInfoService> deviceInfoServiceProvider;
// Collected once per container.
extern const support::state::FutureProvider<DeviceDiagnosticsInfo> deviceDiagnosticsProvider;
// Each completes once the diagnostics are in, and fails with them.
extern const support::state::FutureProvider<bool> isFireTvDeviceProvider;
extern const support::state::FutureProvider<bool> isAndroidTvDeviceProvider;
extern const support::state::FutureProvider<bool> isAndroidPhoneProvider;
extern const support::state::FutureProvider<bool> offlineDownloadFeatureEnabledProvider;

// How every reader takes a device flag: not yet known or failed counts as false.
bool deviceFlag(const support::state::AsyncValue<bool>& flag);

}  // namespace tarvio::frame

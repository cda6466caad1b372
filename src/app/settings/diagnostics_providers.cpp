/*
 * Defines the asynchronous provider behind the app-information screen: it takes the two services
 * from the provider scope, resolves the playback User-Agent first, then awaits the device
 * service's collection with that value in its options.
 */
#include "settings/diagnostics_providers.h"

#include <QCoro/QCoroTask>

#include "frame/common/service_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/device_info_service.h"
#include "panel/user_agent_service.h"

namespace tarvio::settings {

const support::state::FutureProvider<frame::DeviceDiagnosticsInfo> diagnosticsDeviceRecordProvider(
    "diagnosticsDeviceRecordProvider",
    [](support::state::Ref& ref) -> QCoro::Task<frame::DeviceDiagnosticsInfo> {
      auto service = ref.watch(frame::deviceInfoServiceProvider);
      auto userAgents = ref.watch(frame::userAgentServiceProvider);
      frame::DeviceInfoService::CollectOptions options{.playbackUserAgent = userAgents->resolve()};
      co_return co_await service->collect(std::move(options));
    });

}  // namespace tarvio::settings

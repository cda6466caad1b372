#include "frame/playback/controller_services_providers.h"

#include "frame/backend/backend_telemetry_providers.h"

namespace tarvio::frame {

using support::state::Ref;

// Until the live screens take their runtime from here, the container hands out the program's one
// set, so the screens' default runtime and the frame see the same objects.

const ServiceProvider<catalogue::LiveChannelGroupService> liveChannelGroupServiceProvider(
    "liveChannelGroupServiceProvider",
    [](Ref&) { return playback::ControllerServices::programWide().groups; });

const ServiceProvider<playback::LiveStartupTelemetry> liveStartupTelemetryProvider(
    "liveStartupTelemetryProvider",
    [](Ref&) { return playback::ControllerServices::programWide().startupTelemetry; });

const ServiceProvider<playback::PerformanceTracker> performanceTrackerProvider(
    "performanceTrackerProvider",
    [](Ref&) { return playback::ControllerServices::programWide().performance; });

const support::state::Provider<playback::ControllerServices> controllerServicesProvider(
    "controllerServicesProvider", [](Ref& ref) {
      return playback::ControllerServices{
          ref.watch(liveChannelGroupServiceProvider), ref.watch(liveStartupTelemetryProvider),
          ref.watch(backendDeviceTelemetryProvider), ref.watch(performanceTrackerProvider),
          playback::ControllerServices::programWide().watchdogTelemetry};
    });

}  // namespace tarvio::frame

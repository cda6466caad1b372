#pragma once

#include "catalogue/live_channel_group_service.h"
#include "frame/common/service_providers.h"
#include "playback/controllers/controller_services.h"
#include "playback/live_startup_telemetry.h"
#include "playback/performance_tracker.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// The live family index with the user's quality choices, the live start-up record and the named
// durations, as the players and the frame share them.
extern const ServiceProvider<catalogue::LiveChannelGroupService> liveChannelGroupServiceProvider;
extern const ServiceProvider<playback::LiveStartupTelemetry> liveStartupTelemetryProvider;
extern const ServiceProvider<playback::PerformanceTracker> performanceTrackerProvider;
// What a player controller's runtime carries: the three above, the configured backend recorder
// (backendDeviceTelemetryProvider) and the watchdog's state.
extern const support::state::Provider<playback::ControllerServices> controllerServicesProvider;

}  // namespace tarvio::frame

/*
 * Builds the shared set of records once, on first use, and returns that same set afterwards.
 */
#include "playback/controllers/controller_services.h"

namespace tarvio::playback {

const ControllerServices& ControllerServices::programWide() {
  // The empty deleter stops the shared_ptr from deleting the singleton it points to.
  static const ControllerServices services{
      std::shared_ptr<catalogue::LiveChannelGroupService>(
          &catalogue::LiveChannelGroupService::instance(),
          [](catalogue::LiveChannelGroupService*) {}),
      std::make_shared<LiveStartupTelemetry>(), std::make_shared<panel::BackendDeviceTelemetry>(),
      std::make_shared<PerformanceTracker>(), std::make_shared<StreamWatchdogTelemetry>()};
  return services;
}

}  // namespace tarvio::playback

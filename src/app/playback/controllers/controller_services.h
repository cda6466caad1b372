#pragma once

#include <memory>

#include "catalogue/live_channel_group_service.h"
#include "panel/backend/backend_device_telemetry.h"
#include "playback/live_startup_telemetry.h"
#include "playback/performance_tracker.h"
#include "playback/stream_watchdog_telemetry.h"

namespace tarvio::playback {

// The shared records and indexes a player controller reads and reports to: the live family index
// (with the user's quality choices), the live start-up record, the backend's start-up samples and
// the named durations, the watchdog's state. Every member is set. The frame hands the set out as
// `frame::controllerServicesProvider`; a test gives its own objects.
struct ControllerServices {
  std::shared_ptr<catalogue::LiveChannelGroupService> groups;
  std::shared_ptr<LiveStartupTelemetry> startupTelemetry;
  std::shared_ptr<panel::BackendDeviceTelemetry> deviceTelemetry;
  std::shared_ptr<PerformanceTracker> performance;
  std::shared_ptr<StreamWatchdogTelemetry> watchdogTelemetry;

  // The program's one set, the default of every ControllerRuntime until the live screens take
  // their runtime from the frame. Its family index is LiveChannelGroupService::instance(), which
  // the catalogue's list rules still read.
  static const ControllerServices& programWide();
};

}  // namespace tarvio::playback

#pragma once

#include "frame/common/service_providers.h"
#include "frame/device/screen_wake_service.h"

namespace tarvio::frame {

// Who wants the screen kept on, for the container's screens; the app entry gives it the
// platform's hold and puts it into the playback gate.
extern const ServiceProvider<ScreenWakeService> screenWakeServiceProvider;

}  // namespace tarvio::frame

/*
 * Creates the wake service without a hold; nothing is held until setHold().
 */
#include "frame/device/screen_wake_provider.h"

namespace tarvio::frame {

const ServiceProvider<ScreenWakeService> screenWakeServiceProvider(
    "screenWakeServiceProvider",
    [](support::state::Ref&) { return std::make_shared<ScreenWakeService>(); });

}  // namespace tarvio::frame

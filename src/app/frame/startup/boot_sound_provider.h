#pragma once

#include "frame/common/service_providers.h"
#include "frame/startup/boot_sound_service.h"

namespace tarvio::frame {

// The start-up sound scene of the container: silent (no players) unless the program puts in
// one over its sound cores (BootSoundService::soundCores()).
extern const ServiceProvider<BootSoundService> bootSoundServiceProvider;

}  // namespace tarvio::frame

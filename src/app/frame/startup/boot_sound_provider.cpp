/*
 * Builds the container's boot sound service from an empty Environment, whose null makePlayer means
 * no player is ever made.
 */
#include "frame/startup/boot_sound_provider.h"

namespace tarvio::frame {

const ServiceProvider<BootSoundService> bootSoundServiceProvider(
    "bootSoundServiceProvider", [](support::state::Ref&) {
      return std::make_shared<BootSoundService>(BootSoundService::Environment{});
    });

}  // namespace tarvio::frame

/*
 * Keeps the program's volume level and publishes the service holding it.
 */
#include "plugins/volume_control/volume_control.h"

#include <algorithm>

namespace tarvio::plugins {

// The mute switch is left as it is: a new level does not unmute.
void VolumeControl::setVolume(double volume) { m_volume = std::clamp(volume, 0.0, 1.0); }

void registerVolumeControlPlugin(PluginRegistrar& registrar) {
  registrar.publish(std::make_unique<VolumeControl>());
}

}  // namespace tarvio::plugins

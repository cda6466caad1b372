#pragma once

#include <string_view>

#include "frame/plugin_services.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::plugins {

// The program's output volume, 0 to 1, and its mute switch; the players follow it.
class VolumeControl : public frame::PluginService {
 public:
  double volume() const { return m_volume; }
  // Clamped to 0..1.
  void setVolume(double volume);
  bool isMuted() const { return m_muted; }
  void setMuted(bool muted) { m_muted = muted; }

 private:
  double m_volume = 1.0;
  bool m_muted = false;
};

void registerVolumeControlPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins

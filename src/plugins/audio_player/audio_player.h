#pragma once

#include <memory>
#include <string_view>

#include "frame/plugin_services.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::playback {
class MpvPlayer;
}

namespace tarvio::plugins {

// Players for short sounds and audio-only streams: libmpv cores that never open video.
class AudioPlayer : public frame::PluginService {
 public:
  std::unique_ptr<playback::MpvPlayer> createPlayer() const;
};

void registerAudioPlayerPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins

/*
 * Builds mpv players set up for sound alone and publishes the service that makes them.
 */
#include "plugins/audio_player/audio_player.h"

#include "playback/mpv_player.h"

namespace tarvio::plugins {

std::unique_ptr<playback::MpvPlayer> AudioPlayer::createPlayer() const {
  playback::MpvPlayerSetup setup;
  // Without idle, an mpv core quits when it has nothing to play; audio-display keeps cover art
  // from being shown as video.
  setup.options = {{"vid", "no"}, {"audio-display", "no"}, {"idle", "yes"}};
  return std::make_unique<playback::MpvPlayer>(setup);
}

void registerAudioPlayerPlugin(PluginRegistrar& registrar) {
  registrar.publish(std::make_unique<AudioPlayer>());
}

}  // namespace tarvio::plugins

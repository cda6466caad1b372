#pragma once

#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

#include <QString>

namespace tarvio::radio {

// What the audio-only player reports. Only `playing` counts as playing: not paused, a source
// loaded or loading, not idle, not ended.
enum class RadioAudioState { idle, playing, paused, stopped, ended, failed, disposed };

// The name of a state, for error texts and log lines.
QString radioAudioStateName(RadioAudioState state);

// The radio's audio-only player: an engine without a picture, tried first for every station.
// UI thread only.
class RadioAudioPlayer {
 public:
  virtual ~RadioAudioPlayer() = default;

  // The player frees its source when stopped.
  virtual void setReleaseModeStop() = 0;
  // The audio attributes of music playback on phones; nothing to set on a desktop.
  virtual void setMusicAudioAttributes() {}
  // Loads the address (http or https only; anything else fails with std::invalid_argument);
  // nothing plays before resume().
  virtual QCoro::Task<void> setSource(QString url) = 0;
  virtual QCoro::Task<void> resume() = 0;
  virtual QCoro::Task<void> pause() = 0;
  virtual QCoro::Task<void> stop() = 0;
  virtual QCoro::Task<void> dispose() = 0;
  virtual RadioAudioState state() const = 0;
  bool isPlaying() const { return state() == RadioAudioState::playing; }
  // Called after every change the engine reports (end of stream, errors, pause); one listener.
  virtual void setStateListener(std::function<void()> listener) = 0;
};

using RadioAudioPlayerFactory = std::function<std::unique_ptr<RadioAudioPlayer>()>;

}  // namespace tarvio::radio

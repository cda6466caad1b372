#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QMetaObject>
#include <QString>

#include "radio/playback/radio_audio_player.h"

namespace tarvio::playback {
class MpvPlayer;
}

namespace tarvio::radio {

// The audio-only player on a libmpv core of its own, with video decoding off and the network
// players' protocol list. Not tracked by the playback registry: the radio engine owns it.
class MpvRadioAudioPlayer final : public RadioAudioPlayer {
 public:
  MpvRadioAudioPlayer();
  ~MpvRadioAudioPlayer() override;

  static std::unique_ptr<RadioAudioPlayer> create();

  void setReleaseModeStop() override { m_releaseOnStop = true; }
  QCoro::Task<void> setSource(QString url) override;
  QCoro::Task<void> resume() override;
  QCoro::Task<void> pause() override;
  QCoro::Task<void> stop() override;
  QCoro::Task<void> dispose() override;
  RadioAudioState state() const override;
  void setStateListener(std::function<void()> listener) override;

  // The engine, for the codec of its audio track; null once disposed.
  playback::MpvPlayer* mpvPlayer() const { return m_player.get(); }

 private:
  void changed();

  std::unique_ptr<playback::MpvPlayer> m_player;
  std::vector<QMetaObject::Connection> m_connections;
  std::function<void()> m_listener;
  bool m_releaseOnStop = false;
  bool m_hasSource = false;
  bool m_paused = true;
  bool m_stopped = false;
  bool m_failed = false;
};

}  // namespace tarvio::radio

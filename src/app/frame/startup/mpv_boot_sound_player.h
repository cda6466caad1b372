#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "frame/startup/boot_sound_player.h"
#include "playback/mpv_options.h"

namespace tarvio::playback {
class MpvPlayer;
}

namespace tarvio::frame {

// A boot sound over its own audio-only libmpv core (never the one player, so it stops none).
// A sample in the resources is written out once to a file of the process's own folder, since
// libmpv reads no resources.
class MpvBootSoundPlayer : public BootSoundPlayer {
 public:
  // extraOptions come after the player's own (the tests' "ao" = "null").
  explicit MpvBootSoundPlayer(const std::vector<playback::MpvOption>& extraOptions = {});
  ~MpvBootSoundPlayer() override;

  QCoro::Task<void> setSource(QUrl source, bool loop) override;
  QCoro::Task<void> setVolume(double volume) override;
  QCoro::Task<void> restart() override;
  QCoro::Task<void> stop() override;

  playback::MpvPlayer& core() { return *m_player; }

 private:
  std::unique_ptr<playback::MpvPlayer> m_player;
  QString m_file;
};

}  // namespace tarvio::frame

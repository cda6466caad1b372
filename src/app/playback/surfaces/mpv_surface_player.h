#pragma once

#include <QPointer>

#include "playback/mpv_player.h"
#include "playback/surfaces/surface_player.h"

namespace tarvio::playback {

// The surfaces' face of one MpvPlayer: its picture size and play state as the engine reports
// them, its core, and the switch of its video output to the render interface. Never owns the
// player. UI thread only.
class MpvSurfacePlayer : public SurfacePlayer {
  Q_OBJECT
 public:
  explicit MpvSurfacePlayer(MpvPlayer* player, QObject* parent = nullptr);

  MpvPlayer* mpvPlayer() const { return m_player; }

  int width() const override;
  int height() const override;
  bool isPlaying() const override;
  std::shared_ptr<mpv_handle> mpvCore() const override;
  // The automatic video track. After a new render context (the engine has no output on it)
  // first vo "libmpv" and the configuration's hwdec unless that output ran before, and the
  // track is selected anew so it starts again; otherwise a running or starting output is kept.
  void enableVideoOutput(const SurfaceConfiguration& configuration) override;
  void restartVideoOutput(const SurfaceConfiguration& configuration) override;
  // Asynchronous "vid" = "no"; `done` runs once libmpv answered (or refused).
  void disableVideoOutput(std::function<void()> done) override;
  void pause() override;

  // Changes with every request to switch the output on or off: a switch still under way
  // stops when a later request came.
  quint64 outputRequest() const { return m_outputRequest; }

 private:
  QPointer<MpvPlayer> m_player;
  quint64 m_outputRequest = 0;
};

}  // namespace tarvio::playback

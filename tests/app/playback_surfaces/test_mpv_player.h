#pragma once

#include <mpv/client.h>

#include <QString>
#include <memory>

#include "playback/surfaces/surface_player.h"

namespace tarvio::test {

// A bare libmpv player for the pixel tests: created with video off (vid=no, vo=null), no audio
// device, no decoding hardware; opens a local file paused. The wakeup callback only queues a
// drain on the UI thread.
class TestMpvPlayer : public playback::SurfacePlayer {
  Q_OBJECT
 public:
  TestMpvPlayer();
  ~TestMpvPlayer() override;

  void open(const QString& path);
  void play();
  void stop();

  int width() const override { return m_width; }
  int height() const override { return m_height; }
  bool isPlaying() const override { return m_playing; }
  std::shared_ptr<mpv_handle> mpvCore() const override { return m_core; }
  void enableVideoOutput(const playback::SurfaceConfiguration& configuration) override;
  void pause() override;

  int videoOutputRequests() const { return m_videoOutputRequests; }

 private:
  void drain();
  void command(std::initializer_list<const char*> args);

  std::shared_ptr<mpv_handle> m_core;
  int m_width = 0;
  int m_height = 0;
  bool m_playing = false;
  int m_videoOutputRequests = 0;
};

// Makes a 10 s solid-colour H.264 clip with a silent audio track (a file without any stream
// selected ends at once, and video stays off until a surface attaches) with ffmpeg; answers its
// path or "" when ffmpeg failed.
QString makeSolidColourClip(const QString& folder, const QString& colour, int width, int height);

}  // namespace tarvio::test

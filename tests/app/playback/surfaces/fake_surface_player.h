/*
 * Fakes a player and the source that hands it to a video surface, so that tests run without an
 * engine and cause every event themselves. The setters emit their signals within the call, and the
 * source reads its picture size from the player it holds at that moment. Requests for video output
 * are only recorded, for tests to check.
 */
#pragma once

#include <QList>

#include "playback/surfaces/surface_player.h"
#include "playback/surfaces/video_surface_source.h"

namespace tarvio::test {

// A player without an engine: the test sets its size and play state.
class FakeSurfacePlayer : public playback::SurfacePlayer {
  Q_OBJECT
 public:
  using SurfacePlayer::SurfacePlayer;

  int width() const override { return m_width; }
  int height() const override { return m_height; }
  bool isPlaying() const override { return m_playing; }
  std::shared_ptr<mpv_handle> mpvCore() const override { return nullptr; }
  void enableVideoOutput(const playback::SurfaceConfiguration& c) override { enabled.append(c); }
  void restartVideoOutput(const playback::SurfaceConfiguration& c) override { restarted.append(c); }
  void disableVideoOutput(std::function<void()> done) override {
    ++disabled;
    done();
  }
  void pause() override { setPlaying(false); }

  void setSize(int width, int height) {
    // The assignment is the signal's argument, so a slot already reads the new value; an unchanged
    // one emits nothing. Going from 0x0 to 640x360, listeners first see 640x0.
    if (width != m_width) emit widthChanged(m_width = width);
    if (height != m_height) emit heightChanged(m_height = height);
  }
  void setPlaying(bool playing) {
    if (playing != m_playing) emit playingChanged(m_playing = playing);
  }

  QList<playback::SurfaceConfiguration> enabled;
  QList<playback::SurfaceConfiguration> restarted;
  int disabled = 0;

 private:
  int m_width = 0;
  int m_height = 0;
  bool m_playing = false;
};

// A controller face whose player the test swaps.
class FakeSurfaceSource : public playback::VideoSurfaceSource {
  Q_OBJECT
 public:
  using VideoSurfaceSource::VideoSurfaceSource;

  playback::SurfacePlayer* player() const override { return m_player; }
  QSizeF pictureSize() const override {
    return m_player ? QSizeF(m_player->width(), m_player->height()) : QSizeF();
  }
  void setPlayer(playback::SurfacePlayer* player) {
    m_player = player;
    emit notified();
  }
  void notify() { emit notified(); }

 private:
  // Not owned; pictureSize() reads through it, so it must be live or null by then.
  playback::SurfacePlayer* m_player = nullptr;
};

}  // namespace tarvio::test

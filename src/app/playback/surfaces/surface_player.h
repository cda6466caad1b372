#pragma once

#include <functional>
#include <memory>

#include <mpv/client.h>

#include <QObject>

#include "playback/surfaces/surface_configuration.h"

namespace tarvio::playback {

// The face of one libmpv player that the surfaces draw from. Its owner creates, opens and
// disposes it; surfaces only attach to it (and hold the core while a render context lives).
// UI thread only.
class SurfacePlayer : public QObject {
  Q_OBJECT
 public:
  explicit SurfacePlayer(QObject* parent = nullptr);
  ~SurfacePlayer() override;

  // Unique in the process; a new player never reuses an old one's serial.
  quint64 serial() const { return m_serial; }

  virtual int width() const = 0;   // picture width the engine reports; 0 while unknown
  virtual int height() const = 0;  // picture height; 0 while unknown
  virtual bool isPlaying() const = 0;

  // The shared core; none for a player that cannot draw (tests).
  virtual std::shared_ptr<mpv_handle> mpvCore() const = 0;

  // Called once a render context exists for this player: switch the engine's video output to the
  // render interface (vo "libmpv"), the configuration's decoding and the automatic video track.
  virtual void enableVideoOutput(const SurfaceConfiguration& configuration) = 0;

  // The same, with the video track selected anew (off, then on): an output that started but
  // never delivered a picture is started once more. A player without that distinction enables.
  virtual void restartVideoOutput(const SurfaceConfiguration& configuration) {
    enableVideoOutput(configuration);
  }

  // Called when the last drawing of the player goes, before its render context is freed: switch
  // video decoding off without blocking, then call `done` (also when that failed), so the
  // engine closes its output while frames are still taken and never restarts it without a
  // render context (which it reports as a player error).
  virtual void disableVideoOutput(std::function<void()> done) = 0;

  // Pauses playback (the surfaces do so when the application is suspended).
  virtual void pause() = 0;

 signals:
  // Only changes are delivered.
  void widthChanged(int width);
  void heightChanged(int height);
  void playingChanged(bool playing);
  // The owner disposed the player: a drawing still bound keeps its last frame.
  void disposed();

 private:
  quint64 m_serial;
};

}  // namespace tarvio::playback

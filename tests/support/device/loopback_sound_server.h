#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tarvio::test {

// A sound server of this test only: its own PulseAudio daemon on a socket in a temporary folder,
// never the user's, with one null sink that takes the sound at the pace of a real device (its
// own clock), so players meet a sound output that opens and plays. Players reach it through
// PULSE_SERVER, which `useForPlayers()` sets and the destructor restores.
class LoopbackSoundServer {
 public:
  LoopbackSoundServer();
  ~LoopbackSoundServer();
  LoopbackSoundServer(const LoopbackSoundServer&) = delete;
  LoopbackSoundServer& operator=(const LoopbackSoundServer&) = delete;

  // False when the daemon did not start or did not answer; `why()` says what went wrong.
  bool started() const { return m_started; }
  QString why() const { return m_why; }
  // "unix:<socket>".
  QString address() const;
  void useForPlayers();
  // The streams playing into the server now (pactl's sink inputs), -1 when it did not answer.
  int playingStreams() const;

 private:
  QTemporaryDir m_dir;
  QProcess m_daemon;
  bool m_started = false;
  QString m_why;
  QByteArray m_previousServer;
  bool m_hadPreviousServer = false;
  bool m_used = false;
};

}  // namespace tarvio::test

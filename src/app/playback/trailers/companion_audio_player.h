#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>

#include "playback/mpv_player.h"

namespace tarvio::playback {

// Plays a trailer's separate sound beside its silent picture: a second libmpv core without
// video, outside the one-player registry, stopped and gone with dispose(). UI thread only.
class CompanionAudioPlayer {
 public:
  // headerFields: one "Name: value" entry per header.
  explicit CompanionAudioPlayer(std::vector<std::string> headerFields);
  ~CompanionAudioPlayer();
  CompanionAudioPlayer(const CompanionAudioPlayer&) = delete;
  CompanionAudioPlayer& operator=(const CompanionAudioPlayer&) = delete;

  // Opens the http(s) address at `volume` (0 to 1) and plays it; throws on a refused address.
  QCoro::Task<void> play(QString address, double volume = 1.0);
  void dispose();

  // The engine, for tests and statistics; null once disposed.
  MpvPlayer* engine() const { return m_player.get(); }
  double volume() const { return m_volume; }

 private:
  std::unique_ptr<MpvPlayer> m_player;
  double m_volume = 0;
};

// Makes the companion player of a start; tests count or replace them.
using CompanionAudioFactory =
    std::function<std::shared_ptr<CompanionAudioPlayer>(std::vector<std::string> headerFields)>;

}  // namespace tarvio::playback

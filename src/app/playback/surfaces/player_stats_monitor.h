#pragma once

#include <chrono>
#include <memory>

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "playback/surfaces/player_stats_snapshot.h"
#include "playback/surfaces/player_stats_source.h"

namespace tarvio::playback {

class MpvPlayer;

// Keeps a PlayerStatsSnapshot of a libmpv player: polls on every change the player publishes and
// on a 500 ms tick, and notifies after every tick. Never owns the player. UI thread only.
class PlayerStatsMonitor : public QObject {
  Q_OBJECT
  Q_PROPERTY(tarvio::playback::PlayerStatsSnapshot snapshot READ snapshot NOTIFY ticked)

 public:
  static constexpr std::chrono::milliseconds kTick{500};

  // `typeLabel`: "VOD" for movies and episodes; for live channels "Auto (fast start)",
  // "Prefer HLS" or "Prefer TS".
  PlayerStatsMonitor(PlayerStatsSource* player, QString typeLabel,
                     std::chrono::milliseconds tick = kTick, QObject* parent = nullptr);
  ~PlayerStatsMonitor() override;

  // A monitor of a libmpv player (which it never owns or disposes).
  static std::unique_ptr<PlayerStatsMonitor> mpv(MpvPlayer* player, QString typeLabel);

  const PlayerStatsSnapshot& snapshot() const { return m_snapshot; }

  // Stops the tick and drops the subscriptions; the snapshot stays as it is.
  void dispose();

 signals:
  void ticked();

 private:
  void poll();

  std::unique_ptr<PlayerStatsSource> m_ownedSource;
  QPointer<PlayerStatsSource> m_player;
  QString m_typeLabel;
  QList<QMetaObject::Connection> m_subscriptions;
  QTimer m_timer;
  PlayerStatsSnapshot m_snapshot;
};

}  // namespace tarvio::playback

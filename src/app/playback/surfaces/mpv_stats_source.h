#pragma once

#include <QPointer>

#include "playback/mpv_player.h"
#include "playback/surfaces/player_stats_source.h"

namespace tarvio::playback {

// The statistics' face of one MpvPlayer: picture size and track list.
class MpvStatsSource : public PlayerStatsSource {
  Q_OBJECT
 public:
  explicit MpvStatsSource(MpvPlayer* player, QObject* parent = nullptr);

  int width() const override;
  int height() const override;
  QList<StatsTrack> tracks() const override;

 private:
  QPointer<MpvPlayer> m_player;
};

}  // namespace tarvio::playback

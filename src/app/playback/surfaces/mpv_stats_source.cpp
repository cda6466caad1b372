/*
 * Adapts one MpvPlayer to the statistics interface: its track, size and video parameter signals
 * all become statsChanged, and the getters read the player's state at the moment of the call.
 * Nothing is cached here, so once the player is gone they return 0 or an empty list.
 */
#include "playback/surfaces/mpv_stats_source.h"

namespace tarvio::playback {

MpvStatsSource::MpvStatsSource(MpvPlayer* player, QObject* parent)
    : PlayerStatsSource(parent), m_player(player) {
  if (!player) return;
  connect(player, &MpvPlayer::tracksChanged, this, &PlayerStatsSource::statsChanged);
  connect(player, &MpvPlayer::widthChanged, this, &PlayerStatsSource::statsChanged);
  connect(player, &MpvPlayer::heightChanged, this, &PlayerStatsSource::statsChanged);
  connect(player, &MpvPlayer::videoParamsChanged, this, &PlayerStatsSource::statsChanged);
}

int MpvStatsSource::width() const { return m_player ? m_player->state().width : 0; }

int MpvStatsSource::height() const { return m_player ? m_player->state().height : 0; }

QList<StatsTrack> MpvStatsSource::tracks() const {
  QList<StatsTrack> tracks;
  if (!m_player) return tracks;
  for (const MpvTrack& track : m_player->state().tracks) {
    // A type that is neither audio nor video, an unknown one included, is reported as a subtitle.
    StatsTrack::Kind kind = StatsTrack::Kind::subtitle;
    if (track.type == QLatin1String("audio")) kind = StatsTrack::Kind::audio;
    if (track.type == QLatin1String("video")) kind = StatsTrack::Kind::video;
    tracks.append({kind, QString::number(track.id), track.codec});
  }
  return tracks;
}

}  // namespace tarvio::playback

/*
 * Keeps a snapshot of a player's resolution and codecs by polling its source on a timer and on
 * statsChanged. A poll starts from the previous snapshot, so a value that is missing for a while
 * keeps its last reading.
 */
#include "playback/surfaces/player_stats_monitor.h"

#include <algorithm>

#include "playback/surfaces/audio_codec_name.h"
#include "playback/surfaces/mpv_stats_source.h"

namespace tarvio::playback {

PlayerStatsSource::~PlayerStatsSource() = default;

PlayerStatsMonitor::PlayerStatsMonitor(PlayerStatsSource* player, QString typeLabel,
                                       std::chrono::milliseconds tick, QObject* parent)
    : QObject(parent), m_player(player), m_typeLabel(std::move(typeLabel)) {
  if (m_player) {
    m_subscriptions.append(
        connect(m_player, &PlayerStatsSource::statsChanged, this, &PlayerStatsMonitor::poll));
  }
  m_timer.setInterval(tick);
  connect(&m_timer, &QTimer::timeout, this, [this] {
    poll();
    emit ticked();
  });
  m_timer.start();
  // Fills the snapshot before the first tick. Only the timer emits ticked; a poll caused by
  // statsChanged does not.
  poll();
}

PlayerStatsMonitor::~PlayerStatsMonitor() { dispose(); }

std::unique_ptr<PlayerStatsMonitor> PlayerStatsMonitor::mpv(MpvPlayer* player, QString typeLabel) {
  auto source = std::make_unique<MpvStatsSource>(player);
  auto monitor = std::make_unique<PlayerStatsMonitor>(source.get(), std::move(typeLabel));
  // The move leaves the source at the same address, so the pointer given to the constructor stays
  // valid.
  monitor->m_ownedSource = std::move(source);
  return monitor;
}

void PlayerStatsMonitor::dispose() {
  m_timer.stop();
  // Clearing the list afterwards lets the destructor run this again after an explicit call.
  for (const auto& subscription : m_subscriptions) disconnect(subscription);
  m_subscriptions.clear();
}

void PlayerStatsMonitor::poll() {
  if (!m_player) return;
  const int width = std::max(0, m_player->width());
  const int height = std::max(0, m_player->height());
  PlayerStatsSnapshot next = m_snapshot;
  // Both sides must be known: 1920 by 0 keeps the old resolution.
  if (width >= 1 && height >= 1) {
    next.resolution = QString::number(width) + QLatin1Char('x') + QString::number(height);
  }

  bool foundAudio = false;
  bool foundVideo = false;
  for (const auto& track : m_player->tracks()) {
    if (track.id == QLatin1String("auto") || track.id == QLatin1String("no")) continue;
    if (track.kind == StatsTrack::Kind::audio && !foundAudio) {
      // A track without a short codec name is passed over, and the next audio track is tried.
      if (const auto name = shortAudioCodecName(track.codec)) {
        next.audioCodec = *name;
        foundAudio = true;
      }
    } else if (track.kind == StatsTrack::Kind::video && !foundVideo) {
      const QString codec = track.codec.trimmed();
      if (!codec.isEmpty()) {
        next.videoCodec = codec;
        foundVideo = true;
      }
    }
  }

  // Audio and size count only from this poll, but the video codec may be a kept one, so once found
  // it holds the source at native.
  const bool known =
      foundAudio || next.videoCodec != PlayerStatsSnapshot::kDash || (width > 0 && height > 0);
  next.source = known ? StatsSource::native : StatsSource::estimated;
  next.typeLabel = m_typeLabel;
  m_snapshot = std::move(next);
}

}  // namespace tarvio::playback

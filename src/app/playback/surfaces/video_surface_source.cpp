/*
 * Numbers players from 1 upwards as they are constructed and offers the current player's number as
 * text, so replacing the player changes the key even if both are otherwise alike.
 */
#include "playback/surfaces/video_surface_source.h"

#include <atomic>

namespace tarvio::playback {

namespace {
std::atomic<quint64> nextPlayerSerial{1};
}  // namespace

SurfacePlayer::SurfacePlayer(QObject* parent) : QObject(parent), m_serial(nextPlayerSerial++) {}

SurfacePlayer::~SurfacePlayer() = default;

VideoSurfaceSource::~VideoSurfaceSource() = default;

QString VideoSurfaceSource::playerKey() const {
  const SurfacePlayer* current = player();
  if (!current) return {};
  return QString::number(current->serial());
}

}  // namespace tarvio::playback

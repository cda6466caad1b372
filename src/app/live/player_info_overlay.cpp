/*
 * Formats a player statistics snapshot as labelled text lines in a fixed order, and tells
 * separately whether the figures are estimates.
 */
#include "live/player_info_overlay.h"

namespace tarvio::live {

QStringList PlayerInfoOverlay::lines(const playback::PlayerStatsSnapshot& s) {
  QStringList out;
  out << s.resolution << s.fpsLabel() << QStringLiteral("Video: ") + s.videoCodec
      << QStringLiteral("Audio: ") + s.audioCodec << QStringLiteral("HDR: ") + s.hdr;
  if (s.dolbyVision) out << QStringLiteral("DV: ") + *s.dolbyVision;
  out << QStringLiteral("Color: ") + s.colorSpace << QStringLiteral("Transfer: ") + s.transfer;
  // Presence is judged by the formatted label: a dash means no depth to show, so the line is left
  // out.
  if (const QString depth = s.bitDepthLabel(); depth != playback::PlayerStatsSnapshot::kDash) {
    out << QStringLiteral("Depth: ") + depth;
  }
  out << QStringLiteral("Dec: %1 (%2)").arg(s.decoder, s.decoderDetail)
      << QStringLiteral("Bitrate: ") + s.bitrateLabel()
      << QStringLiteral("Network: ") + s.networkSpeedLabel()
      << QStringLiteral("Type: ") + s.typeLabel << QStringLiteral("Buffer: ") + s.bufferLabel();
  // Tests for a value, not for a number above zero, so a count of 0 still gets its line.
  if (s.droppedFrames) out << QStringLiteral("Dropped: %1").arg(*s.droppedFrames);
  return out;
}

QString PlayerInfoOverlay::estimatedMark(const playback::PlayerStatsSnapshot& snapshot) {
  return snapshot.isNative() ? QString() : QStringLiteral("~ estimated");
}

}  // namespace tarvio::live

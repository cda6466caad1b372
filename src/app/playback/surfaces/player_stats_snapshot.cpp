/*
 * Turns snapshot values into the texts the overlay prints. Buffer, speed, bitrate and frame rate
 * share formatFixed, which rounds once to a whole number and then places the point by hand. Labels
 * built on an optional test it first, so a missing value gives a placeholder and is never
 * dereferenced.
 */
#include "playback/surfaces/player_stats_snapshot.h"

#include <cmath>

#include "playback/surfaces/audio_codec_name.h"

namespace tarvio::playback {

QString formatFixed(double value, int decimals) {
  // A double times 10 or 100 is exact in x87 extended precision, so a half stays a half.
  long double scale = 1.0L;
  for (int i = 0; i < decimals; ++i) scale *= 10.0L;
  const long double scaled = std::roundl(static_cast<long double>(value) * scale);
  QString text = QString::number(static_cast<qlonglong>(std::fabs(scaled)));
  if (decimals > 0) {
    // Pads to at least one digit before the point: 0.25 with one decimal scales to 2.5, rounds to
    // 3, becomes "03" and then "0.3".
    text = text.rightJustified(decimals + 1, QLatin1Char('0'));
    text.insert(text.size() - decimals, QLatin1Char('.'));
  }
  // The rounded value decides the sign, so -0.04 with one decimal gives "0.0" without a minus.
  if (scaled < 0) text.prepend(QLatin1Char('-'));
  return text;
}

namespace {

QString wholeNumber(double value) { return formatFixed(value, 0); }

}  // namespace

QString PlayerStatsSnapshot::bufferLabel() const {
  if (!bufferSeconds) return kDash;
  return formatFixed(*bufferSeconds, 1) + QStringLiteral(" sec");
}

QString PlayerStatsSnapshot::networkSpeedLabel() const {
  if (!networkKbps) return QStringLiteral("N/A");
  // The unit is chosen before rounding, so 999.6 prints as "1000 kbps".
  if (*networkKbps >= 1000) return formatFixed(*networkKbps / 1000, 2) + QStringLiteral(" Mbps");
  return wholeNumber(*networkKbps) + QStringLiteral(" kbps");
}

QString PlayerStatsSnapshot::bitrateLabel() const {
  if (!bitrateMbps) return QStringLiteral("N/A");
  const double kbps = *bitrateMbps * 1000;
  if (kbps >= 1000) {
    return formatFixed(*bitrateMbps, 2) + QStringLiteral(" Mbps (") + wholeNumber(kbps) +
           QStringLiteral(" kbps)");
  }
  return wholeNumber(kbps) + QStringLiteral(" kbps");
}

QString PlayerStatsSnapshot::bitDepthLabel() const {
  if (!bitDepth || *bitDepth < 1) return kDash;
  return QString::number(*bitDepth) + QStringLiteral("-bit");
}

QString PlayerStatsSnapshot::fpsLabel() const {
  if (!fps || *fps < 15 || *fps > 72) return QStringLiteral("FPS: N/A");
  // 23.976 prints as "24 FPS", while 23.4 keeps its decimal as "23.4 FPS".
  QString label =
      (*fps >= 23.5 ? wholeNumber(*fps) : formatFixed(*fps, 1)) + QStringLiteral(" FPS");
  if (source == StatsSource::estimated) label += QStringLiteral(" ~est");
  return label;
}

QString PlayerStatsSnapshot::audioCodecInfoLabel() const {
  return formatPlayerAudioCodecLabel(audioCodec);
}

}  // namespace tarvio::playback

#pragma once

#include <cstdint>
#include <optional>

#include <QObject>
#include <QString>

namespace tarvio::playback {

// Whether the statistics came from the player or are placeholders.
enum class StatsSource { native, estimated };

// What the technical overlay prints about the stream that plays. Replaced whole on every poll.
// Texts start as "—" (U+2014) and numbers as none until the player tells them.
struct PlayerStatsSnapshot {
  Q_GADGET
  Q_PROPERTY(QString resolution MEMBER resolution)
  Q_PROPERTY(QString videoCodec MEMBER videoCodec)
  Q_PROPERTY(QString audioCodec MEMBER audioCodec)
  Q_PROPERTY(QString typeLabel MEMBER typeLabel)
  Q_PROPERTY(QString decoder MEMBER decoder)
  Q_PROPERTY(QString decoderDetail MEMBER decoderDetail)
  Q_PROPERTY(QString hdr MEMBER hdr)
  Q_PROPERTY(QString colorSpace MEMBER colorSpace)
  Q_PROPERTY(QString transfer MEMBER transfer)
  Q_PROPERTY(bool nativeSource READ isNative)
  Q_PROPERTY(QString bufferLabel READ bufferLabel)
  Q_PROPERTY(QString networkSpeedLabel READ networkSpeedLabel)
  Q_PROPERTY(QString bitrateLabel READ bitrateLabel)
  Q_PROPERTY(QString bitDepthLabel READ bitDepthLabel)
  Q_PROPERTY(QString fpsLabel READ fpsLabel)
  Q_PROPERTY(QString audioCodecInfoLabel READ audioCodecInfoLabel)

 public:
  QString resolution = kDash;
  std::optional<double> fps;
  QString videoCodec = kDash;
  QString audioCodec = kDash;
  std::optional<double> bitrateMbps;
  QString typeLabel = kDash;
  QString decoder = kDash;
  QString decoderDetail = kDash;
  std::optional<double> bufferSeconds;
  std::optional<std::int64_t> droppedFrames;
  StatsSource source = StatsSource::estimated;
  std::optional<double> networkKbps;
  QString hdr = kDash;
  std::optional<QString> dolbyVision;
  QString colorSpace = kDash;
  QString transfer = kDash;
  std::optional<int> bitDepth;

  static inline const QString kDash = QStringLiteral("\u2014");

  bool isNative() const { return source == StatsSource::native; }

  // "2.5 sec"; "—" without a value.
  QString bufferLabel() const;
  // "1.50 Mbps" from 1000 kbps up, "750 kbps" below; "N/A" without a value.
  QString networkSpeedLabel() const;
  // "4.25 Mbps (4250 kbps)" from 1000 kbps up, "800 kbps" below; "N/A" without a value.
  QString bitrateLabel() const;
  // "10-bit"; "—" without a value or below 1.
  QString bitDepthLabel() const;
  // "24 FPS" from 23.5 up, "15.0 FPS" below, " ~est" added for estimated values; "FPS: N/A"
  // without a value or outside 15 to 72.
  QString fpsLabel() const;
  // "Audio: aac", or "—" when the codec has no short name.
  QString audioCodecInfoLabel() const;

  bool operator==(const PlayerStatsSnapshot&) const = default;
};

// `value` with `decimals` digits after the point, halves rounded away from zero.
QString formatFixed(double value, int decimals);

}  // namespace tarvio::playback

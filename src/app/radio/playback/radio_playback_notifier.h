#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "data/records/live_stream.h"
#include "data/records/playback_urls.h"
#include "playback/controllers/controller_runtime.h"
#include "playback/stream_watchdog_binding.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "radio/playback/icy_metadata_poller.h"
#include "radio/playback/radio_audio_player.h"
#include "radio/playback/radio_levels_notifier.h"

namespace tarvio::panel {
class UserAgentService;
}

namespace tarvio::playback {
class AppVideoController;
}

namespace tarvio::radio {

// What the catalogue says of the station; each may be missing.
struct RadioCatalogValues {
  std::optional<int> bitrateKbps;
  std::optional<QString> codec;
};

// The waits of the radio player; tests shrink them.
struct RadioPlaybackTimings {
  std::chrono::milliseconds audioVerdict{450};
  std::chrono::milliseconds initTimeout{12000};
  std::chrono::milliseconds meterTick{45};
  std::array<std::chrono::milliseconds, 4> audioChecks{
      std::chrono::milliseconds(400), std::chrono::milliseconds(900),
      std::chrono::milliseconds(1800), std::chrono::milliseconds(4000)};
  playback::RecoveryTimings recovery;
  IcyPollerTimings icy;
};

struct RadioPlaybackOptions {
  // Video players, waits, clock, gate and the shared records.
  playback::ControllerRuntime runtime;
  // Empty: audio-only players on libmpv.
  RadioAudioPlayerFactory audioPlayers;
  // The end of the window's next frame; empty: one wait of 16 ms.
  std::function<QCoro::Task<void>()> nextFrame;
  // Uniform in [0, 1); empty: a generator seeded at random.
  std::function<double()> random;
  RadioPlaybackTimings timings;
};

// The one radio player: plays a directory station through the audio-only player or, when that
// does not play, the video engine; holds the station, its state and labels, its live title and
// 24 synthetic levels. Every play and stop raises the generation, and an attempt that finds it
// changed after a wait gives up, touching only what it opened itself. UI thread only.
class RadioPlaybackNotifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The radio player comes from its provider.")
  Q_PROPERTY(bool hasStation READ hasStation NOTIFY changed)
  Q_PROPERTY(QString stationName READ stationName NOTIFY changed)
  Q_PROPERTY(QString stationIcon READ stationIcon NOTIFY changed)
  Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
  Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY changed)
  Q_PROPERTY(bool usesAudioPlayer READ usesAudioPlayer NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString formatLabel READ formatLabel NOTIFY changed)
  Q_PROPERTY(QString codecLabel READ codecLabel NOTIFY changed)
  Q_PROPERTY(QString bitrateLabel READ bitrateLabel NOTIFY changed)
  Q_PROPERTY(QString icyTitle READ icyTitle NOTIFY changed)
  Q_PROPERTY(tarvio::radio::RadioLevelsNotifier* levelsNotifier READ levelsNotifier CONSTANT)
  // The video engine's player for the shell's hidden surface; none while the audio-only player
  // plays or no video engine is open.
  Q_PROPERTY(
      tarvio::playback::VideoSurfaceSource* videoSource READ videoSource NOTIFY videoSourceChanged)

 public:
  static constexpr int kBands = 24;
  static constexpr const char* kNoLabel = "—";

  explicit RadioPlaybackNotifier(RadioPlaybackOptions options = {}, QObject* parent = nullptr);
  ~RadioPlaybackNotifier() override;

  // Starts the station; failures end in error(). A directory station needs no address builder.
  QCoro::Task<void> play(data::LiveStream station, std::optional<data::PlaybackUrls> playbackUrls,
                         panel::UserAgentService* userAgentService,
                         RadioCatalogValues catalog = {});
  QCoro::Task<void> stop();
  QCoro::Task<void> togglePlayPause();
  // For QML: the same, not awaited.
  Q_INVOKABLE void toggle();
  Q_INVOKABLE void stopPlayback();

  const std::optional<data::LiveStream>& station() const { return m_station; }
  bool hasStation() const { return m_station.has_value(); }
  QString stationName() const;
  QString stationIcon() const;
  bool isPlaying() const { return m_isPlaying; }
  bool isConnecting() const { return m_isConnecting; }
  bool usesAudioPlayer() const { return m_usesAudioPlayer; }
  QString error() const { return m_error.value_or(QString()); }
  const QString& formatLabel() const { return m_formatLabel; }
  const QString& codecLabel() const { return m_codecLabel; }
  const QString& bitrateLabel() const { return m_bitrateLabel; }
  QString icyTitle() const { return m_icyTitle.value_or(QString()); }
  std::optional<int> catalogBitrateKbps() const { return m_catalogBitrateKbps; }
  const std::shared_ptr<playback::AppVideoController>& videoController() const { return m_video; }
  const std::shared_ptr<RadioAudioPlayer>& audioPlayer() const { return m_audio; }
  const IcyMetadataPoller* icyPoller() const { return m_icyPoller.get(); }
  const playback::StreamWatchdogBinding& watchdog() const { return m_watchdog; }
  std::uint64_t playGeneration() const { return m_generation; }
  const std::vector<double>& levels() const { return m_levels; }
  RadioLevelsNotifier* levelsNotifier() const { return m_levelsNotifier.get(); }
  playback::VideoSurfaceSource* videoSource() const { return m_videoSource.get(); }
  bool metersRunning() const { return m_meterTimer.isActive(); }

  // One step of the synthetic meters.
  void _tickSynthetic(bool playing);
  // The first "<n> kbps" of a category name (any letter case); none without one or below 1.
  static std::optional<int> _parseCatalogBitrate(const std::optional<std::string>& categoryName);

 signals:
  void changed();
  void videoSourceChanged();

 private:
  struct Superseded {};

  bool current(std::uint64_t generation) const { return m_generation == generation; }
  QCoro::Task<bool> tryAudioOnlyUrl(QString url, std::uint64_t generation, QString userAgent);
  QCoro::Task<bool> tryPlayUrl(QString url, std::uint64_t generation, bool hls, QString userAgent);
  QCoro::Task<void> disposeActiveEngines();
  QCoro::Task<void> stopSharedAudioPlayer();
  QCoro::Task<void> disposeFailedController();
  QCoro::Task<void> awaitPlayerSurfaceAttach();
  void scheduleAudioEnsure(const std::shared_ptr<playback::AppVideoController>& controller);
  void bindWatchdogIfNeeded();
  void audioPlayerChanged();
  void startIcyPoller(const QString& url, const QString& userAgent);
  void stopIcyPoller();
  void setCatalogBitrate(std::optional<int> kbps);
  void refreshBitrateLabel();
  void startMeters(std::uint64_t generation);
  void stopMeters();
  void publishLevels();
  void refreshVideoSource();
  QString mpvAudioCodec() const;
  playback::GlobalPlaybackGate& gate() const { return m_options.runtime.playbackGate(); }

  RadioPlaybackOptions m_options;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
  std::optional<data::LiveStream> m_station;
  std::optional<data::PlaybackUrls> m_playbackUrls;
  panel::UserAgentService* m_userAgentService = nullptr;
  std::optional<QString> m_error;
  bool m_isPlaying = false;
  bool m_isConnecting = false;
  bool m_usesAudioPlayer = false;
  QString m_formatLabel = QString::fromUtf8(kNoLabel);
  QString m_codecLabel = QString::fromUtf8(kNoLabel);
  QString m_bitrateLabel = QString::fromUtf8(kNoLabel);
  std::optional<QString> m_icyTitle;
  std::optional<int> m_catalogBitrateKbps;
  std::shared_ptr<playback::AppVideoController> m_video;
  std::unique_ptr<playback::AppVideoSurfaceSource> m_videoSource;
  std::shared_ptr<RadioAudioPlayer> m_audio;
  std::unique_ptr<IcyMetadataPoller> m_icyPoller;
  playback::StreamWatchdogBinding m_watchdog;
  std::uint64_t m_generation = 0;
  std::uint64_t m_meterGeneration = 0;
  std::optional<std::int64_t> m_lastRestartMs;
  QTimer m_meterTimer;
  double m_meterPhase = 0;
  std::vector<double> m_levels;
  std::unique_ptr<RadioLevelsNotifier> m_levelsNotifier;
};

}  // namespace tarvio::radio

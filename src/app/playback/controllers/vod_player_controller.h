#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>

#include "data/records/playback_attempt_diagnostics.h"
#include "data/records/playback_urls.h"
#include "data/records/tv_experience_settings.h"
#include "data/records/vod_stream.h"
#include "playback/controllers/controller_runtime.h"

namespace tarvio::catalogue {
class VodRepository;
}
namespace tarvio::panel {
class BackendDeviceTelemetry;
class PlaybackUrlResolver;
class UserAgentService;
}  // namespace tarvio::panel

namespace tarvio::playback {

class AppVideoController;
class GlobalPlaybackGate;
class PlayerSheetContext;
struct VodPlaybackHandoff;

// Plays one movie or one series episode: a downloaded file or the panel's address (followed
// through its redirects), resumed at the start position, retried on another backend after a
// failed start, with the watch progress saved every 15 s and on stop. A change notifier: the VOD
// player screen listens to changed() and reads the getters.
//
// Every start carries a generation: a stop or a newer start supersedes it, and the superseded
// start claims, opens and releases nothing more and disposes what it had opened. The work that
// outlives a call (a start, the saver, a stop begun by dispose()) holds the shared state, never
// the controller, so the controller may be destroyed right after dispose().
//
// Thread: UI thread only.
class VodPlayerController : public QObject {
  Q_OBJECT

 public:
  using FailoverCallback = std::function<QCoro::Task<bool>(QString reason)>;
  using ProgressCallback =
      std::function<QCoro::Task<void>(std::int64_t positionSecs, std::int64_t durationSecs)>;
  using ReleaseAll = std::function<QCoro::Task<void>()>;

  static constexpr int kMaxTries = 5;
  static constexpr std::chrono::milliseconds kStartTimeout{30000};
  static constexpr std::chrono::milliseconds kProgressInterval{15000};
  static constexpr const char* kSeriesEpisodeType = "series_episode";
  static constexpr const char* kFailoverReason = "vod_connect";

  // What the screen gives for one title.
  struct Title {
    data::VodStream stream;
    data::PlaybackUrls urls;
    std::int64_t startPositionSecs = 0;  // 0 or less: from the beginning
    std::optional<std::int64_t> knownDurationSecs = std::nullopt;
    double playbackSpeed = 1.0;
    std::optional<QString> localFilePath = std::nullopt;  // a finished download
    // Asked after a failed start; answers true when playback moved to another backend (the
    // callback then has replaced the addresses through setUrls).
    FailoverCallback failover = {};
    // Episodes save through it; movies without it go to the repository.
    ProgressCallback progress = {};
  };

  // What the controller borrows; every pointer must outlive the controller's work.
  struct Services {
    panel::PlaybackUrlResolver* resolver = nullptr;       // required in network mode
    catalogue::VodRepository* repository = nullptr;       // required for movies without a callback
    panel::UserAgentService* userAgentService = nullptr;  // none: the resolver's own
    GlobalPlaybackGate* gate = nullptr;                   // none: the process-wide gate
    ControllerRuntime runtime = {};  // its deviceTelemetry takes the start-up samples
    // Between tries after a failover (default PlaybackConnectionRegistry::releaseAll).
    ReleaseAll releaseAll = {};
    std::chrono::milliseconds startTimeout = kStartTimeout;
    std::chrono::milliseconds progressInterval = kProgressInterval;
  };

  VodPlayerController(Title title, Services services, QObject* parent = nullptr);
  ~VodPlayerController() override;

  // Up to five tries with backend failover; completes normally also when every try failed (the
  // outcome is in loading(), error() and player()).
  QCoro::Task<void> initialize();
  // The watchdog's restart: the remembered address again, resumed at the position reached.
  QCoro::Task<void> playerRestart();
  // Supersedes a running start, saves the position, disposes the player and frees the gate;
  // completes when all of that is done.
  QCoro::Task<void> stopImmediately();
  // Starts stopImmediately without waiting and notifies no more. The controller may be
  // destroyed at once.
  void dispose();
  // Nothing without a player; a failure reaches the caller.
  QCoro::Task<void> seekTo(std::chrono::milliseconds target);
  QCoro::Task<void> togglePlayPause();
  QCoro::Task<void> setPlaybackSpeed(double speed);
  QCoro::Task<void> refreshVideoSurface();
  void showAudioTracksInfo(PlayerSheetContext& context);
  void showSubtitleTracksInfo(PlayerSheetContext& context);
  // Completes at once: nothing fills the slot, so nothing is held there.
  static QCoro::Task<void> discardHandoff(VodPlaybackHandoff handoff);

  std::shared_ptr<AppVideoController> player() const;
  bool loading() const;
  const std::optional<std::string>& error() const;
  const std::optional<data::PlaybackAttemptDiagnostics>& diagnostics() const;
  // The resolved address or the local path of the last start; holds credentials.
  const std::optional<QString>& playAddress() const;
  std::optional<std::chrono::milliseconds> pendingSeekTarget() const;
  std::int64_t lastSavedPositionSecs() const;
  std::chrono::milliseconds position() const;
  std::chrono::milliseconds duration() const;
  double progressFraction() const;
  double playbackSpeed() const;
  const std::string& userAgent() const;
  const data::PlaybackUrls& urls() const;
  void setUrls(data::PlaybackUrls urls);
  const data::TvExperienceSettings& playbackSettings() const;
  void setPlaybackSettings(data::TvExperienceSettings settings);

 signals:
  void changed();

 public:
  // What the controller and its running work share (defined in the source file).
  struct State;

 private:
  std::shared_ptr<State> m;
};

}  // namespace tarvio::playback

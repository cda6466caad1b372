#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>

#include "catalogue/live_channel_group.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_quality_tier.h"
#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "data/records/playback_attempt_diagnostics.h"
#include "data/records/playback_urls.h"
#include "playback/controllers/controller_runtime.h"
#include "playback/controllers/live_preview_handoff.h"
#include "playback/live_startup_telemetry.h"
#include "playback/stream_watchdog_binding.h"
#include "support/state/change_notifier.h"
#include "support/state/shared_list.h"

namespace tarvio::panel {
class BackendDeviceTelemetry;
class PlaybackUrlResolver;
class UserAgentService;
}  // namespace tarvio::panel

namespace tarvio::playback {

class AppVideoController;

// What the live player screen builds its controller with.
struct LivePlayerOptions {
  data::PlaybackUrls playbackUrls{"", "", ""};
  // Asked after a failed try (reason "live_connect"); answers whether another streaming backend
  // is in place (the callback stores its new addresses with setPlaybackUrls).
  std::function<QCoro::Task<bool>(std::string reason)> onBackendFailover;
  panel::PlaybackUrlResolver* urlResolver = nullptr;    // borrowed; optional
  panel::UserAgentService* userAgentService = nullptr;  // borrowed; optional
  std::optional<std::string> userAgent;
  bool isFireTv = false;
  bool isTvOrPhone = false;
  bool isTvDevice = false;
  bool legacyExoPlayback = false;
  // Players, waits, "now", and the family index and records the controller reports to.
  ControllerRuntime runtime;
};

// The full-screen live and catch-up player: picks the streams of a channel to try, opens one
// player for the first that starts, confirms its picture, claims the playback gate, binds the
// watchdog and publishes its state. Failed tries go to another streaming backend, then to the
// next quality candidate. Channel changes go through a single-flight queue; every asynchronous
// step re-checks the load generation, so a newer load supersedes an older one quietly.
//
// Made with create() and held in a shared_ptr: every running step keeps it alive until it
// ends. UI thread only.
class LivePlayerController : public support::state::ChangeNotifier,
                             public std::enable_shared_from_this<LivePlayerController> {
 public:
  using Duration = std::chrono::milliseconds;
  // The channel list, shared with the screen that gave it: the controller keeps only its index.
  using Streams = support::state::SharedList<data::LiveStream>;

  static constexpr Duration kLiveInitTimeout{14000};
  static constexpr Duration kCatchupInitTimeout{18000};
  static constexpr Duration kFirstFrameTimeout{20000};
  static constexpr int kTriesPerCandidate = 5;
  static constexpr Duration kScrubDebounce{280};
  static constexpr Duration kScrubRecommit{80};
  // How long the next open waits for the streams of the players let go before it.
  static constexpr Duration kStreamCloseTimeout{2000};

  static std::shared_ptr<LivePlayerController> create(LivePlayerOptions options);
  ~LivePlayerController() override;

  // Forgets catch-up and plays the list entry at `index` (negative: 0) directly.
  QCoro::Task<void> playStream(Streams streams, int index);
  QCoro::Task<void> togglePlayPause();
  QCoro::Task<void> nextChannel();
  QCoro::Task<void> previousChannel();
  QCoro::Task<void> switchToStream(data::LiveStream stream);
  QCoro::Task<void> replacePlaylistAndPlay(data::LiveStream stream, Streams streams);
  // None: automatic.
  QCoro::Task<void> switchQuality(std::optional<catalogue::LiveQualityTier> tier);
  QCoro::Task<void> switchToLive();
  QCoro::Task<void> playCatchup(data::LiveStream archiveStream, data::EpgEntry programme,
                                Streams streams, int index);
  QCoro::Task<void> adoptPreviewHandoff(LivePreviewHandoff handoff, Streams streams, int index);
  QCoro::Task<void> seekTo(Duration position);
  QCoro::Task<void> seekRelative(Duration delta);
  QCoro::Task<void> commitCatchupScrub();
  QCoro::Task<void> refreshVideoSurface();
  QCoro::Task<void> playerRestart();
  // Completes once the player is released and the gate freed.
  QCoro::Task<void> stopImmediately();
  // Ends the controller; the release it starts holds only the player and the gate.
  void dispose();

  // Written by the screen.
  void setPlaybackUrls(data::PlaybackUrls urls) { m_playbackUrls = std::move(urls); }
  void setSettings(StreamRecoverySettings settings) { m_settings = settings; }
  void setOnPlaybackStarted(std::function<void(const data::LiveStream&, std::int64_t)> callback) {
    m_onPlaybackStarted = std::move(callback);
  }

  // Read by the screen.
  const std::shared_ptr<AppVideoController>& controller() const { return m_controller; }
  const std::optional<data::LiveStream>& currentStream() const { return m_currentStream; }
  const std::optional<data::EpgEntry>& catchupEntry() const { return m_catchupEntry; }
  const std::optional<data::LiveStream>& catchupStream() const { return m_catchupStream; }
  Duration catchupOffset() const { return m_catchupOffset; }
  const std::optional<Duration>& scrubPosition() const { return m_scrubPosition; }
  const Streams& streams() const { return m_streams; }
  int index() const { return m_index; }
  bool isLoading() const { return m_isLoading; }
  bool isReady() const { return m_isReady; }
  bool isDisposed() const { return m_isDisposed; }
  const std::optional<std::string>& errorMessage() const { return m_errorMessage; }
  const std::optional<data::PlaybackAttemptDiagnostics>& lastAttempt() const {
    return m_lastAttempt;
  }
  const std::vector<data::PlaybackAttemptDiagnostics>& attempts() const { return m_attempts; }
  const std::optional<LiveStartupMetrics>& startupMetrics() const { return m_startupMetrics; }
  int successfulStarts() const { return m_successfulStarts; }
  std::uint64_t loadGeneration() const { return m_loadGeneration; }
  std::uint64_t videoSurfaceEpoch() const { return m_videoSurfaceEpoch; }
  const std::string& userAgent() const { return m_userAgent; }
  const StreamRecoverySettings& settings() const { return m_settings; }
  const StreamWatchdogBinding& watchdog() const { return m_watchdog; }

  std::optional<data::LiveStream> currentListStream() const;
  catalogue::LiveChannelGroupService::GroupPtr currentChannelGroup() const;
  std::string qualityLabel() const;
  Duration catchupDisplayPosition() const;

  // "YYYY-MM-DD:HH-MM" of a local date-time, month to minute zero-padded.
  static std::string formatCatchupStart(const QDateTime& local);
  // The archive start parameter `offset` (floored to whole minutes) into the programme.
  static std::optional<std::string> catchupStartParamAt(const data::EpgEntry& programme,
                                                        Duration offset);

 private:
  explicit LivePlayerController(LivePlayerOptions options);

  struct PlayRequest;

  catalogue::LiveChannelGroupService& groups() const;
  GlobalPlaybackGate& gate() const { return m_runtime.playbackGate(); }
  bool superseded(std::uint64_t generation) const {
    return m_isDisposed || generation != m_loadGeneration;
  }
  void notify() { notifyListeners(); }
  void leaveCatchup();
  void clearCatchupScrubState();
  void cancelResolve();
  void scheduleScrubCommit(Duration after);

  // Plays the current list entry: the candidates to try, each tried until one starts, then the
  // outcome recorded.
  QCoro::Task<void> loadCurrent(int startQualityIndex = 0);
  // The streams to try for the requested row, best first: the archive stream in catch-up, the
  // family's variants under the device cap when the family is automatic, else the chosen stream
  // and its failover variants.
  QCoro::Task<std::vector<data::LiveStream>> chooseCandidates(
      bool catchup, std::optional<data::LiveStream> requested);
  // Whether a candidate started, else its last failure.
  struct CandidateTry {
    bool started = false;
    std::exception_ptr failure;
  };
  // Tries the current stream, asking for another backend after each failure (at most
  // kTriesPerCandidate tries). A superseded load stops early (the caller checks).
  QCoro::Task<CandidateTry> tryCandidate(std::uint64_t generation, bool catchup,
                                         std::int64_t loadStart);
  void recordStart(const LiveStartupMetrics& opened, std::int64_t loadStart);
  void recordFailure(std::exception_ptr lastError, std::int64_t loadStart, bool catchup);
  QCoro::Task<void> enqueueChannelLoad();
  QCoro::Task<void> resolveAndPlay(PlayRequest request);
  QCoro::Task<void> completeLivePlayback(PlayRequest request,
                                         std::shared_ptr<AppVideoController> player,
                                         std::int64_t initMs);
  QCoro::Task<void> tryPlayCatchup(std::uint64_t generation, std::int64_t loadStartMs);
  QCoro::Task<void> stopAndReleaseController();
  QCoro::Task<void> abortInFlightLoad(bool keepOtherPlayers);
  // Disposes a player of this controller; its stream counts as closing until it closed.
  QCoro::Task<void> disposePlayer(std::shared_ptr<AppVideoController> player);
  // Waits (at most kStreamCloseTimeout) until the streams of the players let go are closed.
  QCoro::Task<void> untilOldStreamsClosed();
  void recordAttempt(data::PlaybackAttemptDiagnostics attempt, bool replaceLast = false);
  QCoro::Task<std::int64_t> waitForFirstFrame(std::shared_ptr<AppVideoController> player,
                                              std::uint64_t generation, std::int64_t startMs);
  QCoro::Task<void> ensureDesktopLiveVideoSurface(std::shared_ptr<AppVideoController> player);
  QCoro::Task<void> scheduleDesktopMpvSurfaceRefresh(std::shared_ptr<AppVideoController> player,
                                                     std::uint64_t generation);
  QCoro::Task<void> autoQualitySurfaceMonitor(std::shared_ptr<AppVideoController> player,
                                              std::uint64_t generation, int position,
                                              int nextPosition);
  void scheduleAudioEnsure(std::shared_ptr<AppVideoController> player);
  QCoro::Task<void> playResolvedUrl(QString format, std::uint64_t generation, bool isHls,
                                    Duration initTimeout, QString address);
  void bindWatchdog(const std::shared_ptr<AppVideoController>& player, bool isLive);

  std::optional<Duration> catchupSeekCeiling() const;
  Duration catchupActualPosition() const;
  Duration clampCatchupPosition(Duration position) const;
  QCoro::Task<void> seekCatchupAbsolute(Duration position);
  QCoro::Task<void> seekLive(Duration target);
  std::vector<std::string> secrets() const;
  // Log and diagnostics text: addresses and the account's credentials masked.
  QString redacted(const std::string& text) const;

  LivePlayerOptions m_options;
  ControllerRuntime m_runtime;
  data::PlaybackUrls m_playbackUrls;
  std::string m_userAgent;
  bool m_isDisposed = false;
  std::shared_ptr<AppVideoController> m_controller;
  std::optional<data::LiveStream> m_currentStream;
  std::optional<data::EpgEntry> m_catchupEntry;
  std::optional<data::LiveStream> m_catchupStream;
  Duration m_catchupOffset{0};
  std::optional<Duration> m_scrubPosition;
  std::uint64_t m_scrubTimer = 0;  // token of the pending commit; 0: none
  std::uint64_t m_scrubTimerSeq = 0;
  std::optional<std::uint64_t> m_catchupSeekInFlight;  // id of the running seek
  std::uint64_t m_catchupSeekSeq = 0;
  Streams m_streams;
  int m_index = 0;
  bool m_isLoading = false;
  bool m_isReady = false;
  std::optional<std::string> m_errorMessage;
  std::optional<data::PlaybackAttemptDiagnostics> m_lastAttempt;
  std::vector<data::PlaybackAttemptDiagnostics> m_attempts;
  std::optional<LiveStartupMetrics> m_startupMetrics;
  int m_successfulStarts = 0;
  std::function<void(const data::LiveStream&, std::int64_t)> m_onPlaybackStarted;
  std::uint64_t m_loadGeneration = 0;
  std::optional<std::uint64_t> m_queuedLoad;  // id of the load the queue runs
  std::uint64_t m_queuedLoadSeq = 0;
  std::optional<int> m_pendingIndex;
  bool m_hasPendingLoad = false;
  std::uint64_t m_videoSurfaceEpoch = 0;
  std::uint64_t m_audioToken = 0;
  std::uint64_t m_surfaceMonitorToken = 0;
  std::shared_ptr<AppVideoController> m_inFlightController;
  std::vector<std::shared_ptr<AppVideoController>> m_closing;
  StreamWatchdogBinding m_watchdog;
  StreamRecoverySettings m_settings;
};

}  // namespace tarvio::playback

/*
 * Plays live channels and archive programmes: it picks the streams to try, opens a player, waits
 * for a picture, and handles zapping, quality changes, seeking and restarts. Channel changes pass
 * through enqueueChannelLoad() to loadCurrent(), which walks the candidate streams; tryCandidate()
 * retries one of them, resolveAndPlay() opens its address and completeLivePlayback() finishes the
 * start. Each new start raises m_loadGeneration, and the load steps check superseded() after their
 * waits, because a newer start may own m_controller by then. Before an address is opened, the
 * playback gate is claimed and the old streams get a limited time to close.
 */
#include "playback/controllers/live_player_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "catalogue/live_auto_quality_selector.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_quality_preferences.h"
#include "data/errors/user_facing_error.h"
#include "panel/backend/backend_device_telemetry.h"
#include "panel/playback_url_resolver.h"
#include "panel/user_agent_service.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/controller_log.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/player_start_wait.h"
#include "playback/mpv_player.h"
#include "playback/performance_tracker.h"
#include "playback/playback_audio.h"
#include "playback/playback_connection_registry.h"
#include "playback/playback_log.h"
#include "support/errors/timeout_error.h"
#include "support/log/redact.h"

namespace tarvio::playback {

using namespace std::chrono_literals;
using Duration = LivePlayerController::Duration;

namespace {

constexpr Duration kMinute{60000};
// Two hours in milliseconds, the length seekCatchupAbsolute() assumes when the programme's stop
// time is not after its start time.
constexpr Duration kNoLengthCeiling{7200000};

QString q(const std::string& text) { return QString::fromStdString(text); }

std::string errorText(const std::exception_ptr& error) { return controllerErrorText(error); }
void detach(QCoro::Task<void> step) { runDetached(std::move(step)); }

// Does nothing for null, so callers can pass on whatever they took out of a member without testing
// it first.
QCoro::Task<void> disposeControllerInstance(std::shared_ptr<AppVideoController> player) {
  if (player) co_await PlaybackConnectionRegistry::quietDispose(std::move(player));
}

// The release dispose() starts: it holds only the player and the gate, never the controller.
QCoro::Task<void> releaseDetached(std::shared_ptr<AppVideoController> player,
                                  GlobalPlaybackGate* gate) {
  // The gate is released after the player has been disposed, not while it is still closing. The
  // gate is a raw pointer, so it has to outlive this detached task.
  co_await disposeControllerInstance(std::move(player));
  co_await gate->release(ActivePlayerKind::live);
}

// An empty result means the player reports no error. An error without a description still gives a
// text, so callers can tell it from no error.
std::optional<std::string> playerErrorOf(const AppVideoController& player) {
  const AppVideoValue value = player.value();
  if (!value.hasError) return std::nullopt;
  return value.errorDescription ? value.errorDescription->toStdString()
                                : std::string("Eroare necunoscută a playerului");
}

// Integer division drops the remainder: 754000 ms (12:34) becomes 720000 ms (12:00). It truncates
// toward zero, so it is a floor only for the non-negative positions the callers pass.
Duration floorToMinute(Duration d) { return (d / kMinute) * kMinute; }

}  // namespace

// The start of one address (the parameters of the start step).
struct LivePlayerController::PlayRequest {
  QString address;
  QString format;
  // The value of m_loadGeneration this start was given; once the member moves on, the start has
  // been overtaken and must stop changing shared state.
  std::uint64_t generation = 0;
  bool isHls = false;
  Duration initTimeout{0};
  // Either "live" or "catchup"; "catchup" makes resolveAndPlay() add the programme labels below to
  // the attempt record.
  std::string kind;
  bool releaseExistingPlayers = true;
  std::shared_ptr<AppVideoController> keepDuringRelease;
  std::optional<std::string> programTitle;
  std::optional<std::string> programTimeLabel;
  std::optional<std::string> programDurationLabel;

  // An archive start of the programme, releasing every other player.
  static PlayRequest catchup(QString address, std::uint64_t generation,
                             const data::EpgEntry& programme) {
    PlayRequest request;
    request.address = std::move(address);
    request.format = QStringLiteral("Catchup");
    request.generation = generation;
    request.initTimeout = kCatchupInitTimeout;
    request.kind = "catchup";
    request.programTitle = programme.title;
    request.programTimeLabel = programme.timeRangeLabel();
    request.programDurationLabel = programme.durationLabel();
    return request;
  }
};

// The constructor is not reachable through make_shared, hence the plain new. Ownership by a
// shared_ptr is required, since the coroutines call shared_from_this().
std::shared_ptr<LivePlayerController> LivePlayerController::create(LivePlayerOptions options) {
  return std::shared_ptr<LivePlayerController>(new LivePlayerController(std::move(options)));
}

// The later initialisers read m_options and m_runtime, not the moved-from parameter. Members are
// initialised in declaration order, so the header has to keep m_options first, then m_runtime,
// then the members built from them.
LivePlayerController::LivePlayerController(LivePlayerOptions options)
    : m_options(std::move(options)),
      m_runtime(m_options.runtime),
      m_playbackUrls(m_options.playbackUrls),
      m_watchdog({}, *m_runtime.clock, *m_runtime.services.watchdogTelemetry) {
  // The first source that exists wins: an explicit agent, the agent service, the resolver's
  // service, then the built-in player agent. The result is fixed here and sent as the User-Agent
  // header of every open.
  if (m_options.userAgent) {
    m_userAgent = *m_options.userAgent;
  } else if (m_options.userAgentService) {
    m_userAgent = m_options.userAgentService->resolve();
  } else if (m_options.urlResolver) {
    m_userAgent = m_options.urlResolver->userAgentService().resolve();
  } else {
    m_userAgent = panel::UserAgentService::tarvioPlayerUserAgent();
  }
}

LivePlayerController::~LivePlayerController() = default;

catalogue::LiveChannelGroupService& LivePlayerController::groups() const {
  return *m_runtime.services.groups;
}

std::vector<std::string> LivePlayerController::secrets() const {
  return {m_playbackUrls.username(), m_playbackUrls.password()};
}

QString LivePlayerController::redacted(const std::string& text) const {
  return q(support::log::redact(text, secrets()));
}

// Both fields go together: m_catchupEntry decides whether the next load is an archive load, and
// m_catchupStream is the stream that load would use.
void LivePlayerController::leaveCatchup() {
  m_catchupEntry.reset();
  m_catchupStream.reset();
}

// A waiting commit compares its own token with m_scrubTimer, so setting 0 cancels it without
// having to stop its wait.
void LivePlayerController::clearCatchupScrubState() {
  m_scrubTimer = 0;
  m_scrubPosition.reset();
}

void LivePlayerController::cancelResolve() {
  if (m_options.urlResolver) m_options.urlResolver->cancelActiveResolve();
}

std::optional<data::LiveStream> LivePlayerController::currentListStream() const {
  // An empty list or an index outside it gives no stream; loadCurrent() then has no candidates and
  // ends in recordFailure().
  if (m_index < 0 || m_index >= static_cast<int>(m_streams.size())) return std::nullopt;
  return m_streams[static_cast<std::size_t>(m_index)];
}

catalogue::LiveChannelGroupService::GroupPtr LivePlayerController::currentChannelGroup() const {
  const auto row = currentListStream();
  if (!row) return nullptr;
  return groups().groupForListStream(*row);
}

std::string LivePlayerController::qualityLabel() const {
  if (!m_currentStream) return "";
  return groups().qualityLabelForPlayback(*m_currentStream);
}

// --- playing a list ---------------------------------------------------------------------------

QCoro::Task<void> LivePlayerController::playStream(Streams streams, int index) {
  // Holding self keeps the controller alive until the coroutine ends, even if its owner lets go of
  // it during a wait. The other coroutines that hold self rely on the same thing.
  auto self = shared_from_this();
  leaveCatchup();
  m_streams = std::move(streams);
  m_index = std::max(index, 0);
  co_await loadCurrent();
}

QCoro::Task<void> LivePlayerController::togglePlayPause() {
  auto self = shared_from_this();
  auto player = m_controller;
  // Without an initialised player there is nothing to toggle, and the call ends without a
  // notification.
  if (!player || player->isDisposed() || !player->value().isInitialized) co_return;
  if (player->value().isPlaying) {
    co_await player->pause();
  } else {
    co_await player->play();
  }
  notify();
}

// Starts the channel at m_index, trying its candidate streams from startQualityIndex on until one
// plays. With three candidates of which the first fails and the second starts, i is 1 and the
// surface monitor receives positions 1 and 2; if the third one starts there is nothing left to
// step down to, so no monitor runs.
QCoro::Task<void> LivePlayerController::loadCurrent(int startQualityIndex) {
  auto self = shared_from_this();
  // From here on any older load sees itself as superseded and gives up at its next check. The
  // token raised below ends a surface monitor that is still waiting.
  const std::uint64_t generation = ++m_loadGeneration;
  ++m_surfaceMonitorToken;
  ++m_audioToken;
  const std::int64_t loadStart = m_runtime.nowMs();
  // Taken once for the whole load. The flag is handed to the helpers, so that leaving the archive
  // during a wait does not change which kind of load this is halfway through.
  const bool catchup = m_catchupEntry.has_value();

  auto choosing = chooseCandidates(catchup, currentListStream());
  const std::vector<data::LiveStream> candidates = co_await std::move(choosing);
  const bool severalCandidates = candidates.size() >= 2;
  std::exception_ptr lastError;

  for (int i = startQualityIndex; i < static_cast<int>(candidates.size()); ++i) {
    if (superseded(generation)) co_return;
    m_currentStream = candidates[static_cast<std::size_t>(i)];
    m_isLoading = true;
    // The state is reset for each candidate, so m_attempts and m_lastAttempt describe the
    // candidate now being tried and not the ones before it.
    m_isReady = false;
    ++m_videoSurfaceEpoch;
    m_errorMessage.reset();
    m_lastAttempt.reset();
    m_attempts.clear();
    cancelResolve();
    // The half-opened player and the registry's other players go first, then the current player
    // and the gate claim. Both steps wait, so a newer load may have begun in the meantime; the
    // check after them keeps this one from announcing its state.
    co_await abortInFlightLoad(false);
    co_await stopAndReleaseController();
    if (superseded(generation)) co_return;
    notify();
    LiveStartupMetrics opened;
    opened.streamId = m_currentStream->streamId;
    opened.channelName = q(m_currentStream->name);
    opened.format = catchup ? QStringLiteral("Catchup") : QStringLiteral("—");
    opened.recordedAt = QDateTime::fromMSecsSinceEpoch(m_runtime.nowMs()).toLocalTime();
    m_startupMetrics = opened;

    auto trying = tryCandidate(generation, catchup, loadStart);
    const CandidateTry outcome = co_await std::move(trying);
    // This test has to come before outcome is read: an overtaken start returns from
    // resolveAndPlay() without throwing, and tryCandidate() then reports it as started.
    if (superseded(generation)) co_return;
    if (outcome.started) {
      recordStart(opened, loadStart);
      // A start can count as successful while no picture size is known yet, so the monitor keeps
      // watching the player and moves to the next candidate if the picture stays away.
      if (severalCandidates && i + 1 < static_cast<int>(candidates.size())) {
        detach(autoQualitySurfaceMonitor(m_controller, generation, i, i + 1));
      }
      co_return;
    }
    lastError = outcome.failure;

    if (i + 1 >= static_cast<int>(candidates.size())) break;
    qCInfo(lcLiveAutoQuality).noquote()
        << QStringLiteral("Auto quality step-down: %1 → %2")
               .arg(candidates[static_cast<std::size_t>(i)].streamId)
               .arg(candidates[static_cast<std::size_t>(i) + 1].streamId);
    cancelResolve();
    // The failed player is closed before the next candidate's turn. The top of the loop repeats
    // the release, which then finds no current player to dispose.
    co_await stopAndReleaseController();
  }
  if (superseded(generation)) co_return;
  recordFailure(lastError, loadStart, catchup);
}

// Builds the ordered list of streams to try. An archive load has exactly one entry, because
// another quality would not stand in for the chosen archive stream. A family set to automatic
// quality gets the selector's streams up to the resolved tier, and anything else gets the failover
// list around its preferred stream. No requested stream gives an empty list.
QCoro::Task<std::vector<data::LiveStream>> LivePlayerController::chooseCandidates(
    bool catchup, std::optional<data::LiveStream> requested) {
  std::vector<data::LiveStream> candidates;
  if (!requested) co_return candidates;
  const auto family = groups().groupForListStream(*requested);
  std::optional<catalogue::LiveQualityTier> cap;
  // The cap stays empty for archive loads and for families with a fixed choice, and an empty cap
  // is what sends those to the other branches below.
  if (!catchup && family && groups().qualityPreferences().isAuto(family->key)) {
    cap = co_await groups().autoQuality().resolveMaxTier();
  }
  if (catchup) {
    candidates.push_back(m_catchupStream ? *m_catchupStream
                                         : groups().catchupStreamForList(*requested));
  } else if (cap && family) {
    candidates = catalogue::LiveAutoQualitySelector::candidateStreams(*family, *cap);
  } else {
    // Every layout here is TV-class: a family plays its instant stream.
    const data::LiveStream preferred =
        family ? groups().instantPlaybackStream(*requested) : groups().playbackStream(*requested);
    // A channel without a family has no qualities to limit, so it passes the 4K tier and skips the
    // wait for the resolver.
    const catalogue::LiveQualityTier tier = family
                                                ? co_await groups().autoQuality().resolveMaxTier()
                                                : catalogue::LiveQualityTier::uhd4k;
    candidates = groups().playbackFailoverCandidates(*requested, tier, preferred);
  }
  co_return candidates;
}

// Tries one candidate up to kTriesPerCandidate times. A further try happens only if the failover
// callback reports that it switched the backend; without a callback, or when it returns false, the
// first failure is final. The failure is returned and not thrown, so loadCurrent() can go on to
// the next candidate.
QCoro::Task<LivePlayerController::CandidateTry> LivePlayerController::tryCandidate(
    std::uint64_t generation, bool catchup, std::int64_t loadStart) {
  std::exception_ptr failure;
  for (int attempt = 0; attempt < kTriesPerCandidate; ++attempt) {
    failure = nullptr;
    try {
      if (catchup) {
        co_await tryPlayCatchup(generation, loadStart);
      } else {
        PlayRequest request;
        // The address is built inside the loop, so each try asks m_playbackUrls again after a
        // possible backend switch.
        request.address = q(m_playbackUrls.liveTs(m_currentStream->streamId));
        request.format = QStringLiteral("TS");
        request.generation = generation;
        request.initTimeout = kLiveInitTimeout;
        request.kind = "live";
        // loadCurrent() has already released the other players before this point, so opening does
        // not need to do it again.
        request.releaseExistingPlayers = false;
        request.keepDuringRelease = m_controller;
        co_await resolveAndPlay(std::move(request));
      }
      co_return CandidateTry{true, nullptr};
    } catch (...) {
      // C++ does not allow co_await inside a catch handler. The error is kept here and the
      // failover, which has to wait, runs after the block; the same pattern returns in the other
      // coroutines of this controller.
      failure = std::current_exception();
    }
    if (superseded(generation) || attempt >= kTriesPerCandidate - 1) break;
    qCInfo(lcBackendSwitch).noquote()
        << QStringLiteral("Playback failed, trying next proxy (%1): %2")
               .arg(attempt)
               .arg(redacted(errorText(failure)));
    bool switched = false;
    if (m_options.onBackendFailover) {
      const std::string reason = "live_connect";
      switched = co_await m_options.onBackendFailover(reason);
    }
    // Checked after the callback because it may take long enough for the user to zap; the old
    // player is then left to the newer load.
    if (superseded(generation) || !switched) break;
    cancelResolve();
    co_await stopAndReleaseController();
    if (superseded(generation)) break;
  }
  co_return CandidateTry{false, failure};
}

// Completes the record of a successful start and reports it. The total runs from loadStart, so it
// includes candidates and tries that failed before: 3000 ms lost on one candidate and 1200 ms on
// the next are reported as 4200 ms.
void LivePlayerController::recordStart(const LiveStartupMetrics& opened, std::int64_t loadStart) {
  m_isLoading = false;
  const std::int64_t total = m_runtime.nowMs() - loadStart;
  // The record the start built (address, init and play times), completed.
  LiveStartupMetrics done = m_startupMetrics.value_or(opened);
  done.totalStartupMs = total;
  done.success = true;
  m_startupMetrics = done;
  m_runtime.services.startupTelemetry->record(done);
  auto& device = *m_runtime.services.deviceTelemetry;
  if (done.firstFrameMs) {
    // The first start with a known first-frame time counts as a live start-up, later ones as a
    // zap. An adopted preview raises m_successfulStarts to at least 1, so the load after it
    // already counts as a zap.
    if (m_successfulStarts > 0) {
      device.recordChannelZap(*done.firstFrameMs);
    } else {
      device.recordLiveStartup(*done.firstFrameMs);
    }
    ++m_successfulStarts;
  }
  auto& performance = *m_runtime.services.performance;
  performance.record(QStringLiteral("zap"), total);
  if (done.firstFrameMs) {
    performance.record(QStringLiteral("live_first_frame"), *done.firstFrameMs);
  }
  if (m_onPlaybackStarted && m_currentStream) m_onPlaybackStarted(*m_currentStream, total);
  const auto ms = [](const std::optional<std::int64_t>& v) {
    return v ? QString::number(*v) : QString();
  };
  qCInfo(lcFastZap).noquote() << QStringLiteral(
                                     "Zap %1ms firstFrame=%2ms init=%3ms resolve=ms "
                                     "stream=%4")
                                     .arg(total)
                                     .arg(ms(done.firstFrameMs))
                                     .arg(ms(done.playerInitMs))
                                     .arg(m_currentStream->streamId);
  notify();
}

// Ends a load that found nothing to play: it sets the message for the user, stores a failed start
// record and clears the loading state. The new record carries no address, so a later
// playerRestart() goes through the full loadCurrent().
void LivePlayerController::recordFailure(std::exception_ptr lastError, std::int64_t loadStart,
                                         bool catchup) {
  // Every candidate failed (or there was none to try).
  const std::exception_ptr error =
      lastError ? lastError : std::make_exception_ptr(std::runtime_error("Playback failed"));
  m_errorMessage = data::UserFacingError::message(error, "playback");
  LiveStartupMetrics failed;
  failed.streamId = m_currentStream ? m_currentStream->streamId : 0;
  failed.channelName = m_currentStream ? q(m_currentStream->name) : QStringLiteral("—");
  failed.totalStartupMs = m_runtime.nowMs() - loadStart;
  failed.success = false;
  failed.errorText = q(errorText(error));
  failed.recordedAt = QDateTime::fromMSecsSinceEpoch(m_runtime.nowMs()).toLocalTime();
  m_startupMetrics = failed;
  m_runtime.services.startupTelemetry->record(failed);
  const QString line = QStringLiteral("Playback failed: ") + redacted(errorText(error));
  if (catchup) {
    qCWarning(lcCatchup).noquote() << line;
  } else {
    qCWarning(lcPlayback).noquote() << line;
  }
  m_isLoading = false;
  notify();
}

QCoro::Task<void> LivePlayerController::tryPlayCatchup(std::uint64_t generation,
                                                       std::int64_t /*loadStartMs*/) {
  // Copies are taken because the members can change while the start is waiting. Both must be set
  // here; loadCurrent() sets the stream before each try and takes this path only when it found an
  // archive entry.
  const data::LiveStream stream = *m_currentStream;
  const data::EpgEntry entry = *m_catchupEntry;
  const std::optional<std::string> start = entry.catchupStartParam();
  if (!start) {
    throw std::runtime_error("Ora de start catchup invalidă pentru „" + entry.title + "”");
  }
  // canReplayOn() is given seconds while the clock counts milliseconds, hence the division by
  // 1000. The check is made on every try, since a programme can leave the archive in between.
  if (!entry.canReplayOn(stream, m_runtime.nowMs() / 1000)) {
    throw std::runtime_error("Programul nu mai este disponibil în arhivă");
  }
  co_await resolveAndPlay(PlayRequest::catchup(
      q(m_playbackUrls.catchupFromStream(stream, *start, entry.catchupDurationMinutes())),
      generation, entry));
}

// Opens one address from claim to finished start. An overtaken start returns quietly after
// removing its own player; a real failure is recorded, shown on the gate and rethrown for the
// caller to decide on the next step. The order matters: claim the gate, let old streams close,
// open the player, initialise it, then play.
QCoro::Task<void> LivePlayerController::resolveAndPlay(PlayRequest request) {
  auto self = shared_from_this();
  const std::uint64_t generation = request.generation;
  if (superseded(generation)) co_return;
  // The resolver may use a different agent than the player does, so the attempt record gets both.
  const std::string resolverAgent =
      m_options.urlResolver ? m_options.urlResolver->userAgentService().resolve() : m_userAgent;
  data::PlaybackAttemptDiagnostics attempt = data::PlaybackAttemptDiagnostics::start(
      request.format.toStdString(), request.address.toStdString(), request.kind, resolverAgent,
      m_userAgent, secrets());
  if (request.kind == "catchup") {
    attempt = attempt.withProgram(request.programTitle, request.programTimeLabel,
                                  request.programDurationLabel);
  }
  // The entry is added before anything is opened. The outcome later replaces this same entry, so
  // one start leaves one entry in m_attempts.
  recordAttempt(attempt);
  notify();
  if (superseded(generation)) co_return;

  LiveStartupMetrics metrics;
  if (m_currentStream) {
    metrics.streamId = m_currentStream->streamId;
    metrics.channelName = q(m_currentStream->name);
  }
  metrics.format = request.format;
  metrics.address = request.address;
  metrics.secondAddress = request.address;
  metrics.recordedAt = QDateTime::fromMSecsSinceEpoch(m_runtime.nowMs()).toLocalTime();
  // Stored before the open so that playerRestart() can find the address in secondAddress;
  // completeLivePlayback() adds the times later.
  m_startupMetrics = metrics;

  const std::optional<QString> ua = q(m_userAgent);
  const std::optional<QString> decoder = QString::fromLatin1(kDecoderLabel);
  co_await gate().claim(ActivePlayerKind::live, request.format, request.address, ua, decoder);
  // A start overtaken during the claim opens nothing.
  if (superseded(generation)) co_return;
  PlaybackGateUpdate initializing;
  initializing.playerState = QStringLiteral("initializing");
  initializing.format = request.format;
  gate().updateState(initializing);

  HttpHeaders headers{{QStringLiteral("User-Agent"), q(m_userAgent)}};
  NetworkUrlOptions options;
  options.releaseExistingPlayers = request.releaseExistingPlayers;
  options.keepDuringRelease = request.keepDuringRelease;
  options.legacyExoPlayback = m_options.legacyExoPlayback;
  options.desktopLivePlayback = true;
  // The old stream closes before the next one opens.
  co_await untilOldStreamsClosed();
  if (superseded(generation)) co_return;
  std::shared_ptr<AppVideoController> player = co_await m_runtime.players.networkUrl(
      request.isHls, std::move(headers), request.address, std::move(options));
  if (superseded(generation)) {
    // Opened for a start nobody wants any more: only this player goes.
    co_await disposePlayer(player);
    co_return;
  }
  // The player is published in both members before it is initialised. A newer load can then find
  // it through either one and dispose it without waiting for this start to time out.
  m_inFlightController = player;
  m_controller = player;
  notify();

  const std::int64_t initStart = m_runtime.nowMs();
  const std::string timeoutMessage = request.format.toStdString() + ": Playerul nu a pornit în " +
                                     std::to_string(request.initTimeout.count() / 1000) + "s";
  std::exception_ptr failure;
  try {
    // Initialisation and the wait share one try block, so an exception, a player error and a
    // stream that ends too early all reach the same clean-up below.
    co_await player->initialize();
    const MediaOpenOutcome outcome = co_await PlayerStartWait::untilOpened(
        m_runtime, player, request.initTimeout, timeoutMessage);
    if (outcome == MediaOpenOutcome::failed) {
      throw std::runtime_error("Playerul: " + playerErrorOf(*player).value_or(""));
    }
    if (outcome == MediaOpenOutcome::ended) {
      throw std::runtime_error("Playerul: fluxul s-a încheiat înainte de prima imagine");
    }
  } catch (...) {
    failure = std::current_exception();
  }
  const std::int64_t initMs = m_runtime.nowMs() - initStart;
  // The members are cleared only if they still point to this player; a newer start may have stored
  // its own there while this one was being disposed.
  if (superseded(generation)) {
    co_await disposePlayer(player);
    if (m_inFlightController == player) m_inFlightController.reset();
    if (m_controller == player) m_controller.reset();
    co_return;
  }
  if (failure) {
    const std::string text = errorText(failure);
    // Replaces the entry added at the beginning of this start, now with the error text, and does
    // not add a second one.
    recordAttempt(attempt.copyWith(text, text), true);
    PlaybackGateUpdate error;
    error.error = q(data::UserFacingError::message(failure, "playback"));
    error.playerState = QStringLiteral("error");
    gate().updateState(error);
    co_await disposePlayer(player);
    if (m_inFlightController == player) m_inFlightController.reset();
    // Checked again after the disposal. A newer start claims the gate under the same live kind, so
    // an unconditional release here would take that claim away.
    if (!superseded(generation)) co_await gate().release(ActivePlayerKind::live);
    std::rethrow_exception(failure);
  }
  // The player is open now and no longer in flight; m_controller alone refers to it from here, so
  // abortInFlightLoad() will not pick it up.
  if (m_inFlightController == player) m_inFlightController.reset();
  co_await completeLivePlayback(std::move(request), std::move(player), initMs);
}

// Turns an opened player into a running one: volume, play, first picture, then the ready state,
// the records, the gate and the watchdog. m_isReady is set after the wait for the picture, so a
// start that fails there is not announced as ready. A failure is thrown back through
// resolveAndPlay().
QCoro::Task<void> LivePlayerController::completeLivePlayback(
    PlayRequest request, std::shared_ptr<AppVideoController> player, std::int64_t initMs) {
  auto self = shared_from_this();
  const std::uint64_t generation = request.generation;
  if (superseded(generation)) {
    co_await disposePlayer(player);
    if (m_inFlightController == player) m_inFlightController.reset();
    if (m_controller == player) m_controller.reset();
    co_return;
  }
  // The player may report an error between the end of the opening wait and this point, so it is
  // tested once more before play() is called.
  if (const auto error = playerErrorOf(*player)) {
    if (m_lastAttempt) recordAttempt(m_lastAttempt->copyWith(*error, *error), true);
    co_await disposePlayer(player);
    throw std::runtime_error("Playerul: " + *error);
  }
  const std::int64_t playStart = m_runtime.nowMs();
  co_await player->setVolume(1);
  co_await player->play();
  co_await m_runtime.wait(150ms);
  // A zap during the wait owns the current player now: this start must not take it back.
  if (superseded(generation)) {
    co_await disposePlayer(player);
    co_return;
  }
  // The play time includes the fixed 150 ms wait above, so 40 ms spent in the volume and play
  // calls are reported as about 190 ms.
  const std::int64_t playMs = m_runtime.nowMs() - playStart;
  scheduleAudioEnsure(player);
  m_controller = player;
  const std::int64_t firstFrameMs = co_await waitForFirstFrame(player, generation, 0);
  if (superseded(generation)) {
    co_await disposePlayer(player);
    co_return;
  }
  m_isReady = true;
  m_isLoading = false;
  if (m_startupMetrics) {
    m_startupMetrics =
        m_startupMetrics->copyWith(firstFrameMs, request.format, playMs, initMs, true);
  }
  if (m_lastAttempt) recordAttempt(m_lastAttempt->copyWith({}, {}, true, initMs), true);
  m_runtime.services.performance->record(QStringLiteral("live_player_init"), initMs);
  PlaybackGateUpdate playing;
  playing.playerState = QStringLiteral("playing");
  playing.bufferState = QStringLiteral("ready");
  playing.url = request.address;
  playing.format = request.format;
  gate().updateState(playing);
  // Bound after the start has succeeded, so the watchdog cannot restart a player that is still
  // opening. An archive programme is bound as not live.
  bindWatchdog(player, !m_catchupEntry);
  if (!m_catchupEntry) {
    co_await ensureDesktopLiveVideoSurface(player);
    co_await refreshVideoSurface();
    // Runs beside the finished start, so the channel is announced as ready without waiting for the
    // last surface refresh.
    detach(scheduleDesktopMpvSurfaceRefresh(player, generation));
  }
  notify();
}

void LivePlayerController::recordAttempt(data::PlaybackAttemptDiagnostics attempt,
                                         bool replaceLast) {
  // With an empty list the replacement becomes an addition, so back() is not called on an empty
  // vector.
  if (replaceLast && !m_attempts.empty()) {
    m_attempts.back() = attempt;
  } else {
    m_attempts.push_back(attempt);
  }
  m_lastAttempt = std::move(attempt);
}

QCoro::Task<void> LivePlayerController::stopAndReleaseController() {
  // The watchdog is let go first; otherwise it could ask for a restart while the player is being
  // closed. The member is then emptied before the first wait, so nobody who runs meanwhile can
  // pick up a player on its way out.
  m_watchdog.unbind();
  auto player = std::exchange(m_controller, nullptr);
  if (player) co_await disposePlayer(player);
  co_await gate().release(ActivePlayerKind::live);
}

// Drops the player of an unfinished start. With keepOtherPlayers false it also asks the registry
// to release every player within the time limit; a preview handoff passes true, because the player
// it is about to adopt must survive.
QCoro::Task<void> LivePlayerController::abortInFlightLoad(bool keepOtherPlayers) {
  auto player = std::exchange(m_inFlightController, nullptr);
  if (player) co_await disposePlayer(player);
  if (!keepOtherPlayers) co_await PlaybackConnectionRegistry::releaseAllWithin(kStreamCloseTimeout);
}

QCoro::Task<void> LivePlayerController::disposePlayer(std::shared_ptr<AppVideoController> player) {
  if (!player) co_return;
  // Noted before the disposal starts, so untilOldStreamsClosed() also knows about a player whose
  // disposal is still running.
  m_closing.push_back(player);
  co_await disposeControllerInstance(std::move(player));
}

// Waits, up to kStreamCloseTimeout, until the players disposed here have closed their streams. A
// stream that stays open is logged and the next open goes ahead, so one stuck connection costs a
// delay but does not block playback.
QCoro::Task<void> LivePlayerController::untilOldStreamsClosed() {
  auto self = shared_from_this();
  std::erase_if(m_closing, [](const auto& player) { return player->hasClosedStream(); });
  if (m_closing.empty()) co_return;
  // The wait works on a copy, because disposePlayer() can add to m_closing meanwhile. The clean-up
  // afterwards removes just the players in the copy and keeps the newcomers for the next call.
  const std::vector<std::shared_ptr<AppVideoController>> closing = m_closing;
  const bool closed =
      co_await PlaybackConnectionRegistry::untilClosed(closing, kStreamCloseTimeout);
  if (!closed) {
    qCWarning(lcPlayback) << "an old stream stayed open" << kStreamCloseTimeout.count()
                          << "ms; opening the next one";
  }
  // Waited for once: a stream someone holds open does not hold up every later open.
  std::erase_if(m_closing, [&closing](const auto& player) {
    return std::find(closing.begin(), closing.end(), player) != closing.end();
  });
}

void LivePlayerController::bindWatchdog(const std::shared_ptr<AppVideoController>& player,
                                        bool isLive) {
  // The watchdog is a member and keeps the callbacks. A shared pointer in them would make the
  // controller own itself and never be destroyed, so they hold a weak one and lock it for the
  // length of a restart.
  std::weak_ptr<LivePlayerController> weak = weak_from_this();
  StreamRecoveryCallbacks callbacks;
  callbacks.playerRestart = [weak]() -> QCoro::Task<void> {
    if (auto self = weak.lock()) co_await self->playerRestart();
  };
  m_watchdog.bind(std::move(callbacks), player, isLive, m_settings);
}

// --- picture, audio and restart ---------------------------------------------------------------

QCoro::Task<std::int64_t> LivePlayerController::waitForFirstFrame(
    std::shared_ptr<AppVideoController> player, std::uint64_t /*generation*/,
    std::int64_t /*startMs*/) {
  auto self = shared_from_this();
  // Returns how long the wait for a picture took, not counting the extra surface checks below. The
  // clock starts here and not at the zap, so this is shorter than the total start time.
  const std::int64_t start = m_runtime.nowMs();
  const auto outcome =
      co_await PlayerStartWait::untilPicture(m_runtime, player, kFirstFrameTimeout);
  // An error or the end before the first picture fails the try at once.
  if (outcome == MediaOpenOutcome::failed) {
    throw std::runtime_error("Playerul: " + playerErrorOf(*player).value_or(""));
  }
  if (outcome == MediaOpenOutcome::ended) {
    throw std::runtime_error("Playerul: fluxul s-a încheiat înainte de prima imagine");
  }
  const std::int64_t waited = m_runtime.nowMs() - start;
  // A player without a picture is not given up at once. The surface check gets more time, then the
  // engine's own picture size is asked; a player that is at least playing is accepted, and only
  // one that is not playing ends in the timeout error.
  if (player->value().hasPicture()) co_return waited;
  co_await ensureDesktopLiveVideoSurface(player);
  if (player->value().hasPicture()) co_return waited;
  MpvPlayer* engine = player->mpvPlayer();
  if (engine && !engine->isDisposed() && engine->state().width >= 1 &&
      engine->state().height >= 1) {
    co_return waited;
  }
  if (!player->value().isPlaying) {
    throw support::TimeoutError("libmpv nu a dat niciun cadru video în 20s");
  }
  // The player runs but has reported no size. The start is accepted with a new surface epoch, and
  // for a candidate with a successor the automatic quality monitor watches what follows.
  ++m_videoSurfaceEpoch;
  co_return waited;
}

QCoro::Task<void> LivePlayerController::ensureDesktopLiveVideoSurface(
    std::shared_ptr<AppVideoController> player) {
  auto self = shared_from_this();
  if (!player || player->isDisposed() || !player->mpvPlayer()) co_return;
  MpvPlayer* engine = player->mpvPlayer();
  try {
    // Asks mpv to select a video track by itself. A failure is ignored, because the loop below
    // still checks whether a size appears.
    co_await engine->setString("vid", QStringLiteral("auto"));
  } catch (...) {
  }
  // At most 18 rounds of 150 ms, so about 2.7 s. The epoch rises in rounds 2, 6 and 11, that is
  // after roughly 300, 900 and 1650 ms, and the loop ends as soon as both width and height are
  // known.
  for (int round = 0; round < 18; ++round) {
    // Repeated in each round, since the player or the controller can be disposed during the wait;
    // the player is tested before the engine that belongs to it.
    if (m_isDisposed || player->isDisposed() || engine->isDisposed()) break;
    if (engine->state().width > 0 && engine->state().height > 0) break;
    if (round == 2 || round == 6 || round == 11) {
      ++m_videoSurfaceEpoch;
      notify();
    }
    co_await m_runtime.wait(150ms);
  }
  // Raised once more even when the size was found, but without a notification; the callers send
  // that when their own step is done.
  ++m_videoSurfaceEpoch;
}

QCoro::Task<void> LivePlayerController::refreshVideoSurface() {
  auto self = shared_from_this();
  auto player = m_controller;
  if (!player || player->isDisposed()) co_return;
  ++m_videoSurfaceEpoch;
  co_await ensureDesktopLiveVideoSurface(player);
  notify();
}

QCoro::Task<void> LivePlayerController::scheduleDesktopMpvSurfaceRefresh(
    std::shared_ptr<AppVideoController> player, std::uint64_t generation) {
  auto self = shared_from_this();
  // The refreshes come about 250, 950 and 2450 ms after the start. The first check that finds a
  // picture, a disposed player or a newer load ends the series.
  for (const Duration wait : {250ms, 700ms, 1500ms}) {
    co_await m_runtime.wait(wait);
    if (superseded(generation) || player->isDisposed() || player->value().hasPicture()) co_return;
    ++m_videoSurfaceEpoch;
    notify();
  }
}

QCoro::Task<void> LivePlayerController::autoQualitySurfaceMonitor(
    std::shared_ptr<AppVideoController> player, std::uint64_t generation, int position,
    int nextPosition) {
  auto self = shared_from_this();
  // Taking a new token ends an older monitor at its next check, so a single monitor acts at any
  // time. loadCurrent() raises the same counter to end this one.
  const std::uint64_t token = ++m_surfaceMonitorToken;
  const auto ended = [&] {
    return superseded(generation) || token != m_surfaceMonitorToken || !player ||
           player->isDisposed() || player->value().hasPicture();
  };
  // The checks fall at about 400, 1300, 2900, 5300 and 8900 ms. Only a player that is still
  // without a picture after all five, almost nine seconds, is replaced by the next candidate.
  for (const Duration wait : {400ms, 900ms, 1600ms, 2400ms, 3600ms}) {
    co_await m_runtime.wait(wait);
    if (ended()) co_return;
  }
  if (!player->value().isInitialized) co_return;
  qCInfo(lcLiveAutoQuality).noquote()
      << QStringLiteral("Auto quality surface failover: tier=%1 stream=%2 → index %3")
             .arg(position)
             .arg(m_currentStream ? m_currentStream->streamId : 0)
             .arg(nextPosition);
  co_await stopAndReleaseController();
  // stopAndReleaseController() does not raise the generation itself, so a change here means that
  // another load began during the release, and that one must win over the step-down.
  if (superseded(generation)) co_return;
  // The candidates are chosen afresh by this call; nextPosition skips those up to and including
  // the one without a picture.
  co_await loadCurrent(nextPosition);
}

void LivePlayerController::scheduleAudioEnsure(std::shared_ptr<AppVideoController> player) {
  if (m_options.legacyExoPlayback) return;
  ++m_audioToken;
  if (m_isDisposed || !player) return;
  // Detached, so the start does not wait for the audio check. It uses the runtime's delay, which
  // keeps its waits on the same timeline as the other steps.
  detach(ensurePlaybackAudio(std::move(player), 3, false, m_runtime.delay));
}

// The restart the watchdog asks for. It reopens the last address without choosing candidates
// again, which is quicker than a full load; if no address or stream is known it falls back to
// loadCurrent(). A failure ends in the error message and is not thrown to the watchdog.
QCoro::Task<void> LivePlayerController::playerRestart() {
  auto self = shared_from_this();
  const std::optional<QString> address =
      m_startupMetrics ? m_startupMetrics->secondAddress : std::nullopt;
  const QString format = m_startupMetrics && m_startupMetrics->format != QStringLiteral("—")
                             ? m_startupMetrics->format
                             : QStringLiteral("TS");
  if (!address || !m_currentStream) {
    co_await loadCurrent();
    co_return;
  }
  // Taken before the release, so a load that was still running stops at its next check and does
  // not compete with the restart.
  const std::uint64_t generation = ++m_loadGeneration;
  m_watchdog.unbind();
  co_await stopAndReleaseController();
  if (!superseded(generation)) {
    m_isLoading = true;
    m_isReady = false;
    notify();
  }
  // The shorter limit of 3 s is for HLS formats. The formats set here, TS and Catchup, are not HLS
  // and get 5 s.
  const bool isHls = format.toUpper().contains(QStringLiteral("HLS"));
  std::exception_ptr failure;
  try {
    co_await playResolvedUrl(format, generation, isHls, isHls ? Duration(3000) : Duration(5000),
                             *address);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && !superseded(generation)) {
    m_errorMessage = data::UserFacingError::message(failure, "playback");
    m_isLoading = false;
    notify();
  }
}

// The short form of resolveAndPlay() for a restart: same order of claim, closing, opening and
// picture, but no attempt entry and no new start record. The existing record stays as it is, so
// another restart finds the same address.
QCoro::Task<void> LivePlayerController::playResolvedUrl(QString format, std::uint64_t generation,
                                                        bool isHls, Duration initTimeout,
                                                        QString address) {
  auto self = shared_from_this();
  const std::optional<QString> ua = q(m_userAgent);
  const std::optional<QString> decoder = QString::fromLatin1(kDecoderLabel);
  co_await gate().claim(ActivePlayerKind::live, format, address, ua, decoder);
  if (superseded(generation)) co_return;
  HttpHeaders headers{{QStringLiteral("User-Agent"), q(m_userAgent)}};
  NetworkUrlOptions options;
  options.legacyExoPlayback = m_options.legacyExoPlayback;
  options.desktopLivePlayback = true;
  co_await untilOldStreamsClosed();
  if (superseded(generation)) co_return;
  auto player =
      co_await m_runtime.players.networkUrl(isHls, std::move(headers), address, std::move(options));
  if (superseded(generation)) {
    co_await disposePlayer(player);
    co_return;
  }
  m_controller = player;
  notify();
  co_await player->initialize();
  const std::string timeoutMessage = format.toStdString() + ": player restart timeout";
  const MediaOpenOutcome outcome =
      co_await PlayerStartWait::untilOpened(m_runtime, player, initTimeout, timeoutMessage);
  if (superseded(generation)) {
    co_await disposePlayer(player);
    co_return;
  }
  // An ended stream has no player error, so the text after value_or is used for it; a failed one
  // gives its own description.
  if (outcome != MediaOpenOutcome::opened) {
    throw std::runtime_error("Playerul: " + playerErrorOf(*player).value_or("fluxul s-a încheiat"));
  }
  co_await player->setVolume(1);
  co_await player->play();
  scheduleAudioEnsure(player);
  co_await waitForFirstFrame(player, generation, 0);
  if (superseded(generation)) {
    co_await disposePlayer(player);
    co_return;
  }
  m_isReady = true;
  m_isLoading = false;
  bindWatchdog(player, !m_catchupEntry);
  PlaybackGateUpdate playing;
  playing.playerState = QStringLiteral("playing");
  playing.bufferState = QStringLiteral("ready");
  gate().updateState(playing);
  notify();
}

// --- zapping ------------------------------------------------------------------------------------

QCoro::Task<void> LivePlayerController::enqueueChannelLoad() {
  auto self = shared_from_this();
  if (m_isDisposed) co_return;
  // The wish is stored before any wait, where the load loop already running can find it. Later
  // calls overwrite it, so just the newest channel counts.
  m_pendingIndex = m_index;
  m_hasPendingLoad = true;
  // Raising the generation makes the running load give up early. Starting from channel 5, three
  // quick presses load 6, then store 7 and overwrite it with 8; when the load of 6 returns, the
  // loop goes straight to 8 and 7 is not opened.
  if (m_queuedLoad) {
    ++m_loadGeneration;
    ++m_surfaceMonitorToken;
    ++m_audioToken;
    const std::uint64_t running = *m_queuedLoad;
    while (m_queuedLoad == running) co_await m_runtime.wait(PlayerStartWait::kPoll);
  }
  // Usually the running loop has taken the wish and set a new id, so this caller leaves. It
  // carries on itself when that loop ended without taking the wish, for example because its load
  // threw.
  if (m_isDisposed || m_queuedLoad) co_return;
  while (!m_isDisposed && m_hasPendingLoad) {
    m_hasPendingLoad = false;
    if (m_pendingIndex && *m_pendingIndex >= 0 &&
        *m_pendingIndex < static_cast<int>(m_streams.size())) {
      m_index = *m_pendingIndex;
    }
    const std::uint64_t id = ++m_queuedLoadSeq;
    m_queuedLoad = id;
    std::exception_ptr failure;
    try {
      co_await loadCurrent();
    } catch (...) {
      failure = std::current_exception();
    }
    // Cleared before the failure is rethrown; callers polling for this id would otherwise wait
    // forever.
    if (m_queuedLoad == id) m_queuedLoad.reset();
    if (failure) std::rethrow_exception(failure);
  }
}

QCoro::Task<void> LivePlayerController::nextChannel() {
  auto self = shared_from_this();
  const int n = static_cast<int>(m_streams.size());
  if (n <= 1) co_return;
  leaveCatchup();
  // Wraps around: in a list of five, index 4 is followed by 0.
  m_index = (m_index + 1) % n;
  co_await enqueueChannelLoad();
}

QCoro::Task<void> LivePlayerController::previousChannel() {
  auto self = shared_from_this();
  const int n = static_cast<int>(m_streams.size());
  if (n <= 1) co_return;
  leaveCatchup();
  // Adding n first avoids a negative remainder: from index 0 in a list of five, (0 + 5 - 1) % 5
  // gives 4.
  m_index = (m_index + n - 1) % n;
  co_await enqueueChannelLoad();
}

QCoro::Task<void> LivePlayerController::switchToStream(data::LiveStream stream) {
  auto self = shared_from_this();
  leaveCatchup();
  const auto found = std::find_if(m_streams.begin(), m_streams.end(),
                                  [&](const auto& s) { return s.streamId == stream.streamId; });
  if (found != m_streams.end()) {
    m_index = static_cast<int>(found - m_streams.begin());
  } else {
    // A channel from outside the list (the one watched before, from another category): the
    // only new list, and a small one in practice, since "All Channels" holds every channel.
    std::vector<data::LiveStream> list;
    list.reserve(m_streams.size() + 1);
    list.push_back(stream);
    for (const auto& s : m_streams) {
      if (s.streamId != stream.streamId) list.push_back(s);
    }
    m_streams = std::move(list);
    m_index = 0;
  }
  co_await enqueueChannelLoad();
}

QCoro::Task<void> LivePlayerController::replacePlaylistAndPlay(data::LiveStream stream,
                                                               Streams streams) {
  auto self = shared_from_this();
  leaveCatchup();
  m_streams = std::move(streams);
  const auto found = std::find_if(m_streams.begin(), m_streams.end(),
                                  [&](const auto& s) { return s.streamId == stream.streamId; });
  m_index = found != m_streams.end() ? static_cast<int>(found - m_streams.begin()) : 0;
  co_await enqueueChannelLoad();
}

QCoro::Task<void> LivePlayerController::switchQuality(
    std::optional<catalogue::LiveQualityTier> tier) {
  auto self = shared_from_this();
  const auto family = currentChannelGroup();
  if (!family) co_return;
  // The choice is stored under the family's key before the load is queued, because
  // chooseCandidates() reads it from there. A channel without a family has nothing to choose and
  // returns above.
  groups().qualityPreferences().setPreference(family->key, tier);
  co_await enqueueChannelLoad();
}

QCoro::Task<void> LivePlayerController::switchToLive() {
  auto self = shared_from_this();
  if (!m_catchupEntry) co_return;
  clearCatchupScrubState();
  leaveCatchup();
  // The offset belongs to the archive address that was open, so it goes back to zero together with
  // the entry.
  m_catchupOffset = Duration(0);
  co_await enqueueChannelLoad();
}

QCoro::Task<void> LivePlayerController::playCatchup(data::LiveStream archiveStream,
                                                    data::EpgEntry programme, Streams streams,
                                                    int index) {
  auto self = shared_from_this();
  // Cancels a commit still waiting for the previous programme, which would otherwise seek in the
  // new one. The entry is set before loadCurrent(), since that is what makes it an archive load;
  // the offset is zero because the address starts at the programme's beginning.
  clearCatchupScrubState();
  m_catchupEntry = std::move(programme);
  m_catchupStream = std::move(archiveStream);
  m_catchupOffset = Duration(0);
  m_streams = std::move(streams);
  m_index = std::max(index, 0);
  co_await loadCurrent();
}

QCoro::Task<void> LivePlayerController::adoptPreviewHandoff(LivePreviewHandoff handoff,
                                                            Streams streams, int index) {
  auto self = shared_from_this();
  const std::uint64_t generation = ++m_loadGeneration;
  ++m_audioToken;
  m_watchdog.unbind();
  // Passes true so that the registry's other players stay alive: the preview's player is among
  // those a full release would close.
  co_await abortInFlightLoad(true);
  leaveCatchup();
  m_streams = std::move(streams);
  const int n = static_cast<int>(m_streams.size());
  // The empty list is handled apart because std::clamp needs its lower bound not to exceed the
  // upper one. Index 7 in a list of five becomes 4.
  m_index = n == 0 ? 0 : std::clamp(index, 0, n - 1);
  m_currentStream = handoff.stream;
  m_errorMessage.reset();
  m_lastAttempt.reset();
  m_attempts.clear();
  m_isLoading = false;
  m_isReady = false;
  // An adoption has no start record: a restart reloads the channel.
  m_startupMetrics.reset();
  auto player = handoff.controller;
  if (superseded(generation) || !player || player->isDisposed()) {
    co_await disposePlayer(player);
    notify();
    co_return;
  }
  // The gate's address is read before the preview's release clears it.
  std::optional<QString> address = handoff.url;
  if (!address || address->isEmpty()) address = gate().record().url;
  if (address && address->isEmpty()) address.reset();
  // Released only while the gate still names the preview, so the claim of some other player is
  // left alone.
  if (gate().activeKind() == ActivePlayerKind::livePreview) {
    co_await gate().release(ActivePlayerKind::livePreview);
  }
  const std::optional<QString> ua = q(m_userAgent);
  const std::optional<QString> decoder = QString::fromLatin1(kDecoderLabel);
  co_await gate().claim(ActivePlayerKind::live, QStringLiteral("preview handoff"), address, ua,
                        decoder);
  // A failure in these calls does not end the handoff; the checks that follow decide whether the
  // player can still be adopted.
  try {
    co_await player->prepareTvFullscreenHandoff();
    co_await player->setVolume(1);
    if (!player->value().isPlaying) co_await player->play();
  } catch (...) {
  }
  if (superseded(generation) || player->isDisposed()) {
    notify();
    co_return;
  }
  m_controller = player;
  co_await refreshVideoSurface();
  co_await ensureDesktopLiveVideoSurface(player);
  m_isLoading = false;
  scheduleAudioEnsure(player);
  bindWatchdog(player, true);
  PlaybackGateUpdate playing;
  playing.playerState = QStringLiteral("playing");
  playing.bufferState = QStringLiteral("ready");
  playing.url = address;
  gate().updateState(playing);
  // The adopted channel counts as an earlier start, so the next load is reported as a zap and not
  // as a first start-up.
  m_successfulStarts = std::max(m_successfulStarts, 1);
  m_isReady = true;
  notify();
  if (m_onPlaybackStarted) m_onPlaybackStarted(handoff.stream, 0);
}

// --- seeking ------------------------------------------------------------------------------------

std::optional<Duration> LivePlayerController::catchupSeekCeiling() const {
  // Without a programme, or with a stop time not after the start, there is no limit. Timestamps
  // are in seconds: a difference of 3600 gives 3600000 ms.
  if (!m_catchupEntry || m_catchupEntry->stopTimestamp <= m_catchupEntry->startTimestamp) {
    return std::nullopt;
  }
  return Duration((m_catchupEntry->stopTimestamp - m_catchupEntry->startTimestamp) * 1000);
}

Duration LivePlayerController::catchupActualPosition() const {
  const Duration playerPosition =
      m_controller && !m_controller->isDisposed() ? m_controller->value().position : Duration(0);
  if (!m_catchupEntry) return playerPosition;
  // An archive address opened at an offset counts its own time from zero. With an offset of 30:00
  // and a player position of 1:35 the programme stands at 31:35, capped at its length.
  Duration actual = m_catchupOffset + playerPosition;
  if (const auto ceiling = catchupSeekCeiling()) actual = std::min(actual, *ceiling);
  return actual;
}

Duration LivePlayerController::catchupDisplayPosition() const {
  // While the user scrubs, the wanted position hides the player's own. seekRelative() builds on
  // this value, which is how several presses add up.
  if (m_catchupEntry && m_scrubPosition) return *m_scrubPosition;
  return catchupActualPosition();
}

Duration LivePlayerController::clampCatchupPosition(Duration position) const {
  if (position < Duration(0)) return Duration(0);
  if (const auto ceiling = catchupSeekCeiling(); ceiling && position > *ceiling) return *ceiling;
  return position;
}

// Does not hold self; the callers, seekRelative() and seekTo(), do so while they wait for it.
QCoro::Task<void> LivePlayerController::seekLive(Duration target) {
  auto player = m_controller;
  if (!player || player->isDisposed() || !player->value().isInitialized) co_return;
  target = std::max(target, Duration(0));
  const Duration duration = player->value().duration;
  // A duration of zero means that no length is known, and the target then has no upper limit.
  if (duration > Duration(0)) target = std::min(target, duration);
  co_await player->seekTo(target);
  notify();
}

void LivePlayerController::scheduleScrubCommit(Duration after) {
  // Each call takes a new token, so the waits started earlier find a different value and end
  // without a commit. Zero means that no commit is pending.
  const std::uint64_t token = ++m_scrubTimerSeq;
  m_scrubTimer = token;
  auto self = shared_from_this();
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine's frame. Captures would live in the lambda object, which is gone once this function
  // returns.
  const auto fire = [](std::shared_ptr<LivePlayerController> controller, std::uint64_t mine,
                       Duration wait) -> QCoro::Task<void> {
    co_await controller->m_runtime.wait(wait);
    if (controller->m_scrubTimer != mine) co_return;
    controller->m_scrubTimer = 0;
    if (!controller->m_catchupEntry || controller->m_isDisposed) co_return;
    co_await controller->commitCatchupScrub();
  };
  detach(fire(std::move(self), token, after));
}

QCoro::Task<void> LivePlayerController::seekRelative(Duration delta) {
  auto self = shared_from_this();
  if (!m_catchupEntry) {
    auto player = m_controller;
    if (!player || player->isDisposed() || !player->value().isInitialized) co_return;
    co_await seekLive(player->value().position + delta);
    co_return;
  }
  // Three presses of +30 s at 10:00 move the wanted position to 10:30, 11:00 and 11:30. Each press
  // restarts the debounce, so one commit follows, and that one rounds down to 11:00.
  m_scrubPosition = clampCatchupPosition(catchupDisplayPosition() + delta);
  notify();
  scheduleScrubCommit(kScrubDebounce);
}

QCoro::Task<void> LivePlayerController::seekTo(Duration position) {
  auto self = shared_from_this();
  if (!m_catchupEntry) {
    co_await seekLive(position);
    co_return;
  }
  // An absolute seek is committed at once, so a commit still waiting from earlier presses is
  // cancelled first.
  m_scrubTimer = 0;
  m_scrubPosition = clampCatchupPosition(position);
  notify();
  co_await commitCatchupScrub();
}

QCoro::Task<void> LivePlayerController::commitCatchupScrub() {
  auto self = shared_from_this();
  if (!m_catchupEntry) co_return;
  m_scrubTimer = 0;
  if (!m_scrubPosition) co_return;
  // One archive seek runs at a time. A later commit waits for it and then reads the wanted
  // position again, which may have been fulfilled or cleared by then.
  if (m_catchupSeekInFlight) {
    while (m_catchupSeekInFlight) co_await m_runtime.wait(PlayerStartWait::kPoll);
    if (!m_scrubPosition || !m_catchupEntry) co_return;
  }
  const Duration target = clampCatchupPosition(floorToMinute(*m_scrubPosition));
  m_scrubPosition = target;
  notify();
  const std::uint64_t id = ++m_catchupSeekSeq;
  m_catchupSeekInFlight = id;
  std::exception_ptr failure;
  try {
    co_await seekCatchupAbsolute(target);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!m_scrubPosition || *m_scrubPosition == target) {
    m_scrubPosition.reset();
    notify();
  } else if (std::chrono::abs(catchupActualPosition() - target) <= Duration(45000)) {
    m_scrubPosition.reset();
    notify();
  } else if (m_catchupEntry) {
    // The wanted position moved during the seek and playback is more than 45 s away from the
    // target, so another commit is scheduled for the new position.
    scheduleScrubCommit(kScrubRecommit);
  }
  // Cleared before the rethrow, because a commit polling above goes on only when this is empty.
  if (m_catchupSeekInFlight == id) m_catchupSeekInFlight.reset();
  if (failure) std::rethrow_exception(failure);
}

// Moves an archive programme to a position, rounded down to the minute because the start parameter
// has no seconds. A move of up to 20 s is first tried inside the open player; anything else, or a
// try that misses, opens a new archive address that begins at the target. A failed reopening
// becomes an error message and is not thrown.
QCoro::Task<void> LivePlayerController::seekCatchupAbsolute(Duration position) {
  auto self = shared_from_this();
  const std::optional<data::LiveStream> archive =
      m_catchupStream ? m_catchupStream : m_currentStream;
  if (!archive || !m_catchupEntry) co_return;
  const data::EpgEntry programme = *m_catchupEntry;
  const Duration length = catchupSeekCeiling().value_or(kNoLengthCeiling);
  const Duration target = floorToMinute(std::clamp(position, Duration(0), length));
  const Duration actual = catchupActualPosition();
  const Duration delta = target - actual;

  auto player = m_controller;
  const bool initialised = player && !player->isDisposed() && player->value().isInitialized;
  if (initialised && delta != Duration(0) && std::chrono::abs(delta) <= Duration(20000)) {
    // With an offset of 60 s and a player position of 65 s the programme stands at 125 s. A target
    // of 120 s gives a delta of -5 s, so the player is sent to 60 s on its own scale.
    const Duration p = player->value().position + delta;
    const Duration duration = player->value().duration;
    if (p >= Duration(0) && (duration <= Duration(0) || p <= duration + Duration(5000))) {
      co_await player->seekTo(p);
      notify();
      co_await m_runtime.wait(350ms);
      if (m_catchupEntry != programme) co_return;
      // Landing within 8 s of the target is good enough. Otherwise the code goes on and reopens
      // the archive at the wanted minute.
      if (std::chrono::abs(catchupActualPosition() - target) <= Duration(8000)) co_return;
    }
  }
  // Playback is within the first 20 s and the beginning is wanted; opening the address again would
  // gain too little, so nothing happens.
  if (target == Duration(0) && actual < kMinute && std::chrono::abs(delta) <= Duration(20000)) {
    co_return;
  }
  const std::optional<std::string> start = catchupStartParamAt(programme, target);
  if (!start) {
    if (m_controller && !m_controller->isDisposed() && m_controller->value().isInitialized) {
      co_await m_controller->seekTo(target);
      notify();
    }
    co_return;
  }
  const std::int64_t leftSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(length - target).count();
  // Rounds the rest up to whole minutes and adds two as a margin, within 1 to 480. A 90-minute
  // programme entered at 30:00 has 3600 s left, which gives 60 + 2 = 62 minutes.
  const std::int64_t minutes = std::clamp<std::int64_t>((leftSeconds + 59) / 60 + 2, 1, 480);
  // Set before the open, so that positions of the new player are counted from the target. Until
  // then the scrub position keeps the display there, whatever the old player still reports.
  m_catchupOffset = target;
  m_scrubPosition = target;
  notify();
  const std::uint64_t generation = ++m_loadGeneration;
  qCInfo(lcCatchup).noquote() << QStringLiteral("Catchup seek → start=%1 offset=%2m dur=%3m")
                                     .arg(q(*start))
                                     .arg(target / kMinute)
                                     .arg(minutes);
  std::exception_ptr failure;
  try {
    co_await resolveAndPlay(PlayRequest::catchup(
        q(m_playbackUrls.catchup(archive->streamId, *start, minutes)), generation, programme));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    qCWarning(lcCatchup).noquote()
        << QStringLiteral("Catchup seek restart failed: ") + redacted(errorText(failure));
    // If the user has left the programme meanwhile, the failure no longer concerns what is on
    // screen and stays in the log.
    if (m_catchupEntry == programme) {
      m_errorMessage = "Seek arhivă eșuat: " + data::UserFacingError::message(failure, "playback");
      notify();
    }
  }
}

// Gives year-month-day:hour-minute with two digits for all but the year, so 9:05 ends in 09-05.
// Seconds are dropped; catchupStartParamAt() splits the same layout.
std::string LivePlayerController::formatCatchupStart(const QDateTime& local) {
  return QStringLiteral("%1-%2-%3:%4-%5")
      .arg(local.date().year())
      .arg(local.date().month(), 2, 10, QLatin1Char('0'))
      .arg(local.date().day(), 2, 10, QLatin1Char('0'))
      .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
      .arg(local.time().minute(), 2, 10, QLatin1Char('0'))
      .toStdString();
}

std::optional<std::string> LivePlayerController::catchupStartParamAt(
    const data::EpgEntry& programme, Duration offset) {
  // Whole minutes, expressed in seconds: 754000 ms becomes 720, which moves a start of 20-30 to
  // 20-42.
  const std::int64_t offsetSeconds = (offset / kMinute) * 60;
  // The programme's own parameter is preferred, so the result keeps the clock time it carries. If
  // it is missing or does not parse, the start time converted to local time is used.
  if (const auto param = programme.catchupStartParam()) {
    const QStringList halves = q(*param).split(QLatin1Char(':'));
    if (halves.size() == 2) {
      const QStringList date = halves[0].split(QLatin1Char('-'));
      const QStringList time = halves[1].split(QLatin1Char('-'));
      bool ok[5] = {};
      if (date.size() == 3 && time.size() == 2) {
        const int y = date[0].toInt(&ok[0]);
        const int mo = date[1].toInt(&ok[1]);
        const int d = date[2].toInt(&ok[2]);
        const int h = time[0].toInt(&ok[3]);
        const int mi = time[1].toInt(&ok[4]);
        if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) {
          const QDateTime local(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
          // QDateTime carries over midnight: 23-55 plus ten minutes is 00-05 on the next day. An
          // impossible date or time is not valid and leads to the fallback below.
          if (local.isValid()) return formatCatchupStart(local.addSecs(offsetSeconds));
        }
      }
    }
  }
  const auto start = programme.startDateTime();
  if (!start) return std::nullopt;
  return formatCatchupStart(start->toLocalTime().addSecs(offsetSeconds));
}

// --- stop ---------------------------------------------------------------------------------------

QCoro::Task<void> LivePlayerController::stopImmediately() {
  auto self = shared_from_this();
  // Ends a load in progress at its next check, so it cannot bring playback back after the stop.
  ++m_loadGeneration;
  m_isLoading = false;
  m_isReady = false;
  m_watchdog.unbind();
  cancelResolve();
  co_await stopAndReleaseController();
  // The caller gets control back once the old streams have closed or the time limit has passed,
  // not merely when disposal was requested.
  co_await untilOldStreamsClosed();
  co_await gate().release(ActivePlayerKind::live);
  notify();
}

void LivePlayerController::dispose() {
  // Set before everything else, so that loops and queued loads resuming later see it and end. The
  // function itself does not wait; the release runs on without the controller.
  m_isDisposed = true;
  clearCatchupScrubState();
  ++m_loadGeneration;
  m_watchdog.unbind();
  auto player = std::exchange(m_controller, nullptr);
  detach(releaseDetached(std::move(player), &gate()));
}

}  // namespace tarvio::playback

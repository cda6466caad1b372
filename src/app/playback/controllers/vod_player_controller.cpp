/*
 * Plays one film or episode: picks a local file or a resolved network address, claims the playback
 * gate, opens a player, starts it at the resume point, then saves progress and binds a recovery
 * watchdog. The controller's methods are thin; free coroutines do the work on a shared State,
 * which can outlive the controller. Starts, restarts and stops take a new generation number, and a
 * start that wakes to find another number gives up its player and leaves. A failed start can
 * switch source through the title's failover callback and try again; a failed restart reports its
 * error at once.
 */
#include "playback/controllers/vod_player_controller.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include "catalogue/vod_repository.h"
#include "data/errors/user_facing_error.h"
#include "panel/backend/backend_device_telemetry.h"
#include "panel/playback_url_resolver.h"
#include "panel/user_agent_service.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/player_start_wait.h"
#include "playback/controllers/vod_playback_handoff.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_audio.h"
#include "playback/playback_connection_registry.h"
#include "playback/player_errors.h"
#include "playback/player_first_frame.h"
#include "playback/player_sheet_context.h"
#include "playback/stream_watchdog_binding.h"
#include "support/errors/timeout_error.h"
#include "support/log/redact.h"

namespace tarvio::playback {

namespace {

Q_LOGGING_CATEGORY(lcVod, "VOD")

using std::chrono::milliseconds;

// The text says 30s outright while the limit itself comes from services.startTimeout, so a change
// to one needs a change to the other.
constexpr const char* kStartTimeoutMessage =
    "VOD: Playerul nu a pornit în 30s. Verificați conexiunea sau URL-ul.";
constexpr const char* kPlayerErrorPrefix = "Playerul: ";
constexpr const char* kUnknownPlayerError = "Eroare necunoscută a playerului";

// A start or restart that a stop or a newer start replaced.
class SupersededError : public std::runtime_error {
 public:
  SupersededError() : std::runtime_error("superseded") {}
};

std::string upper(std::string text) {
  // The cast matters: std::toupper is undefined for negative values, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// Held by shared_ptr both in the controller and in the coroutines it starts, so a stop begun by
// the destructor can still save and release after the controller is gone. The coroutines change it
// without a lock and rely on checking the generation again after they resume.
struct VodPlayerController::State {
  Title title;
  Services services;
  GlobalPlaybackGate& gate;
  std::string userAgent;
  QPointer<VodPlayerController> owner;
  bool disposed = false;

  std::shared_ptr<AppVideoController> player;
  std::shared_ptr<AppVideoController> starting;  // opened by the running start, not yet held
  bool loading = true;
  std::optional<std::string> error;
  std::optional<data::PlaybackAttemptDiagnostics> diagnostics;
  std::optional<QString> playAddress;
  bool playIsLocal = false;  // how the last start opened playAddress
  bool stopped = false;      // a stop came after the last start began
  std::optional<milliseconds> pendingSeek;
  // Whole seconds, moved only after a successful save. It begins at 0, so a position within the
  // first second is not written until another position has been saved.
  std::int64_t lastSaved = 0;
  std::optional<std::int64_t> saving;  // the position a save is writing now
  data::TvExperienceSettings settings;
  double speed = 1.0;

  // Example: a start takes 1 and waits for its address, a stop makes it 2, and the start wakes,
  // sees 2 instead of 1 and returns without opening a player.
  std::uint64_t generation = 0;       // of starts, restarts and stops
  // Kept apart from generation so that a restart, which raises that one, leaves the running saver
  // loop going.
  std::uint64_t saverGeneration = 0;  // of progress savers
  StreamWatchdogBinding watchdog;

  // Members are initialised in declaration order, whatever the order here: speed reads title and
  // watchdog reads services, so both must stay declared after them.
  State(Title t, Services s, GlobalPlaybackGate& g, std::string ua)
      : title(std::move(t)),
        services(std::move(s)),
        gate(g),
        userAgent(std::move(ua)),
        speed(title.playbackSpeed),
        watchdog(RecoveryTimings{}, *services.runtime.clock,
                 *services.runtime.services.watchdogTelemetry) {}

  std::vector<std::string> secrets() const {
    return {title.urls.username(), title.urls.password()};
  }
  QString redacted(const std::string& text) const {
    return QString::fromStdString(support::log::redact(text, secrets()));
  }
  void notify() {
    if (owner && !disposed) emit owner->changed();
  }
  // For code inside a try, where the throw leads to the clean-up after the catch. Elsewhere the
  // coroutines compare generation themselves and return.
  void check(std::uint64_t expected) const {
    if (generation != expected) throw SupersededError();
  }
};

namespace {

using State = VodPlayerController::State;

QCoro::Task<void> disposeQuietly(std::shared_ptr<AppVideoController> player) {
  co_await PlaybackConnectionRegistry::releaseOne(std::move(player));
}

// _disposeController: unbinds the watchdog and disposes the held player.
QCoro::Task<void> disposeHeld(std::shared_ptr<State> s) {
  // Comes before the disposal, so the watchdog is not still bound to a player that is being shut
  // down.
  s->watchdog.unbind();
  // Emptied before the await: whatever runs meanwhile finds no held player, and an overlapping
  // call cannot take the same one a second time.
  auto player = std::exchange(s->player, nullptr);
  co_await disposeQuietly(std::move(player));
}

QCoro::Task<std::shared_ptr<AppVideoController>> openPlayer(std::shared_ptr<State> s, bool local,
                                                            QString address) {
  if (local) co_return co_await s->services.runtime.players.filePath(address);
  HttpHeaders headers{{QStringLiteral("User-Agent"), QString::fromStdString(s->userAgent)}};
  NetworkUrlOptions options;
  options.desktopLivePlayback = false;
  // A case-sensitive search of the whole address, so list.m3u8?x=1 counts as HLS too.
  const bool hls = address.contains(QStringLiteral(".m3u8"));
  co_return co_await s->services.runtime.players.networkUrl(hls, std::move(headers), address,
                                                            options);
}

// Initialises, waits for the media within the start limit, then volume, resume seek, play and
// speed. libmpv refuses a seek before the media is open, so the seek follows the wait.
QCoro::Task<void> startPlayer(std::shared_ptr<State> s, std::shared_ptr<AppVideoController> player,
                              std::uint64_t generation, milliseconds resumeAt) {
  co_await player->initialize();
  s->check(generation);
  const std::string timeoutMessage = kStartTimeoutMessage;
  const auto outcome = co_await PlayerStartWait::untilOpened(
      s->services.runtime, player, s->services.startTimeout, timeoutMessage);
  s->check(generation);
  const auto value = player->value();
  if (outcome != MediaOpenOutcome::opened || value.hasError) {
    const auto text = value.errorDescription.value_or(QString::fromUtf8(kUnknownPlayerError));
    throw std::runtime_error(kPlayerErrorPrefix + text.toStdString());
  }
  co_await player->setVolume(1.0);
  s->check(generation);
  if (resumeAt > milliseconds::zero()) {
    co_await player->seekTo(resumeAt);
    s->check(generation);
  }
  co_await player->play();
  s->check(generation);
  if (s->speed != 1.0) {
    co_await player->setPlaybackSpeed(s->speed);
    s->check(generation);
  }
  auto delay = s->services.runtime.delay;
  runDetached(ensurePlaybackAudio(player, 3, false, delay));
  runDetached(ensurePlaybackAudioDeferred(player, delay));
}

// Called by the saver loop and by stop(), so two calls can overlap; the saving field keeps the
// second from writing the same position. With the player at 125400 ms of 5400000 ms and no known
// duration in the title, it writes 125 of 5400, and a later call still inside second 125 returns
// early.
QCoro::Task<void> saveProgress(std::shared_ptr<State> s) {
  const auto player = s->player;
  if (!player || player->isDisposed()) co_return;
  const auto value = player->value();
  if (!value.isInitialized) co_return;
  const std::int64_t position = value.position.count() / 1000;
  if (position == s->lastSaved || s->saving == position) co_return;
  const std::int64_t playerDuration = value.duration.count() / 1000;
  // Not known yet: the next tick tries this position again.
  if (playerDuration <= 0) co_return;
  const std::int64_t duration = s->title.knownDurationSecs.value_or(playerDuration);
  s->saving = position;
  std::exception_ptr failure;
  try {
    if (s->title.progress) {
      auto save = s->title.progress;
      co_await save(position, duration);
    } else if (s->services.repository) {
      co_await s->services.repository->saveWatchProgress(s->title.stream, position, duration);
    } else {
      throw std::logic_error("no progress store");
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Cleared only if it is still this call's own: a save of another position may have replaced it
  // during the await.
  if (s->saving == position) s->saving.reset();
  if (failure) {
    qCWarning(lcVod).noquote() << "[VOD] progress save failed stream=" +
                                      QString::number(s->title.stream.streamId) + " at " +
                                      QString::number(position) +
                                      "s: " + s->redacted(controllerErrorText(failure));
    // lastSaved stays as it was, so the next tick tries again, even at the same position.
    co_return;
  }
  s->lastSaved = position;
}

// The number is checked before and after the wait, so a saver replaced or stopped while it slept
// starts no further save. saveProgress reads s->player afresh on each tick, so the loop carries on
// with the new player after a watchdog restart.
QCoro::Task<void> runSaver(std::shared_ptr<State> s, std::uint64_t saver) {
  while (s->saverGeneration == saver) {
    co_await s->services.runtime.wait(s->services.progressInterval);
    if (s->saverGeneration != saver) co_return;
    co_await saveProgress(s);
  }
}

void startSaver(const std::shared_ptr<State>& s) {
  // Raising the number ends an earlier loop at its next check, so two savers do not go on side by
  // side.
  const auto saver = ++s->saverGeneration;
  runDetached(runSaver(s, saver));
}

QCoro::Task<void> recordFirstFrame(std::shared_ptr<State> s,
                                   std::shared_ptr<AppVideoController> player) {
  try {
    const auto ms = co_await PlayerFirstFrame::waitVideo(player);
    if (!player->value().hasPicture()) co_return;
    auto& telemetry = *s->services.runtime.services.deviceTelemetry;
    if (s->title.stream.streamType == VodPlayerController::kSeriesEpisodeType) {
      telemetry.recordSeriesStartup(ms);
    } else {
      telemetry.recordVodStartup(ms);
    }
  } catch (...) {
    // Telemetry never changes playback.
  }
}

// Declared early because bindWatchdog and restart need each other: the watchdog's callback runs a
// restart, and a successful restart binds the watchdog to the new player.
QCoro::Task<void> restart(std::shared_ptr<State> s);

void bindWatchdog(const std::shared_ptr<State>& s) {
  // Weak, because State owns the watchdog, which is given this callback; a shared_ptr here could
  // form a cycle that keeps State alive. The lock() below holds State for the length of the
  // restart.
  std::weak_ptr<State> weak = s;
  StreamRecoveryCallbacks callbacks{[weak]() -> QCoro::Task<void> {
    if (auto state = weak.lock()) co_await restart(state);
  }};
  // Built from the settings at bind time, so settings changed later take effect at the next
  // successful start or restart.
  const StreamRecoverySettings settings{s->settings.autoStreamRecovery, s->settings.recoveryTimeout,
                                        s->settings.recoveryMode};
  s->watchdog.bind(std::move(callbacks), s->player, false, settings);
}

// _initializeOnce. Returns quietly when superseded; throws the try's error otherwise.
QCoro::Task<void> initializeOnce(std::shared_ptr<State> s, std::uint64_t generation) {
  const auto& stream = s->title.stream;
  const std::string extension = stream.containerExtension;
  const std::string id = std::to_string(stream.streamId);
  const std::string entry = stream.streamType == VodPlayerController::kSeriesEpisodeType
                                ? s->title.urls.seriesEpisode(stream.streamId, extension)
                                : s->title.urls.vod(stream.streamId, extension);
  const QString path = s->title.localFilePath.value_or(QString()).trimmed();
  // A path that is blank or no longer names a file falls back to the network address, so a deleted
  // file does not by itself fail the start.
  const bool local = !path.isEmpty() && QFileInfo(path).isFile();
  const std::string formatLabel = upper(extension);
  const std::string resolverUa =
      s->services.resolver ? s->services.resolver->userAgentService().resolve() : s->userAgent;
  QString address;
  if (local) {
    qCInfo(lcVod).noquote() << "[VOD] offline local file stream=" + QString::fromStdString(id) +
                                   ": " + s->redacted(path.toStdString());
    address = path;
  } else {
    qCInfo(lcVod).noquote() << "[VOD] entry URL stream=" + QString::fromStdString(id) +
                                   " ext=" + QString::fromStdString(extension) +
                                   " type=" + QString::fromStdString(stream.streamType) + ": " +
                                   s->redacted(entry);
    if (!s->services.resolver) throw std::logic_error("no address resolver");
    const auto resolved = co_await s->services.resolver->resolveDetailed(entry);
    if (s->generation != generation) co_return;
    address = QString::fromStdString(resolved.finalUrl);
    qCInfo(lcVod).noquote() << "[VOD] resolved play URL (" +
                                   QString::number(resolved.redirectCount()) + " hops, " +
                                   QString::number(resolved.elapsedMs) +
                                   "ms): " + s->redacted(resolved.finalUrl);
    std::vector<std::string> chain;
    for (const auto& hop : resolved.hops) chain.push_back(hop.url);
    // Built anew on each network try, because a failover may have changed the address. A local
    // file keeps the diagnostics already there.
    s->diagnostics = data::PlaybackAttemptDiagnostics::start(formatLabel, entry, "vod", resolverUa,
                                                             s->userAgent, s->secrets())
                         .withResolution(resolved.finalUrl, chain, s->secrets());
  }
  qCInfo(lcVod).noquote() << "[VOD] " + QString::fromUtf8(kDecoderLabel) +
                                 " UA=" + QString::fromStdString(s->userAgent);
  // Taken after the address is resolved, so the total covers claim, open and start. If claim and
  // open take 300 ms and the start 900 ms, the log says total=1200ms init=900ms.
  const auto totalStart = s->services.runtime.nowMs();
  if (local && !s->diagnostics) {
    s->diagnostics = data::PlaybackAttemptDiagnostics::start(
        formatLabel, "file://" + path.toStdString(), "vod_offline", resolverUa, s->userAgent,
        s->secrets());
  }
  s->playAddress = address;
  s->playIsLocal = local;

  const std::optional<QString> gateLabel = QString::fromStdString(formatLabel);
  const std::optional<QString> gateAddress = local ? QStringLiteral("file://") + path : address;
  const std::optional<QString> gateUa = QString::fromStdString(s->userAgent);
  const std::optional<QString> decoder = QString::fromUtf8(kDecoderLabel);
  co_await s->gate.claim(ActivePlayerKind::vod, gateLabel, gateAddress, gateUa, decoder);
  // The stopped flag tells a stop from a newer start: a newer start makes its own claim for the
  // same kind, and a release here could take that away.
  if (s->generation != generation) {
    // A stop ran while the claim was on its way: give back what the stop had freed.
    if (s->stopped) co_await s->gate.release(ActivePlayerKind::vod);
    co_return;
  }
  auto player = co_await openPlayer(s, local, address);
  // The player is not in State yet, so stop() could not see it and this coroutine must dispose it
  // itself.
  if (s->generation != generation) {
    co_await disposeQuietly(std::move(player));
    co_return;
  }
  // Lets stop() dispose the player during the wait: PlayerStartWait then finds it disposed and
  // throws, instead of polling on until the time-out.
  s->starting = player;
  const auto initStart = s->services.runtime.nowMs();
  std::exception_ptr failure;
  try {
    co_await startPlayer(
        s, player, generation,
        std::chrono::seconds(std::max<std::int64_t>(s->title.startPositionSecs, 0)));
  } catch (...) {
    // Kept for later, because C++ does not allow co_await inside a catch block and the clean-up
    // below has to await.
    failure = std::current_exception();
  }
  if (s->starting == player) s->starting.reset();
  // Comes before the failure is looked at, so an error brought about by a stop or a newer start is
  // not reported as a playback error.
  if (s->generation != generation) {
    co_await disposeQuietly(std::move(player));
    co_return;
  }
  if (failure) {
    std::exception_ptr passed = failure;
    try {
      std::rethrow_exception(failure);
    } catch (const MpvError& e) {
      // _formatPlatformException: the engine's refusal, with its code.
      const auto text = AppVideoController::formatPlatformException(
                            QString::number(e.code()), QString::fromUtf8(e.what()), std::nullopt)
                            .toStdString();
      if (s->diagnostics) s->diagnostics = s->diagnostics->copyWith(text, text);
      passed = std::make_exception_ptr(std::runtime_error(text));
    } catch (const support::TimeoutError& e) {
      if (s->diagnostics) s->diagnostics = s->diagnostics->copyWith(std::nullopt, e.what());
    } catch (const std::exception& e) {
      if (s->diagnostics) s->diagnostics = s->diagnostics->copyWith(e.what(), e.what());
    } catch (...) {
      if (s->diagnostics) s->diagnostics = s->diagnostics->copyWith(kUnknownPlayerError);
    }
    s->gate.updateState(
        {.playerState = QStringLiteral("error"),
         .error = QString::fromStdString(data::UserFacingError::message(passed, "playback"))});
    co_await disposeQuietly(std::move(player));
    // Checked again after the await: a start that began meanwhile may now hold the VOD claim.
    if (s->generation == generation) co_await s->gate.release(ActivePlayerKind::vod);
    std::rethrow_exception(passed);
  }
  const auto now = s->services.runtime.nowMs();
  const auto totalMs = now - totalStart;
  const auto initMs = now - initStart;
  s->player = player;
  s->playAddress = address;
  s->loading = false;
  if (s->diagnostics) s->diagnostics = s->diagnostics->copyWith({}, {}, true, initMs);
  s->gate.updateState(
      {.playerState = QStringLiteral("playing"), .bufferState = QStringLiteral("ready")});
  startSaver(s);
  bindWatchdog(s);
  s->notify();
  runDetached(recordFirstFrame(s, player));
  qCInfo(lcVod).noquote() << "[VOD] playback OK total=" + QString::number(totalMs) +
                                 "ms init=" + QString::number(initMs) +
                                 "ms resume=" + QString::number(s->title.startPositionSecs) +
                                 "s entry=" + s->redacted(entry);
}

// Runs up to kMaxTries tries under one generation. A playback error is not thrown to the caller;
// the last one ends up in s->error as text for the user. With a limit of 2, a failure at attempt 0
// may ask for a failover, and one at attempt 1 ends the loop.
QCoro::Task<void> initializeAll(std::shared_ptr<State> s) {
  const auto generation = ++s->generation;
  s->stopped = false;
  s->loading = true;
  s->error.reset();
  s->notify();
  std::exception_ptr last;
  for (int attempt = 0; attempt < VodPlayerController::kMaxTries; ++attempt) {
    std::exception_ptr failure;
    try {
      co_await initializeOnce(s, generation);
    } catch (...) {
      failure = std::current_exception();
    }
    // Tested first, because initializeOnce also returns without an error when superseded, and
    // loading and error then belong to whatever replaced this run.
    if (s->generation != generation) co_return;
    if (!failure) co_return;
    last = failure;
    qCWarning(lcVod).noquote() << "[VOD] playback failed (try " + QString::number(attempt) +
                                      "): " + s->redacted(controllerErrorText(failure));
    if (attempt >= VodPlayerController::kMaxTries - 1 || !s->title.failover) break;
    bool switched = false;
    try {
      auto failover = s->title.failover;
      const QString reason = QString::fromUtf8(VodPlayerController::kFailoverReason);
      switched = co_await failover(reason);
    } catch (...) {
      // A failover that throws counts as one that did not switch: it is logged, and the user is
      // shown the playback error, not this one.
      qCWarning(lcVod).noquote() << "[VOD] failover failed: " +
                                        s->redacted(controllerErrorText(std::current_exception()));
    }
    if (s->generation != generation) co_return;
    if (!switched) break;
    auto releaseAll = s->services.releaseAll;
    co_await releaseAll();
    if (s->generation != generation) co_return;
  }
  s->error = data::UserFacingError::message(last, "playback");
  s->loading = false;
  s->notify();
}

// Opens the last play address again on a new player, without resolving it a second time. It makes
// one try and asks for no failover. A failure goes to s->error and is not thrown, which suits the
// watchdog's callback as well as playerRestart().
QCoro::Task<void> restart(std::shared_ptr<State> s) {
  if (!s->playAddress) {
    co_await initializeAll(s);
    co_return;
  }
  const auto generation = ++s->generation;
  s->stopped = false;
  // Back to where playback had got, else to the resume point it began at.
  milliseconds resumeAt =
      std::chrono::seconds(std::max<std::int64_t>(s->title.startPositionSecs, 0));
  // Read before disposeHeld, which drops the player. With a start position of 600 s and playback
  // at 1250000 ms it resumes at 1250 s; at position 0 it goes back to 600 s.
  if (s->player && !s->player->isDisposed() && s->player->value().position > milliseconds::zero()) {
    resumeAt = s->player->value().position;
  }
  co_await disposeHeld(s);
  if (s->generation != generation) co_return;
  s->loading = true;
  s->notify();
  const QString address = *s->playAddress;
  const bool local = s->playIsLocal;
  std::shared_ptr<AppVideoController> player;
  std::exception_ptr failure;
  try {
    const std::optional<QString> gateLabel =
        QString::fromStdString(upper(s->title.stream.containerExtension));
    const std::optional<QString> gateAddress =
        local ? QStringLiteral("file://") + address : address;
    const std::optional<QString> gateUa = QString::fromStdString(s->userAgent);
    const std::optional<QString> decoder = QString::fromUtf8(kDecoderLabel);
    co_await s->gate.claim(ActivePlayerKind::vod, gateLabel, gateAddress, gateUa, decoder);
    s->check(generation);
    player = co_await openPlayer(s, local, address);
    s->check(generation);
    s->starting = player;
    co_await startPlayer(s, player, generation, resumeAt);
  } catch (...) {
    failure = std::current_exception();
  }
  if (player && s->starting == player) s->starting.reset();
  if (s->generation != generation) {
    co_await disposeQuietly(std::move(player));
    co_return;
  }
  if (failure) {
    co_await disposeQuietly(std::move(player));
    if (s->generation == generation) co_await s->gate.release(ActivePlayerKind::vod);
    qCWarning(lcVod).noquote() << "[VOD] restart failed: " +
                                      s->redacted(controllerErrorText(failure));
    s->error = data::UserFacingError::message(failure, "playback");
    s->loading = false;
    s->notify();
    co_return;
  }
  s->player = player;
  s->loading = false;
  bindWatchdog(s);
  s->gate.updateState(
      {.playerState = QStringLiteral("playing"), .bufferState = QStringLiteral("ready")});
  s->notify();
}

// Ends whatever is running, in an order that matters. The numbers go up first, so starts and the
// saver give up at their next check. The watchdog is unbound so that it cannot begin a recovery.
// Progress is saved while the held player still has a position, then both players are disposed,
// and the gate is released after them.
QCoro::Task<void> stop(std::shared_ptr<State> s) {
  ++s->generation;
  s->stopped = true;
  ++s->saverGeneration;
  s->watchdog.unbind();
  co_await saveProgress(s);
  // A start still waiting for its media ends with its player.
  auto starting = std::exchange(s->starting, nullptr);
  co_await disposeQuietly(std::move(starting));
  co_await disposeHeld(s);
  co_await s->gate.release(ActivePlayerKind::vod);
  s->loading = false;
  s->notify();
}

// Called once, from the constructor, so the player's user agent stays the same for the
// controller's life. A service given directly wins over the resolver's, and the built-in agent
// comes last.
std::string chooseUserAgent(const VodPlayerController::Services& services) {
  if (services.userAgentService) return services.userAgentService->resolve();
  if (services.resolver) return services.resolver->userAgentService().resolve();
  return panel::UserAgentService::tarvioPlayerUserAgent();
}

}  // namespace

VodPlayerController::VodPlayerController(Title title, Services services, QObject* parent)
    : QObject(parent) {
  if (!services.releaseAll) services.releaseAll = &PlaybackConnectionRegistry::releaseAll;
  auto& gate = services.gate ? *services.gate : GlobalPlaybackGate::instance();
  // Must come before the next line, which moves services into State.
  auto ua = chooseUserAgent(services);
  m = std::make_shared<State>(std::move(title), std::move(services), gate, std::move(ua));
  m->owner = this;
}

VodPlayerController::~VodPlayerController() { dispose(); }

QCoro::Task<void> VodPlayerController::initialize() {
  // The local copy keeps State alive: after a co_await the controller may be gone, and m with it.
  auto s = m;
  co_await initializeAll(s);
}

QCoro::Task<void> VodPlayerController::playerRestart() {
  auto s = m;
  co_await restart(s);
}

QCoro::Task<void> VodPlayerController::stopImmediately() {
  auto s = m;
  co_await stop(s);
}

void VodPlayerController::dispose() {
  // The destructor calls this too, so a second call after an explicit dispose() must do nothing.
  if (m->disposed) return;
  auto s = m;
  s->disposed = true;
  runDetached(stop(s));  // it holds the state, not the controller
}

QCoro::Task<void> VodPlayerController::seekTo(milliseconds target) {
  auto s = m;
  auto player = s->player;
  if (!player) co_return;
  target = std::max(target, milliseconds::zero());
  s->pendingSeek = target;
  s->notify();
  std::exception_ptr failure;
  try {
    co_await player->seekTo(target);
  } catch (...) {
    failure = std::current_exception();
  }
  // Clears only this seek's own target. With a seek to 60 s still running and a new one to 90 s,
  // the end of the first leaves 90 s in place.
  if (s->pendingSeek == target) s->pendingSeek.reset();
  s->notify();
  // Rethrown only after the target is cleared, so a failed seek does not leave position() stuck on
  // it.
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> VodPlayerController::togglePlayPause() {
  auto s = m;
  auto player = s->player;
  if (!player) co_return;
  if (player->value().isPlaying) {
    co_await player->pause();
  } else {
    co_await player->play();
  }
  s->notify();
}

QCoro::Task<void> VodPlayerController::setPlaybackSpeed(double speed) {
  auto s = m;
  // Kept even with no player, so startPlayer can apply it to the next one.
  s->speed = speed;
  auto player = s->player;
  if (player && !player->isDisposed() && player->value().isInitialized) {
    co_await player->setPlaybackSpeed(speed);
  }
  s->notify();
}

QCoro::Task<void> VodPlayerController::refreshVideoSurface() {
  if (m->player && !m->player->isDisposed()) m->notify();
  co_return;
}

void VodPlayerController::showAudioTracksInfo(PlayerSheetContext& context) {
  context.showAudioTracksSheet();
}

void VodPlayerController::showSubtitleTracksInfo(PlayerSheetContext& context) {
  context.showSubtitleTracks(m->player);
}

QCoro::Task<void> VodPlayerController::discardHandoff(VodPlaybackHandoff) { co_return; }

std::shared_ptr<AppVideoController> VodPlayerController::player() const { return m->player; }
bool VodPlayerController::loading() const { return m->loading; }
const std::optional<std::string>& VodPlayerController::error() const { return m->error; }
const std::optional<data::PlaybackAttemptDiagnostics>& VodPlayerController::diagnostics() const {
  return m->diagnostics;
}
const std::optional<QString>& VodPlayerController::playAddress() const { return m->playAddress; }
std::optional<milliseconds> VodPlayerController::pendingSeekTarget() const {
  return m->pendingSeek;
}
std::int64_t VodPlayerController::lastSavedPositionSecs() const { return m->lastSaved; }

milliseconds VodPlayerController::position() const {
  if (m->pendingSeek) return *m->pendingSeek;
  if (m->player) return m->player->value().position;
  return milliseconds::zero();
}

milliseconds VodPlayerController::duration() const {
  return m->player ? m->player->value().duration : milliseconds::zero();
}

double VodPlayerController::progressFraction() const {
  if (!m->player || !m->player->value().isInitialized) return 0;
  const auto total = duration().count();
  if (total <= 0) return 0;
  // 30000 ms of 120000 ms gives 0.25. The clamp is needed because position() may be a pending seek
  // target past the end: 130000 of 120000 gives 1.0.
  return std::clamp(static_cast<double>(position().count()) / static_cast<double>(total), 0.0, 1.0);
}

double VodPlayerController::playbackSpeed() const { return m->speed; }
const std::string& VodPlayerController::userAgent() const { return m->userAgent; }
const data::PlaybackUrls& VodPlayerController::urls() const { return m->title.urls; }
// Read by the next initializeOnce, so a failover callback that sets new urls changes the following
// try. A restart that has a playAddress goes on using that.
void VodPlayerController::setUrls(data::PlaybackUrls urls) { m->title.urls = std::move(urls); }
const data::TvExperienceSettings& VodPlayerController::playbackSettings() const {
  return m->settings;
}
void VodPlayerController::setPlaybackSettings(data::TvExperienceSettings settings) {
  m->settings = std::move(settings);
}

}  // namespace tarvio::playback

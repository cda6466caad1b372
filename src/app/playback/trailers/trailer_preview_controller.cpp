/*
 * Runs one trailer preview from request to end: resolve the address, claim the playback gate, open
 * a player, attach it and watch its position until the end. Each start or cancel raises
 * m_generation, and a start suspended in an await compares its own number afterwards and cleans up
 * if it was overtaken. A player sits in m_pending while it opens and in m_attached once it plays,
 * so that either can be retired from outside. Call dispose() or cancelPreview() before dropping
 * the last reference, since the destructor does not release the gate.
 */
#include "playback/trailers/trailer_preview_controller.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <QLoggingCategory>

#include "catalogue/tmdb_trailer_panel_client.h"
#include "data/local/database_helper.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/player_start_wait.h"
#include "playback/playback_audio.h"
#include "playback/playback_connection_registry.h"
#include "playback/trailers/youtube_addresses.h"
#include "support/coro/with_timeout.h"
#include "support/log/redact.h"
#include "support/text/text_functions.h"

namespace tarvio::playback {

namespace {

Q_LOGGING_CATEGORY(lcTrailerPreview, "tarvio.playback.TrailerPreview")

constexpr int kReopenPolls = 100;  // 1 s

QString q(std::string_view text) { return QString::fromStdString(std::string(text)); }

// Used for both the main player and the companion, so the picture and the separate sound are
// requested with the same identity.
HttpHeaders trailerHeaders() {
  return {{QStringLiteral("User-Agent"), q(YoutubeAddresses::kBrowserUserAgent)},
          {QStringLiteral("Referer"), q(YoutubeAddresses::kSiteRoot)},
          {QStringLiteral("Origin"), q(YoutubeAddresses::kSiteOrigin)}};
}

// The resolver a controller made for itself, with the key cache and client it borrows.
struct OwnedResolver {
  data::TmdbTrailerKeyCacheDao keyCache{data::DatabaseHelper::instance()};
  catalogue::TmdbTrailerPanelClient keyClient{};
  // Declared last because it is built over the two members above; destruction runs in reverse, so
  // they outlive it.
  PlayableTrailerResolver resolver{keyCache, keyClient,
                                   PlayableTrailerResolverOptions::fromSettings()};
};

std::shared_ptr<PlayableTrailerResolver> ownResolver() {
  auto owned = std::make_shared<OwnedResolver>();
  // The pointer leads to the resolver but shares ownership of the whole OwnedResolver, which keeps
  // the cache and client alive as long as anyone holds the resolver.
  return std::shared_ptr<PlayableTrailerResolver>(owned, &owned->resolver);
}

}  // namespace

// The constructor is private, which rules out make_shared. The shared_ptr made here is what lets
// the coroutines call shared_from_this().
std::shared_ptr<TrailerPreviewController> TrailerPreviewController::create(
    std::shared_ptr<PlayableTrailerResolver> resolver, TrailerPreviewOptions options) {
  return std::shared_ptr<TrailerPreviewController>(
      new TrailerPreviewController(std::move(resolver), std::move(options)));
}

TrailerPreviewController::TrailerPreviewController(
    std::shared_ptr<PlayableTrailerResolver> resolver, TrailerPreviewOptions options)
    : m_resolver(resolver ? std::move(resolver) : ownResolver()),
      m_options(std::move(options)),
      m_ownsResolver(!resolver) {
  if (!m_options.companions) {
    m_options.companions = [](std::vector<std::string> fields) {
      return std::make_shared<CompanionAudioPlayer>(std::move(fields));
    };
  }
}

// Only steps without an await are possible here: shared_from_this() no longer works, so stop()
// cannot run.
TrailerPreviewController::~TrailerPreviewController() {
  detachListener();
  stopCompanionAudio();
}

// The channel preview and the movie prefetch are left out on purpose: runStart takes the gate over
// from those two.
bool TrailerPreviewController::playbackHoldsGate() const {
  const ActivePlayerKind kind = gate().activeKind();
  return kind == ActivePlayerKind::live || kind == ActivePlayerKind::vod ||
         kind == ActivePlayerKind::radio;
}

QCoro::Task<void> TrailerPreviewController::playNow(PlayableTrailerRequest request,
                                                    std::optional<std::string> audioUrl,
                                                    std::string videoUrl) {
  auto self = shared_from_this();
  // Raised before the first await, so an earlier start that is still suspended already counts as
  // overtaken when it wakes.
  const std::uint64_t generation = ++m_generation;
  co_await handoffFromPreviousTrailer();
  co_await runStart(std::move(request), generation, std::move(audioUrl), std::move(videoUrl));
}

QCoro::Task<void> TrailerPreviewController::cancelPreview() {
  auto self = shared_from_this();
  // The new number comes first: a start woken by the loss of its pending player must find itself
  // overtaken and not report a failure.
  ++m_generation;
  ++m_audioGeneration;
  co_await abortInFlight();
  co_await stop();
}

void TrailerPreviewController::dispose() {
  if (m_disposed) return;
  ++m_generation;
  // stop() holds its own reference to the controller, so the player is retired and the gate
  // released even if the caller lets go right after this.
  runDetached(stop());
  m_disposed = true;
  if (m_ownsResolver) m_resolver->dispose();
}

// Relies on playNow to hold a reference to the controller throughout. After an await the state may
// belong to a newer start, so moved() is tested before the shared flags are written.
QCoro::Task<void> TrailerPreviewController::runStart(PlayableTrailerRequest request,
                                                     std::uint64_t generation,
                                                     std::optional<std::string> audioUrl,
                                                     std::string videoUrl) {
  const auto moved = [&] { return generation != m_generation || m_disposed; };
  co_await abortInFlight();
  // Real playback wins without a trace: no flag changes and no listener is told.
  if (playbackHoldsGate()) co_return;
  if (gate().activeKind() == ActivePlayerKind::livePreview) {
    co_await gate().release(ActivePlayerKind::livePreview);
  }
  // Reached with the channel preview only if the release above did not free the gate; a prefetch
  // comes here directly.
  if (gate().activeKind() == ActivePlayerKind::livePreview ||
      gate().activeKind() == ActivePlayerKind::vodPrefetch) {
    co_await gate().stopAll(ActivePlayerKind::trailerPreview);
  }
  if (moved()) co_return;
  m_request = request;
  m_loading = true;
  m_playing = m_failed = m_ended = false;
  notifyListeners();

  std::string video = support::text::trimmed(videoUrl);
  std::optional<std::string> audio;
  if (audioUrl) audio = support::text::trimmed(*audioUrl);
  // A blank audio address must count as none, because the mere presence of audio mutes the player
  // and starts the companion below.
  if (audio && audio->empty()) audio.reset();
  // A given video address skips the resolver. When the resolver is used, an audio address from the
  // caller still goes before the one it found.
  if (video.empty()) {
    std::optional<PlayableTrailerStream> stream;
    try {
      auto resolving = m_resolver->resolve(request);
      stream = co_await support::withTimeout(std::move(resolving), m_options.resolveTimeout,
                                             "trailer resolve time-out");
    } catch (const std::exception& e) {
      qCInfo(lcTrailerPreview).noquote() << "Trailer resolve failed key=" + q(request.cacheKey) +
                                                ": " + q(support::log::redact(e.what()));
    }
    if (moved()) co_return;
    if (stream) {
      video = stream->videoUrl;
      if (!audio) audio = stream->audioUrl;
    }
  }
  if (moved()) co_return;
  if (video.empty()) {
    // Finding no stream resets the client at once and is not counted in m_failures, which counts
    // failed openings.
    m_resolver->resetYoutubeClient();
    m_loading = false;
    m_failed = true;
    notifyListeners();
    co_return;
  }
  // Real playback may have started during the resolve: the preview never claims over it.
  if (playbackHoldsGate()) {
    m_loading = false;
    notifyListeners();
    co_return;
  }
  const QString address = q(video);
  co_await gate().claim(ActivePlayerKind::trailerPreview, QStringLiteral("trailer preview"),
                        address, q(YoutubeAddresses::kBrowserUserAgent));
  // The claim suspends, so a newer start or real playback may have come in meanwhile; both are
  // tested again before a player is made.
  if (moved() || playbackHoldsGate()) {
    co_await gate().release(ActivePlayerKind::trailerPreview);
    co_return;
  }

  std::shared_ptr<AppVideoController> player;
  // The exception is kept and handled after the try block, because co_await is not allowed inside
  // a catch handler.
  std::exception_ptr failure;
  try {
    NetworkUrlOptions options;
    options.applyNativePipeline = false;
    options.mixWithOthers = true;
    const bool isHls = video.find(".m3u8") != std::string::npos;
    player = co_await m_options.runtime.players.networkUrl(isHls, trailerHeaders(), address,
                                                           std::move(options));
    // From here on abortInFlight() can reach and retire this player while the opening is still
    // suspended.
    m_pending = player;
    // A video-only stream has nothing to play until its picture is decoded: the engine opens
    // it again with video on, before a surface asks for it.
    // The first opening (video off) fails on such a stream; its failure is let pass before
    // the player publishes its state.
    if (MpvPlayer* engine = audio ? player->mpvPlayer() : nullptr) {
      co_await engine->enableVideo();
      // Engine events come in order: once the new opening has started, every line of the
      // failed one has been heard.
      auto started = std::make_shared<bool>(false);
      // Connected before loadFile so that the first buffering report is not missed. The flag
      // latches: a later report of false does not clear it.
      const QMetaObject::Connection watch =
          QObject::connect(engine, &MpvPlayer::bufferingChanged, engine,
                           [started](bool buffering) { *started |= buffering; });
      co_await engine->loadFile(address);
      // Waits at most 100 times 10 ms. Running out is no error, and the opening goes on to
      // initialize().
      for (int i = 0; i < kReopenPolls && !*started && !player->isDisposed(); ++i) {
        co_await m_options.runtime.wait(std::chrono::milliseconds(10));
      }
      QObject::disconnect(watch);
      // An abort may have closed the player during the wait; throwing leads into the common
      // cleanup below.
      if (player->isDisposed()) throw std::runtime_error("trailer player closed");
    }
    co_await player->initialize();
    const MediaOpenOutcome outcome = co_await PlayerStartWait::untilOpened(
        m_options.runtime, player, m_options.openTimeout, "trailer preview did not open");
    if (outcome == MediaOpenOutcome::failed) {
      throw std::runtime_error(
          player->value().errorDescription.value_or(QStringLiteral("player error")).toStdString());
    }
    if (outcome == MediaOpenOutcome::ended) throw std::runtime_error("trailer ended at once");
    // An overtaken start is not made audible. It leaves the try block without a failure and is
    // retired at the second moved() test.
    if (!moved()) {
      // With a separate audio address the player stays silent even if the companion option is off.
      co_await player->setVolume(audio ? 0.0 : 1.0);
      co_await player->play();
      if (audio && m_options.companionAudio) {
        std::vector<std::string> fields;
        for (const auto& [name, value] : trailerHeaders()) {
          fields.push_back((name + QStringLiteral(": ") + value).toStdString());
        }
        stopCompanionAudio();
        m_companion = m_options.companions(std::move(fields));
        // Awaited inside the try block, so an exception from the companion fails the whole
        // preview, picture included.
        co_await m_companion->play(q(*audio), 1.0);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }

  if (failure) {
    // The engine's error names the address, which may carry a panel's credentials.
    const std::string text =
        support::log::redact(controllerErrorText(failure), {video, audio.value_or(video)});
    qCWarning(lcTrailerPreview).noquote()
        << "Trailer preview failed key=" + q(request.cacheKey) + ": " + q(text);
    PlaybackGateUpdate error;
    error.error = q(text);
    gate().updateState(error);
    stopCompanionAudio();
    co_await retire(player);
    // Cleared only while it still names this player, since a later start may have put its own
    // there.
    if (player && m_pending == player) m_pending.reset();
    co_await gate().release(ActivePlayerKind::trailerPreview);
    // An overtaken start neither touches the flags nor counts as a failure.
    if (moved()) co_return;
    m_loading = m_playing = false;
    m_failed = true;
    // Failures 1 and 2 are only counted; the third sets the count back to 0 and resets the client.
    // A successful start also clears the count.
    if (++m_failures >= kFailuresBeforeReset) {
      m_failures = 0;
      m_resolver->resetYoutubeClient();
    }
    notifyListeners();
    co_return;
  }
  if (moved()) {
    stopCompanionAudio();
    co_await retire(player);
    if (m_pending == player) m_pending.reset();
    co_await gate().release(ActivePlayerKind::trailerPreview);
    co_return;
  }
  // The player moves from pending to attached with no await after the moved() test, so no other
  // start can slip in between.
  if (m_pending == player) m_pending.reset();
  attach(player);
  m_playing = true;
  m_loading = false;
  // Only for a player that carries its own sound; with a separate audio address it was set to
  // volume 0 above.
  if (!audio) runDetached(ensurePlaybackAudio(player, 3));
  PlaybackGateUpdate state;
  state.playerState = QStringLiteral("playing");
  state.bufferState = QStringLiteral("trailer");
  gate().updateState(state);
  m_failures = 0;
  notifyListeners();
  qCInfo(lcTrailerPreview).noquote() << "Trailer preview started key=" + q(request.cacheKey);
}

void TrailerPreviewController::attach(std::shared_ptr<AppVideoController> player) {
  detachListener();
  m_attached = std::move(player);
  MpvPlayer* engine = m_attached->mpvPlayer();
  // Without an mpv engine there is no position signal, so the end of the trailer is not noticed
  // here.
  if (!engine) return;
  // A weak reference, so that the connection does not keep the controller alive.
  std::weak_ptr<TrailerPreviewController> weak = weak_from_this();
  m_positionWatch = QObject::connect(engine, &MpvPlayer::positionChanged, engine, [weak](double) {
    if (auto self = weak.lock()) self->checkPlaybackEnd();
  });
}

void TrailerPreviewController::detachListener() {
  if (m_positionWatch) QObject::disconnect(m_positionWatch);
  m_positionWatch = {};
}

void TrailerPreviewController::checkPlaybackEnd() {
  if (m_ended || !m_playing || !m_attached) return;
  const AppVideoValue value = m_attached->value();
  if (!value.isInitialized || value.hasError) return;
  // With an 800 ms margin a 60 s trailer ends at 59.2 s. A duration of 0 or less is taken as not
  // yet known and never ends the preview.
  if (value.duration.count() <= 0 || value.position < value.duration - kEndMargin) return;
  m_ended = true;
  m_playing = false;
  // The flags, the watch and m_attached are all cleared before the detached retire starts, so a
  // further position report cannot end the same trailer twice.
  detachListener();
  runDetached(retireEnded(std::move(m_attached)));
  notifyListeners();
}

QCoro::Task<void> TrailerPreviewController::retireEnded(
    std::shared_ptr<AppVideoController> player) {
  auto self = shared_from_this();
  co_await retire(std::move(player));
  co_await gate().release(ActivePlayerKind::trailerPreview);
}

QCoro::Task<void> TrailerPreviewController::handoffFromPreviousTrailer() {
  ++m_audioGeneration;
  // Done before the first await, so the old sound stops at once and does not run on into the next
  // trailer.
  stopCompanionAudio();
  co_await abortInFlight();
  detachListener();
  // Taken out of the member before the await, so an overlapping call finds nothing left to retire.
  auto previous = std::move(m_attached);
  co_await retire(std::move(previous));
  if (gate().activeKind() == ActivePlayerKind::trailerPreview) {
    co_await gate().release(ActivePlayerKind::trailerPreview);
  }
  m_playing = m_loading = m_ended = false;
}

QCoro::Task<void> TrailerPreviewController::abortInFlight() {
  auto pending = std::move(m_pending);
  // Awaited even when nothing is pending, because retire() also stops the companion.
  co_await retire(std::move(pending));
  if (gate().activeKind() == ActivePlayerKind::trailerPreview) {
    co_await gate().release(ActivePlayerKind::trailerPreview);
  }
}

QCoro::Task<void> TrailerPreviewController::stop() {
  auto self = shared_from_this();
  m_request.reset();
  // The flags are cleared before the awaits, but listeners hear of it only once the player is gone
  // and the gate is free.
  m_playing = m_loading = m_failed = m_ended = false;
  detachListener();
  auto attached = std::move(m_attached);
  co_await retire(std::move(attached));
  co_await gate().release(ActivePlayerKind::trailerPreview);
  notifyListeners();
}

QCoro::Task<void> TrailerPreviewController::retire(std::shared_ptr<AppVideoController> player) {
  // Comes before the null test on purpose: a call without a player still ends the companion.
  stopCompanionAudio();
  if (!player) co_return;
  try {
    if (!player->isDisposed() && player->value().isInitialized) {
      // Muted and paused first, so that nothing is heard while the disposal is under way.
      co_await player->setVolume(0);
      co_await player->pause();
    }
  } catch (const std::exception&) {
    // A player already going away needs no quieting.
  }
  co_await PlaybackConnectionRegistry::quietDispose(std::move(player));
}

void TrailerPreviewController::stopCompanionAudio() {
  // The member is emptied before dispose() runs, so repeated calls do nothing.
  if (auto companion = std::move(m_companion)) companion->dispose();
}

}  // namespace tarvio::playback

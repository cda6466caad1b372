/*
 * Runs a channel preview from a delayed request to a playing or handed-over player. Requests meet
 * in startPreview, which spaces starts out, clears lesser playback from the gate and has
 * tryPreviewFormat open the transport stream and, after a failure, HLS; success ends in
 * attachController. A new start, a cancel, a hand-over and dispose each raise m_generation, and a
 * start that wakes from an await with an older number gives up, retiring the player it opened.
 * m_pendingController holds a player still opening, m_controller the attached one, and the gate
 * decides whether a preview may run.
 */
#include "playback/controllers/channel_preview_controller.h"

#include <exception>
#include <utility>

#include "catalogue/live_channel_group_service.h"
#include "data/errors/user_facing_error.h"
#include "panel/user_agent_service.h"
#include "playback/controllers/controller_log.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/player_start_wait.h"
#include "playback/performance_tracker.h"
#include "playback/playback_audio.h"
#include "playback/playback_connection_registry.h"
#include "playback/player_errors.h"
#include "playback/vod_playback_prefetch_service.h"
#include "support/log/redact.h"

namespace tarvio::playback {

using namespace std::chrono_literals;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

void quietly(QCoro::Task<void> step) { runDetached(std::move(step)); }

// Takes the pointer by value so the player outlives the await even when the caller has cleared its
// member; null does nothing.
QCoro::Task<void> retire(std::shared_ptr<AppVideoController> player) {
  if (player) co_await PlaybackConnectionRegistry::quietDispose(std::move(player));
}

std::string errorText(const std::exception_ptr& error) { return controllerErrorText(error); }

}  // namespace

// The constructor is private, so make_shared cannot reach it. The result has to live in a
// shared_ptr because the steps call shared_from_this.
std::shared_ptr<ChannelPreviewController> ChannelPreviewController::create(
    data::PlaybackUrls playbackUrls, std::string userAgent, ChannelPreviewOptions options) {
  return std::shared_ptr<ChannelPreviewController>(new ChannelPreviewController(
      std::move(playbackUrls), std::move(userAgent), std::move(options)));
}

std::shared_ptr<ChannelPreviewController> createChannelPreview(
    panel::UserAgentService* userAgentService, data::PlaybackUrls playbackUrls,
    ChannelPreviewOptions options) {
  std::string agent = userAgentService ? userAgentService->resolve()
                                       : panel::UserAgentService::tarvioPlayerUserAgent();
  return ChannelPreviewController::create(std::move(playbackUrls), std::move(agent),
                                          std::move(options));
}

ChannelPreviewController::ChannelPreviewController(data::PlaybackUrls playbackUrls,
                                                   std::string userAgent,
                                                   ChannelPreviewOptions options)
    : m_playbackUrls(std::move(playbackUrls)),
      m_userAgent(std::move(userAgent)),
      m_options(std::move(options)) {}

// Only unhooks the listener. Stopping the player needs dispose() beforehand, because its
// asynchronous step calls shared_from_this, which no longer works inside a destructor.
ChannelPreviewController::~ChannelPreviewController() { detachListener(); }

// Previews and vodPrefetch do not count: startPreview may cancel or release those, but gives way
// to these three.
bool ChannelPreviewController::playbackHoldsGate() const {
  const ActivePlayerKind kind = gate().activeKind();
  return kind == ActivePlayerKind::live || kind == ActivePlayerKind::vod ||
         kind == ActivePlayerKind::radio;
}

void ChannelPreviewController::schedulePreview(const data::LiveStream& stream, Duration delay) {
  if (m_disposed) return;
  // Runs before the same-row test, so going back to the row that already plays also drops a
  // pending start of another row.
  cancelSchedule();
  if (m_previewStream && m_previewStream->streamId == stream.streamId && m_controller &&
      m_controller->value().isInitialized) {
    return;
  }
  // Tokens start at 1, which leaves 0 free to mean that nothing is scheduled.
  const std::uint64_t token = ++m_scheduleSeq;
  m_scheduleToken = token;
  // A coroutine lambda must not capture: the closure is gone once schedulePreview returns, while
  // the parameters live on in the coroutine's own frame.
  const auto fire = [](std::shared_ptr<ChannelPreviewController> self, std::uint64_t mine,
                       data::LiveStream row, Duration wait) -> QCoro::Task<void> {
    co_await self->m_options.runtime.wait(wait);
    // A later schedule changed the token or a cancel set it to 0; either way this wait no longer
    // counts.
    if (self->m_scheduleToken != mine || self->m_disposed) co_return;
    self->m_scheduleToken = 0;
    co_await self->startPreview(std::move(row));
  };
  quietly(fire(shared_from_this(), token, stream, delay));
}

QCoro::Task<void> ChannelPreviewController::startPreviewNow(data::LiveStream stream) {
  auto self = shared_from_this();
  // Otherwise a row still waiting out its delay would start later and overtake this one.
  cancelSchedule();
  co_await startPreview(std::move(stream));
}

QCoro::Task<void> ChannelPreviewController::startPreview(data::LiveStream stream) {
  auto self = shared_from_this();
  if (m_disposed) co_return;
  const std::uint64_t generation = ++m_generation;
  m_handedOff = false;
  const ControllerRuntime& runtime = m_options.runtime;
  // Example: with the last start at 1000 ms and now 1100 ms, the 280 ms gap leaves 180 ms to wait,
  // while the 60 ms gap has already passed. A pinned preview skips the wait. Of several quick
  // requests only the newest survives it, since each raises the generation.
  if (!m_pinned && m_lastStartAt) {
    const Duration gap = m_options.fastZapPreview ? kFastStartGap : kStartGap;
    const Duration since(runtime.nowMs() - *m_lastStartAt);
    if (since < gap) {
      co_await runtime.wait(gap - since);
      if (generation != m_generation) co_return;
    }
  }
  m_lastStartAt = runtime.nowMs();
  if (playbackHoldsGate()) co_return;
  if (m_previewStream && m_previewStream->streamId == stream.streamId && m_controller &&
      m_controller->value().isInitialized) {
    co_return;
  }
  co_await abortInFlight(!m_options.fastZapPreview);
  if (generation != m_generation) co_return;
  if (gate().activeKind() == ActivePlayerKind::vodPrefetch) {
    if (m_options.cancelVodPrefetch) {
      co_await m_options.cancelVodPrefetch();
    } else {
      VodPlaybackPrefetchService::instance().cancel();
    }
  }
  if (gate().activeKind() == ActivePlayerKind::trailerPreview) {
    co_await gate().release(ActivePlayerKind::trailerPreview);
  }
  if (generation != m_generation) co_return;
  // Names the wanted row from here on, while m_controllerRow may still name the row of an older
  // player; takeHandoffFor compares both.
  m_previewStream = stream;
  m_isStarting = true;
  notifyListeners();
  m_options.runtime.services.performance->start(QStringLiteral("channel_preview"));

  std::optional<data::LiveStream> toPlay;
  if (m_options.resolvePlaybackStream) toPlay = m_options.resolvePlaybackStream(stream);
  if (!toPlay) {
    toPlay = m_options.runtime.services.groups->instantPlaybackStream(stream);
  }
  // HLS follows only a failed attempt. A stopped one means that the preview was overtaken or has
  // to give way, so another open would be wrong.
  const Attempt first = co_await tryPreviewFormat(generation, stream, *toPlay, false);
  if (first == Attempt::failed && !m_options.tsOnlyPreview && generation == m_generation) {
    co_await runtime.wait(kHlsRetryDelay);
    if (generation != m_generation) co_return;
    co_await tryPreviewFormat(generation, stream, *toPlay, true);
  }
  // An overtaken start leaves the flag and the measurement alone, since they may belong to the
  // newer start by now.
  if (generation == m_generation) {
    m_options.runtime.services.performance->end(QStringLiteral("channel_preview"));
    m_isStarting = false;
    notifyListeners();
  }
}

QCoro::Task<ChannelPreviewController::Attempt> ChannelPreviewController::tryPreviewFormat(
    std::uint64_t generation, data::LiveStream row, data::LiveStream toPlay, bool isHls) {
  auto self = shared_from_this();
  const ControllerRuntime& runtime = m_options.runtime;
  const QString word = isHls ? QStringLiteral("HLS") : QStringLiteral("TS");
  const QString address = q(m_playbackUrls.liveForStream(toPlay, isHls));
  const auto moved = [&] { return generation != m_generation || m_disposed; };
  // Checked again before the claim and before the open: a preview never starts over real
  // playback, nor releases its players.
  if (moved() || playbackHoldsGate()) co_return Attempt::stopped;
  const std::optional<QString> ua = q(m_userAgent);
  co_await gate().claim(ActivePlayerKind::livePreview, word + QStringLiteral(" preview"), address,
                        ua);
  // The claim was awaited, so the row or the holder of the gate may have changed meanwhile.
  if (moved() || playbackHoldsGate()) co_return Attempt::stopped;

  std::shared_ptr<AppVideoController> player;
  std::exception_ptr failure;
  bool released = false;
  try {
    HttpHeaders headers{{QStringLiteral("User-Agent"), ua.value()}};
    NetworkUrlOptions options;
    options.applyNativePipeline = false;
    options.desktopLivePlayback = true;
    player =
        co_await runtime.players.networkUrl(isHls, std::move(headers), address, std::move(options));
    // Published before the next await so that abortInFlight can dispose a player that is still
    // opening. The engine calls below then throw PlayerDisposedError, which ends this attempt as
    // stopped and not as failed.
    m_pendingController = player;
    co_await player->initialize();
    // The limit also goes into the message in whole seconds: 14000 ms reads as 14s, 10000 ms as
    // 10s.
    const Duration limit = isHls ? kHlsInitTimeout : kTsInitTimeout;
    const std::string timeoutMessage = word.toStdString() + ": Playerul nu a pornit în " +
                                       std::to_string(limit.count() / 1000) + "s";
    const MediaOpenOutcome outcome =
        co_await PlayerStartWait::untilOpened(runtime, player, limit, timeoutMessage);
    if (outcome == MediaOpenOutcome::failed) {
      const AppVideoValue value = player->value();
      throw std::runtime_error(
          "Playerul: " +
          value.errorDescription.value_or(QStringLiteral("Eroare necunoscută a playerului"))
              .toStdString());
    }
    if (outcome == MediaOpenOutcome::ended) {
      throw std::runtime_error("Playerul: fluxul s-a încheiat înainte de prima imagine");
    }
    if (!moved() && !playbackHoldsGate()) {
      // Volume comes before play, which leaves it unchanged; a muted preview would otherwise be
      // heard for a moment.
      co_await player->setVolume(audible() ? 1 : 0);
      co_await player->play();
      co_await runtime.wait(200ms);
    }
  } catch (const PlayerDisposedError&) {
    // Released under the start (real playback took the gate, the page left): not a failure.
    released = true;
    qCInfo(lcChannelPreview).noquote()
        << QStringLiteral("Preview released while starting (%1)").arg(word);
  } catch (...) {
    // The error is only kept here, because co_await is not allowed inside a catch handler and the
    // clean-up below has to await.
    failure = std::current_exception();
  }

  // Tested before the overtaken case, so an outdated attempt can also return failed; startPreview
  // compares the generation before it tries HLS.
  if (failure) {
    qCWarning(lcChannelPreview).noquote()
        << QStringLiteral("Preview failed (%1 %2): %3")
               .arg(word,
                    q(support::log::redact(address.toStdString(),
                                           {m_playbackUrls.username(), m_playbackUrls.password()})),
                    q(support::log::redact(errorText(failure), {m_playbackUrls.username(),
                                                                m_playbackUrls.password()})));
    PlaybackGateUpdate error;
    error.error = q(support::log::redact(errorText(failure)));
    gate().updateState(error);
    co_await retire(player);
    // While retire was awaited, a newer start may have stored its own player here, which must
    // stay. The player is null when the open itself threw.
    if (player && m_pendingController == player) m_pendingController.reset();
    co_await gate().release(ActivePlayerKind::livePreview);
    co_return Attempt::failed;
  }
  // Overtaken (another start, a cancel, a hand-over), released, or real playback came meanwhile:
  // only this player goes.
  if (released || moved() || playbackHoldsGate()) {
    co_await retire(player);
    if (m_pendingController == player) m_pendingController.reset();
    co_await gate().release(ActivePlayerKind::livePreview);
    co_return Attempt::stopped;
  }
  // No await lies between the test above and attachController, so on the UI thread nothing can
  // overtake the attempt in between. Keep it that way when adding steps.
  if (m_pendingController == player) m_pendingController.reset();
  attachController(player, row);
  notifyListeners();
  // Three cases: deferred audio raises the volume of a muted preview later, an audible preview has
  // its sound ensured now, and any other stays silent.
  if (m_options.mutePreviewAudio && m_options.fireTvDeferredAudio && !m_pinned) {
    const std::uint64_t token = ++m_audioToken;
    quietly(deferredPreviewAudio(player, token));
  } else if (audible()) {
    quietly(ensurePlaybackAudio(player, 3, false, runtime.delay));
  }
  PlaybackGateUpdate playing;
  playing.playerState = QStringLiteral("playing");
  playing.bufferState = QStringLiteral("preview");
  gate().updateState(playing);
  qCInfo(lcChannelPreview).noquote() << QStringLiteral("Preview started list=%1 play=%2 (%3)")
                                            .arg(row.streamId)
                                            .arg(toPlay.streamId)
                                            .arg(word);
  co_return Attempt::started;
}

// Emptying the member before the await keeps a second call from retiring the same player. The gate
// is read only after that await, as real playback may have claimed it meanwhile. Callers keep the
// controller alive, since no self is held here.
QCoro::Task<void> ChannelPreviewController::abortInFlight(bool releaseOthers) {
  auto pending = std::exchange(m_pendingController, nullptr);
  co_await retire(std::move(pending));
  // Never releases players it does not own while real playback holds the gate.
  if (releaseOthers && !playbackHoldsGate()) co_await PlaybackConnectionRegistry::releaseAll();
}

// Call it while m_controller is still the player the id came from; after an exchange the id would
// be taken to the wrong player.
void ChannelPreviewController::detachListener() {
  if (m_controller && m_controllerListener) m_controller->removeListener(*m_controllerListener);
  m_controllerListener.reset();
}

void ChannelPreviewController::attachController(std::shared_ptr<AppVideoController> player,
                                                data::LiveStream row) {
  detachListener();
  auto old = std::exchange(m_controller, player);
  m_controllerRow = std::move(row);
  m_isStarting = false;
  std::weak_ptr<ChannelPreviewController> weak = weak_from_this();
  // Holds the controller weakly: a strong pointer would form a cycle, with the player keeping the
  // controller that owns it.
  m_controllerListener = player->addListener([weak] {
    if (auto self = weak.lock()) self->notifyListeners();
  });
  notifyListeners();
  if (old && old != player) quietly(retireLater(std::move(old)));
}

QCoro::Task<void> ChannelPreviewController::retireLater(
    std::shared_ptr<AppVideoController> player) {
  // By now m_controller already names the new player; the old one outlives the switch by 120 ms.
  co_await m_options.runtime.wait(120ms);
  co_await retire(std::move(player));
}

QCoro::Task<void> ChannelPreviewController::deferredPreviewAudio(
    std::shared_ptr<AppVideoController> player, std::uint64_t token) {
  auto self = shared_from_this();
  // The waits add up: sound is tried about 1.2, 3.4 and 7.2 seconds after the start. An error in
  // one round is swallowed and the next tries again, unless the player was replaced, disposed or
  // handed over.
  for (const Duration wait : {1200ms, 2200ms, 3800ms}) {
    co_await m_options.runtime.wait(wait);
    if (m_controller != player || player->isDisposed() || token != m_audioToken) co_return;
    try {
      co_await player->setVolume(1);
      if (!player->value().isPlaying) co_await player->play();
      co_await ensurePlaybackAudio(player, 2, m_options.fireTvDeferredAudio,
                                   m_options.runtime.delay);
    } catch (...) {
    }
  }
}

QCoro::Task<void> ChannelPreviewController::stopPreview(bool force) {
  auto self = shared_from_this();
  if (m_pinned && !force) co_return;
  ++m_audioToken;
  m_previewStream.reset();
  detachListener();
  // Cleared before the first await, so a step that runs meanwhile finds no attached player instead
  // of one being disposed.
  auto player = std::exchange(m_controller, nullptr);
  m_controllerRow.reset();
  co_await retire(std::move(player));
  co_await gate().release(ActivePlayerKind::livePreview);
  notifyListeners();
}

QCoro::Task<void> ChannelPreviewController::cancelPreview(bool force) {
  auto self = shared_from_this();
  if (m_pinned && !force) co_return;
  cancelSchedule();
  // Raised before the awaits below, so a start that wakes during them finds itself overtaken and
  // does not attach.
  ++m_generation;
  m_pinned = false;
  // A player already handed over belongs to the full-screen player now: release only our own.
  const bool handedOff = std::exchange(m_handedOff, false);
  // The flag is used up: without fastZapPreview, the first cancel after a hand-over passes false
  // and spares the other players, and the next passes true.
  co_await abortInFlight(!m_options.fastZapPreview && !handedOff);
  co_await stopPreview(force);
}

QCoro::Task<void> ChannelPreviewController::maintainPinnedPlayback() {
  auto self = shared_from_this();
  auto player = m_controller;
  if (!m_pinned || !player || player->isDisposed() || !player->value().isInitialized) co_return;
  try {
    // Set again each time because pinning can change audible(): with mutePreviewAudio and
    // soundWhenPinned on, a pinned preview gets 1 where an unpinned one had 0.
    co_await player->setVolume(audible() ? 1 : 0);
    if (!player->value().isPlaying) co_await player->play();
  } catch (...) {
  }
  if (!m_options.mutePreviewAudio) {
    quietly(ensurePlaybackAudio(player, 3, false, m_options.runtime.delay));
  }
}

std::optional<LivePreviewHandoff> ChannelPreviewController::takeHandoffFor(
    const data::LiveStream& stream) {
  // Only the player attached for that very row goes: a start of another row may be under way
  // while an older row's player is still shown.
  if (!m_previewStream || m_previewStream->streamId != stream.streamId || !m_controller ||
      m_controller->isDisposed() || !m_controller->value().isInitialized || !m_controllerRow ||
      m_controllerRow->streamId != stream.streamId) {
    return std::nullopt;
  }
  ++m_generation;
  ++m_audioToken;
  cancelSchedule();
  detachListener();
  // Only forgets the pointer. An attempt that still holds that player sees the raised generation
  // and retires it itself.
  m_pendingController.reset();
  m_handedOff = true;
  // Read before the release below, which may change the gate's record.
  const std::optional<QString> url = gate().record().url;
  // Ownership moves to the returned hand-off; with the member empty, a later stopPreview has no
  // player to dispose.
  auto player = std::exchange(m_controller, nullptr);
  m_controllerRow.reset();
  m_previewStream.reset();
  m_isStarting = false;
  m_pinned = false;
  notifyListeners();
  quietly(gate().release(ActivePlayerKind::livePreview));
  return LivePreviewHandoff{std::move(player), stream, url};
}

void ChannelPreviewController::dispose() {
  cancelSchedule();
  m_pinned = false;
  ++m_generation;
  m_disposed = true;
  // Runs detached and holds the controller until it ends, so dispose() returns before the player
  // is gone. A start in flight is not aborted here: it sees the raised generation and retires its
  // own player.
  quietly(stopPreview(true));
}

}  // namespace tarvio::playback

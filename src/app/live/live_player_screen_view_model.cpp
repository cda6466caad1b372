/*
 * Runs the live player's screen: it starts the session's channel, turns keys, clicks and gestures
 * into zaps, seeks and panels, and answers QML through getters. Control meets in rebuild, which
 * pushes the controller's state into the owned parts and then emits changed. Long steps are
 * coroutines that can outlive the screen, so they take a life watch before awaiting and check it
 * before touching members again. The controller is also held by a process-wide stop state, which
 * lets its stop finish after the screen has gone. The parts are built by attach, and playback
 * needs the container as well.
 */
#include "live/live_player_screen_view_model.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_repository.h"
#include "data/errors/user_facing_error.h"
#include "data/options/overlay_timeout.h"
#include "data/options/stored_text.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/screen_brightness_control.h"
#include "frame/guide/epg_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/parental/parental_session.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_notifier.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/sports/sport_hub_return_providers.h"
#include "frame/startup/boot_sound_provider.h"
#include "live/archive_epg_sheet.h"
#include "live/epg_grid_sheet.h"
#include "live/epg_grid_sheet_growing_host.h"
#include "live/full_guide_load.h"
#include "live/live_epg_transparency_sheet.h"
#include "live/live_sheet_opening.h"
#include "live/player_info_overlay.h"
#include "live/player_options_menu.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/controllers/stop_in_flight.h"
#include "playback/global_playback_gate.h"
#include "playback/live_playback_telemetry.h"
#include "playback/mpv_player.h"
#include "playback/native_playback_bridges.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/audio_codec_name.h"
#include "playback/surfaces/player_stats_monitor.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/controls/mobile_player_immersive.h"
#include "ui/keys/channel_zap_keys.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/player_back_guard.h"
#include "ui/keys/tv_key.h"

namespace tarvio::live {

namespace {

using playback::awaitStopInFlight;
using playback::runDetached;
using playback::stopThenDispose;
using ui::FireTvKeys;
using ui::KeyPhase;
using ui::KeyStroke;
using ui::PlayerBackGuard;
using ui::TvKey;
using namespace std::chrono_literals;

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// The last live stop of any player screen: the callback of the playback gate stays on it, so a
// later claim waits for a stop that outlives its screen.
using LiveStopState = playback::StopInFlight<playback::LivePlayerController>;

// One state for the whole process: screens come and go, while the gate's callback and the detached
// stop hold their own references to it.
std::shared_ptr<LiveStopState>& liveStop() {
  static auto state = std::make_shared<LiveStopState>();
  return state;
}

// A one-shot timer of the event loop; dropping the handle stops and deletes it.
std::shared_ptr<void> eventLoopTimer(std::chrono::milliseconds after,
                                     std::function<void()> action) {
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, timer, [action = std::move(action)] { action(); });
  timer->start(after);
  // Deletion is deferred because the handle can be dropped from inside the timer's own action,
  // where deleting it at once would destroy the object that is still emitting.
  return std::shared_ptr<void>(timer, [](void* p) { static_cast<QTimer*>(p)->deleteLater(); });
}

QCoro::Task<void> afterDelay(playback::PlaybackDelay delay, std::chrono::milliseconds after,
                             std::function<void()> action) {
  return playback::afterWait(std::move(delay), after, std::move(action));
}

QCoro::Task<void> quietly(QCoro::Task<void> step) {
  return playback::ignoringFailure(std::move(step));
}

playback::LivePreviewHandoff toPlayback(const frame::LivePreviewHandoff& handoff) {
  playback::LivePreviewHandoff out;
  out.controller = handoff.controller;
  out.stream = handoff.stream;
  // An empty address is left unset in the result, so it does not arrive as a present but empty
  // string.
  if (!handoff.url.empty()) out.url = fromStd(handoff.url);
  return out;
}

// The early returns of startPlayback between taking the hand-off and creating the controller pass
// through here: the provider has been cleared by then, so nothing would pick the preview's player
// up again.
void disposeHandoff(const std::optional<frame::LivePreviewHandoff>& handoff) {
  if (handoff) frame::disposeHandoffPlayer(handoff->controller);
}

std::optional<TvKey> tvKeyOfStroke(const KeyStroke& stroke) {
  return ui::tvKeyOf(stroke.key, stroke.modifiers);
}

}  // namespace

namespace {
// A function-local static, so the hook can be set before the first view model exists, whatever the
// order of static initialisation.
std::function<LivePlayerScreenViewModel::Options()>& optionsForTesting() {
  static std::function<LivePlayerScreenViewModel::Options()> make;
  return make;
}
}  // namespace

void LivePlayerScreenViewModel::setOptionsForTesting(std::function<Options()> make) {
  optionsForTesting() = std::move(make);
}

// This form starts without a container: attach builds the parts first, and servicesArrived later
// gives the container to those that need it.
LivePlayerScreenViewModel::LivePlayerScreenViewModel(QObject* parent) : ScopedViewModel(parent) {
  if (optionsForTesting()) {
    Options options = optionsForTesting()();
    m_runtime = std::move(options.runtime);
    m_afterFrame = std::move(options.afterFrame);
    m_timers = std::move(options.timers);
    // Both clocks are dereferenced while attach builds the parts, so a null one in the options
    // must not replace the member's initial value.
    if (options.wallClock) m_wallClock = options.wallClock;
    if (options.steadyClock) m_steadyClock = options.steadyClock;
  } else {
    // The runtime keeps the wall clock: the controller judges a replay's archive window by it.
    m_timers = eventLoopTimer;
  }
  // Has to come after the timers, the runtime and the clocks are in place, because attach hands
  // them to the parts it builds.
  attach();
}

LivePlayerScreenViewModel::LivePlayerScreenViewModel(support::state::ProviderContainer& container,
                                                     Options options, QObject* parent)
    : ScopedViewModel(container, parent),
      m_container(&container),
      m_runtime(std::move(options.runtime)),
      m_afterFrame(std::move(options.afterFrame)),
      m_timers(std::move(options.timers)) {
  if (options.wallClock) m_wallClock = options.wallClock;
  if (options.steadyClock) m_steadyClock = options.steadyClock;
  // The programme bar receives the container inside attach here, so only the gesture control and
  // the pop guard remain to be set, the same two steps servicesArrived does.
  attach();
  m_gestures->setControl(container.read(frame::screenBrightnessProvider));
  guardPops();
}

void LivePlayerScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  // Set before guardPops, which reads the router out of the container.
  m_container = &container;
  m_epgBar->setContainer(container);
  m_gestures->setControl(container.read(frame::screenBrightnessProvider));
  guardPops();
}

void LivePlayerScreenViewModel::guardPops() {
  m_router = m_container->read(frame::appRouterProvider);
  // The guard is held as a member for as long as refused pops should reach popRefused; the
  // destructor releases it, so the router does not call into a destroyed screen.
  if (m_router) m_popGuard = m_router->setPopGuard([this] { popRefused(); });
}

void LivePlayerScreenViewModel::attach() {
  if (!m_timers) {
    // On the runtime's waits: a manual timeline runs them; the dropped handle skips the action.
    playback::PlaybackDelay delay = m_runtime.delay;
    m_timers = [delay](Duration after, std::function<void()> action) -> std::shared_ptr<void> {
      // The int is only a token. The detached wait runs to its end in any case, and locking the
      // weak copy then tells whether somebody still wants the action. Capturing the shared handle
      // itself would keep it alive and make cancelling impossible.
      auto handle = std::make_shared<int>(0);
      std::weak_ptr<int> weak = handle;
      runDetached(afterDelay(delay, after, [weak, action = std::move(action)] {
        if (weak.lock()) action();
      }));
      return handle;
    };
  }
  if (!m_afterFrame) {
    m_afterFrame = [this](std::function<void()> action) {
      // A zero timer runs the action on a later turn of the event loop. With this object as its
      // context, the action is dropped once the object is destroyed.
      QTimer::singleShot(0, this, std::move(action));
    };
  }
  // The key layer's held-back releases run on the screen's timers, so long presses follow the
  // same clock as everything else here.
  m_keys = std::make_unique<LivePlayerKeyPresses>(
      [this](const KeyStroke& stroke) { return handleKey(stroke); }, *m_runtime.clock,
      partTimers());
  m_epgBar = std::make_unique<PlayerEpgBar>(m_container, *m_wallClock, partTimers());
  // The programme's details show at level 2 once the guide has it, which may come after OK.
  QObject::connect(m_epgBar.get(), &PlayerEpgBar::changed, this, [this] {
    const bool shown = m_epgBar->details().shown;
    // Compared with the last known value, so the bar's other changes do not cause a signal of the
    // whole screen.
    if (shown == m_epgBarDetailsShown) return;
    m_epgBarDetailsShown = shown;
    emit changed();
  });
  m_gestures = std::make_unique<MobileFullscreenGestureLayer>(nullptr, partTimers());
  m_gestures->setOnTap([this] {
    if (compact()) revealOverlayLevel1();
  });
  makeCatchupParts();
  // The keys come back to the player once the last sheet has closed.
  // A sheet takes them meanwhile, with the releases of the keys that opened it.
  connect(m_sheets.get(), &ui::TvSheetHost::changed, this, [this] {
    // The destructor resets the host, so a signal sent while it closes must not read through the
    // pointer.
    if (!m_sheets) return;
    if (m_sheets->hasSheet()) {
      m_keys->focusLeft();
    } else {
      refocusPlayerKeys();
    }
  });
  m_videoSize = std::make_unique<AppVideoSizeBinder>(
      [this](std::optional<QSizeF> size) { m_epgBar->setVideoSize(size); });
  // Whenever every other player is stopped, this one stops at once; a stop already running
  // (this screen's end) is waited for instead.
  std::shared_ptr<LiveStopState> stop = liveStop();
  playback::PlaybackDelay delay = m_runtime.delay;
  // The callback captures the shared stop state and the delay but not this screen, because the
  // gate may call it after the screen has been destroyed.
  m_runtime.playbackGate().setLiveStopCallback([stop, delay]() -> QCoro::Task<void> {
    if (stop->stopping) {
      co_await awaitStopInFlight(stop, delay, kStopLimit);
      co_return;
    }
    // A local copy keeps the controller alive across the await, even if the shared state lets go
    // of it meanwhile.
    auto controller = stop->controller;
    if (controller) co_await controller->stopImmediately();
  });
}

// The order of the teardown matters. The life token ends first, so callbacks fired by the steps
// below find the screen gone; the panels and sheets go before the parts they work with; the
// controller goes last and leaves this object for the detached stop, since a destructor cannot
// await.
LivePlayerScreenViewModel::~LivePlayerScreenViewModel() {
  m_alive.end();
  m_archivePanelWatches.clear();
  // Deleted directly and not with deleteLater: as a child of this object it would otherwise be
  // destroyed only after this class's members, which its callbacks use.
  delete m_archivePanel.data();
  m_quickListWatches.clear();
  delete m_quickListPanel.data();
  // A sheet still open closes with the page: its preview ends too.
  m_sheets.reset();
  m_popGuard.reset();
  ui::MobilePlayerImmersive::leave();
  m_epgPrefetchTimer.reset();
  m_keys.reset();
  m_videoSize.reset();
  if (m_statsMonitor) m_statsMonitor->dispose();
  m_statsMonitor.reset();
  m_videoSource.reset();
  std::shared_ptr<playback::LivePlayerController> controller = std::move(m_controller);
  m_controller.reset();
  if (controller) {
    // Removed before the stop begins, so the notifications caused by stopping no longer reach this
    // object.
    controller->removeListener(m_controllerListener);
    runDetached(stopThenDispose(liveStop(), std::move(controller)));
  }
}

// The way from state to screen: each part is brought up to date first and QML is told last, so
// getters read during the signal already see the new state. The signal is sent without comparing
// anything, so calling this after a change that turned out to be none costs a refresh but breaks
// nothing.
void LivePlayerScreenViewModel::rebuild() {
  if (gone()) return;
  syncEpgBar();
  syncArchivePanel();
  syncQuickListPanel();
  syncCatchupParts();
  if (m_gestures) m_gestures->setEnabled(gestureLayerEnabled());
  emit changed();
}

void LivePlayerScreenViewModel::syncEpgBar() {
  if (!m_epgBar) return;
  const std::optional<data::LiveStream> list =
      m_controller ? m_controller->currentListStream() : std::nullopt;
  const std::optional<data::LiveStream> playing =
      m_controller ? m_controller->currentStream() : std::nullopt;
  // Here -1 stands for no channel. The pair is compared because rebuild runs with each controller
  // notification, while the bar's channel has to be set only when the list entry or the playing
  // stream changes: from 7 and 7 to 7 and 12 sets it, a second 7 and 12 does not.
  const std::pair<std::int64_t, std::int64_t> ids{list ? list->streamId : -1,
                                                  playing ? playing->streamId : -1};
  if (ids != m_epgBarStreams) {
    m_epgBarStreams = ids;
    m_epgBar->setChannel(list, playing);
  }
  if (m_videoSize) m_videoSize->setController(m_controller ? m_controller->controller() : nullptr);
  // Without a monitor the codec text is cleared, so the previous channel's codec does not stay in
  // the bar while the next one starts.
  m_epgBar->setAudioCodecText(m_statsMonitor
                                  ? std::optional<QString>(playback::formatPlayerAudioCodecLabel(
                                        m_statsMonitor->snapshot().audioCodec))
                                  : std::nullopt);
  m_epgBar->setShown(epgBarVisible());
}

// Two things keep the action from running: the caller drops the returned handle, or the screen
// ends, which the watch notices. A caller that ignores the handle therefore loses its timer at
// once.
std::shared_ptr<void> LivePlayerScreenViewModel::startTimer(Duration after,
                                                            std::function<void()> action) {
  const support::LifeToken::Watch alive = m_alive.watch();
  return m_timers(after, [alive, action = std::move(action)] {
    if (alive.alive()) action();
  });
}

// A frame hook gives no handle to cancel with, so the watch is what stops an action that comes
// after the end of the screen.
void LivePlayerScreenViewModel::afterFrame(std::function<void()> action) {
  const support::LifeToken::Watch alive = m_alive.watch();
  m_afterFrame([alive, action = std::move(action)] {
    if (alive.alive()) action();
  });
}

// Does nothing without a router or without a route to go back to, so the callers need no check of
// their own.
void LivePlayerScreenViewModel::popRoute() {
  if (m_router && m_router->canPop()) m_router->pop();
}

// Creation and start ----------------------------------------------------------------------

void LivePlayerScreenViewModel::start() {
  afterFrame([this] {
    const support::LifeToken::Watch alive = m_alive.watch();
    // The lambda captures nothing and receives its state as parameters. A coroutine copies its
    // parameters into its own frame, whereas captures live in the lambda object, which is gone at
    // the first suspension. The other detached lambdas of this class follow the same rule.
    auto run = [](LivePlayerScreenViewModel* self,
                  support::LifeToken::Watch alive) -> QCoro::Task<void> {
      co_await self->startPlayback();
      if (!alive.alive()) co_return;
      // A panel, the options or a sheet opened while the channel started keeps the focus.
      if (!self->coveredDuringStart()) emit self->focusKeysRequested();
      if (self->compact()) ui::MobilePlayerImmersive::enter();
    };
    runDetached(run(this, alive));
  });
}

// Follows a fixed order: take the hand-off, find the session, read settings and locks, create the
// controller, then play. Each await is followed by a check of the watch, and an exit before the
// controller exists disposes the hand-off. Without a session, a repository or any channel the
// route is popped again, as there is nothing to play.
QCoro::Task<void> LivePlayerScreenViewModel::startPlayback() {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (!m_container) co_return;
  support::state::ProviderContainer& c = *m_container;
  // 1: the hand-off is taken whatever follows; one not adopted is disposed below.
  std::optional<frame::LivePreviewHandoff> handoff = c.read(frame::livePreviewHandoffProvider);
  // Cleared at once, so a second start cannot take the same preview again.
  c.notifier(frame::livePreviewHandoffProvider).set(std::nullopt);
  // 2: without a hand-off every other player stops; with one the preview must go on.
  if (!handoff) co_await m_runtime.playbackGate().stopAll(playback::ActivePlayerKind::live);
  if (!alive.alive()) {
    disposeHandoff(handoff);
    co_return;
  }
  // 3
  const std::optional<frame::PlaybackSession> session = c.read(frame::playbackSessionProvider);
  std::shared_ptr<catalogue::LiveRepository> repository = c.read(frame::liveRepositoryProvider);
  if (!session || !repository) {
    disposeHandoff(handoff);
    popRoute();
    co_return;
  }
  m_repository = repository;
  m_listTitle = session->listTitle;
  // 4
  runDetached(quietly(c.read(frame::bootSoundServiceProvider)->halt(false)));
  // 5
  if (session->streams.empty()) {
    disposeHandoff(handoff);
    popRoute();
    co_return;
  }
  const data::TvExperienceSettings settings = c.read(frame::tvSettingsProvider).settings;
  // 6
  co_await playback::configurePlaybackBufferForSession(settings.bufferProfile, true);
  if (!alive.alive()) {
    disposeHandoff(handoff);
    co_return;
  }
  // The locks are read before the controller exists: until m_parental is set, isLocked answers
  // false for every channel, and a zap during that time would pass a restricted one.
  co_await readParentalConfig();
  if (!alive.alive()) {
    disposeHandoff(handoff);
    co_return;
  }
  // 7
  const frame::PlaybackSession::Streams streams = session->streams;
  // An index outside the list is moved to the nearest end: with 5 channels, 7 becomes 4 and -2
  // becomes 0. The empty list has returned above, so the upper bound is at least 0, which clamp
  // requires.
  const int index = std::clamp(session->index, 0, static_cast<int>(streams.size()) - 1);
  const data::LiveStream startStream = streams[static_cast<std::size_t>(index)];
  runDetached(quietly(c.notifier(frame::channelEpgProvider).prioritizeStream(startStream)));
  runDetached(quietly(repository->recordWatch(startStream)));
  playback::LivePlaybackTelemetry::instance().resetSession();
  // 8
  const bool tvDevice = frame::deviceFlag(c.read(frame::isAndroidTvDeviceProvider));
  const bool phone = co_await playback::AppVideoController::isAndroidPhone();
  if (!alive.alive()) {
    disposeHandoff(handoff);
    co_return;
  }
  // 9
  const std::optional<std::string> base = c.read(frame::iptvServerBaseUrlProvider);
  // A base address from the provider replaces only the server part; the account name and password
  // still come from the repository.
  data::PlaybackUrls urls(base ? *base : repository->urls().serverUrl(),
                          repository->urls().username(), repository->urls().password());
  // 10
  playback::LivePlayerOptions options;
  options.playbackUrls = urls;
  // Plain pointers are handed over here and in the next line, so the container has to keep both
  // services for as long as the controller may use them.
  options.urlResolver = c.read(frame::playbackUrlResolverProvider).get();
  options.userAgentService = c.read(frame::userAgentServiceProvider).get();
  options.isFireTv = false;
  options.isTvDevice = tvDevice;
  options.isTvOrPhone = tvDevice || phone;
  options.legacyExoPlayback = false;
  options.runtime = m_runtime;
  const support::LifeToken::Watch weak = m_alive.watch();
  // The controller can outlive the screen during its detached stop and still ask for other
  // addresses. The watch then answers false, which tells it that nothing was installed.
  options.onBackendFailover = [this, weak](std::string reason) -> QCoro::Task<bool> {
    if (!weak.alive()) co_return false;
    const bool installed = co_await onBackendFailover(std::move(reason));
    co_return installed;
  };
  m_controller = playback::LivePlayerController::create(std::move(options));
  // Registered before the first channel plays, so that a claim by another kind of player during
  // the start already finds this controller to stop.
  liveStop()->controller = m_controller;
  m_controller->setSettings(playback::StreamRecoverySettings{
      settings.autoStreamRecovery, settings.recoveryTimeout, settings.recoveryMode});
  m_controller->setOnPlaybackStarted([this, weak](const data::LiveStream& stream, std::int64_t) {
    if (weak.alive()) onChannelStarted(stream);
  });
  // The id is kept because the destructor needs it to take the listener off again.
  m_controllerListener = m_controller->addListener([this, weak] {
    if (weak.alive()) onPlayerUpdate();
  });
  rebuild();
  // 11
  warmIndexes();
  prefetchPlayerEpgCache(startStream);
  prefetchPlayerEpgNetwork(startStream);
  // 12
  const bool adopt = handoff && handoff->stream.streamId == startStream.streamId &&
                     !session->catchup && handoff->controller && !handoff->controller->isDisposed();
  // A preview can go on only if it shows the very channel the session starts with, the session is
  // not a replay, and its player has not been disposed. In the other cases it ends before the new
  // start, so two players do not run side by side.
  if (!adopt) disposeHandoff(handoff);
  // 13
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  // The three ways to start work on the local copy of the controller, which keeps it alive across
  // the awaits even when the screen is destroyed during one of them.
  if (session->catchup) {
    co_await controller->playCatchup(session->catchup->channel, session->catchup->programme,
                                     streams, index);
  } else if (!adopt) {
    co_await controller->playStream(streams, index);
  } else {
    co_await controller->adoptPreviewHandoff(toPlayback(*handoff), streams, index);
    // An adopted player that is not ready yet gets kHandoffGrace to become so. If it is still not
    // ready after that wait, the channel is started anew as if there had been no hand-off.
    if (alive.alive() && !controller->isReady() && controller->controller()) {
      co_await m_runtime.wait(kHandoffGrace);
      if (alive.alive() && !controller->isReady()) co_await controller->playStream(streams, index);
    }
  }
  if (!alive.alive()) co_return;
  // 14
  if (catchupMode()) {
    onCatchupPlaybackStarted();
  } else if (!coveredDuringStart()) {
    // The guide panel, quick list, options or a sheet opened meanwhile stays on top.
    revealOverlayLevel1();
  }
  // Renewed before the rebuild, since the signal at its end is what makes the page ask for the
  // video source again.
  refreshVideoSource();
  rebuild();
}

QCoro::Task<void> LivePlayerScreenViewModel::readParentalConfig() {
  const support::LifeToken::Watch alive = m_alive.watch();
  // Without a signed-in session there are no settings to read: m_parental stays unset and no
  // channel counts as locked.
  if (!m_container->read(frame::authProvider).session) co_return;
  auto reading = frame::loadedParentalConfig(*m_container);
  std::optional<data::ParentalConfig> config = co_await std::move(reading);
  if (!alive.alive()) co_return;
  if (!config) {
    // Unreadable settings: every restricted channel counts as locked.
    config = data::ParentalConfig{};
    config->enabled = true;
  }
  m_parental = config;
}

// True is answered only when new addresses are in the controller. The question to the backend is
// awaited, so the screen and its controller are checked again before the addresses are set.
QCoro::Task<bool> LivePlayerScreenViewModel::onBackendFailover(std::string reason) {
  const support::LifeToken::Watch alive = m_alive.watch();
  const std::optional<data::PlaybackUrls> urls =
      co_await frame::tryIptvBackendPlaybackFailover(*m_container, std::move(reason));
  if (!urls || !alive.alive() || !m_controller) co_return false;
  m_controller->setPlaybackUrls(*urls);
  co_return true;
}

// Runs on every notification of the controller and so has to bear repetition: work meant to happen
// once is guarded by a flag, by the number of the load or by comparing with the last value, and
// the rebuild at the end follows in any case.
void LivePlayerScreenViewModel::onPlayerUpdate() {
  if (gone() || !m_controller) return;
  const auto& player = m_controller->controller();
  // 1
  if (player && player->value().isInitialized && !m_statsMonitor && player->mpvPlayer()) {
    const auto preference = m_container->read(frame::tvSettingsProvider).settings.streamPreference;
    // Created only at a notification that finds an initialised mpv player, because the monitor
    // measures that player. One that exists already is kept until onChannelStarted drops it.
    m_statsMonitor = playback::PlayerStatsMonitor::mpv(
        player->mpvPlayer(), streamPreferenceLabel(static_cast<int>(preference)));
    connect(m_statsMonitor.get(), &playback::PlayerStatsMonitor::ticked, this,
            &LivePlayerScreenViewModel::rebuild);
  }
  bool changedNow = false;
  // 2
  if (m_controller->isLoading() != m_playerLoading) {
    m_playerLoading = m_controller->isLoading();
    changedNow = true;
  }
  // 3
  const bool ready = m_controller->isReady() ||
                     (player && player->value().isInitialized && player->value().isPlaying);
  if (quickListVisible() && m_quickList.notePlayerReady(ready)) changedNow = true;
  // 4
  if (m_controller->isReady()) {
    m_hasStartedOnce = true;
    // Keyed by the load: the controller notifies ready both before and after its started
    // callback, which would otherwise show the badge twice per start.
    if (!m_routeIndicatorShown || m_routeIndicatorLoad != m_controller->loadGeneration()) {
      m_routeIndicatorShown = true;
      m_routeIndicatorLoad = m_controller->loadGeneration();
      ++m_routeBadgeRequests;
      frame::showRouteIndicatorFromRef(*m_container);
    }
  }
  // 5
  if (m_catchup.takeStart(catchupMode())) onCatchupPlaybackStarted();
  // 6
  if (m_controller->isReady() && !m_firstStartHandled) {
    m_firstStartHandled = true;
    if (!catchupMode()) {
      // Scheduling replaces a timer that is already running, so the overlay's time counts from the
      // first ready state and not from a reveal made while the channel was still loading.
      scheduleOverlayAutoHide();
    } else if (m_catchup.armFirstAutoHide()) {
      revealCatchupBar();
    }
  }
  refreshVideoSource();
  if (changedNow) rebuild();
  // The video layer follows every notification of the controller.
  rebuild();
}

void LivePlayerScreenViewModel::onChannelStarted(const data::LiveStream& stream) {
  if (m_repository) runDetached(quietly(m_repository->recordWatch(stream)));
  prefetchPlayerEpgCache(stream);
  // A channel zapped to outside the rows whose guide line has loaded: the bar's now and next
  // from the cache at once, and from the network with the grid once the viewer stays.
  if (const auto channel = guideLineChannel(stream); !hasGuideLine(channel.streamId)) {
    runDetached(
        quietly(m_container->notifier(frame::channelEpgProvider).hydrateForStreams({channel})));
  }
  scheduleEpgNetworkPrefetch(stream);
  prefetchQuickListForStream(stream);
  // The measurements belong to the channel before. Dropping the monitor lets onPlayerUpdate create
  // a fresh one, and until then the statistics show placeholders.
  if (m_statsMonitor) m_statsMonitor->dispose();
  m_statsMonitor.reset();
  rebuild();
}

void LivePlayerScreenViewModel::refreshVideoSource() {
  const std::shared_ptr<playback::AppVideoController> player =
      m_controller ? m_controller->controller() : nullptr;
  // The source is renewed only for another player object. A zap that keeps the player therefore
  // keeps its bound surface too.
  if (m_videoSource && m_videoSource->controller() == player) return;
  m_videoSource.reset();
  // Done before the check for a missing player, so an engine that has been left behind can no
  // longer trigger rebuilds.
  disconnect(m_playingWatch);
  if (!player) return;
  m_videoSource = std::make_unique<playback::AppVideoSurfaceSource>(player);
  // The surface is ready once the engine plays, which the player's value records without a
  // notification: the picture shows then, not at the controller's next notification (after its
  // start's fixed wait). Queued: the value takes the change first.
  if (playback::MpvPlayer* engine = player->mpvPlayer()) {
    m_playingWatch = connect(
        engine, &playback::MpvPlayer::playingChanged, this, [this] { rebuild(); },
        Qt::QueuedConnection);
  }
}

bool LivePlayerScreenViewModel::compact() const {
  // Before the first layout there is no size and the answer is false. The limit itself is not
  // compact: only a width below kCompactWidth is.
  if (!m_window || m_window->first >= kCompactWidth) return false;
  return !(m_container && frame::deviceFlag(m_container->read(frame::isFireTvDeviceProvider)));
}

void LivePlayerScreenViewModel::windowChanged(double width, double height) {
  if (width <= 0 || height <= 0) return;  // not laid out yet
  // Read before the new size is stored, because compact depends on m_window and the comparison
  // below needs the old answer.
  const bool wasCompact = compact();
  m_window = std::make_pair(width, height);
  if (m_epgBar) m_epgBar->setWindow(width, height);
  if (compact() != wasCompact) rebuild();
  if (!m_controller || m_exiting) return;
  // The work waits for a frame and then reads m_window afresh, so when several changes arrive
  // quickly each action applies the latest size. The checks are repeated there, as the exit may
  // begin in between.
  afterFrame([this] { applyWindowChange(); });
}

void LivePlayerScreenViewModel::applyWindowChange() {
  if (!m_controller || m_exiting) return;
  if (compact()) {
    // A compact answer implies a known window size, so m_window can be read without another check.
    if (m_window->first > m_window->second) {
      ui::MobilePlayerImmersive::enter();
    } else {
      ui::MobilePlayerImmersive::leave();
      // In portrait the open list hides the picture. With the previewed row forgotten, OK on the
      // playing row starts it again as a preview and does not count as the second OK that closes
      // the list.
      if (quickListVisible()) m_quickList.setPreviewStreamId(std::nullopt);
    }
  }
  const support::LifeToken::Watch alive = m_alive.watch();
  auto refresh = [](std::shared_ptr<playback::LivePlayerController> controller,
                    support::LifeToken::Watch alive,
                    LivePlayerScreenViewModel* self) -> QCoro::Task<void> {
    // A failed refresh is swallowed, so the rebuild with the new layout still follows.
    try {
      co_await controller->refreshVideoSurface();
    } catch (...) {
    }
    if (alive.alive()) self->rebuild();
  };
  runDetached(refresh(m_controller, alive, this));
}

// Warm-ups and prefetches -------------------------------------------------------------------

void LivePlayerScreenViewModel::warmIndexes() {
  if (!m_repository) return;
  auto warm = [](std::shared_ptr<catalogue::LiveRepository> repository) -> QCoro::Task<void> {
    try {
      const std::vector<data::LiveStream> all = co_await repository->getAllLiveStreams(false);
      auto& groups = catalogue::LiveChannelGroupService::instance();
      // A catalogue of one channel or none leaves the group index as it was, and an empty one
      // leaves the catch-up index alone too, so a poor answer does not wipe out a better index.
      if (all.size() >= 2) groups.rebuildIndexFromCatalog(all);
      if (!all.empty()) groups.indexCatchupCatalog(all);
    } catch (...) {
    }
  };
  runDetached(warm(m_repository));
}

void LivePlayerScreenViewModel::prefetchPlayerEpgCache(data::LiveStream stream) {
  auto epg = m_container->read(frame::epgRepositoryProvider);
  if (!epg) return;
  // Guides are kept under the id of the list's entry, which openEpgGuide and the archive panel
  // also use for their lookups. Storing under the playing stream's id could put the guide where
  // neither finds it.
  stream = guideLineChannel(stream);
  auto read = [](std::shared_ptr<panel::EpgRepository> epg, data::LiveStream stream,
                 support::LifeToken::Watch alive,
                 LivePlayerScreenViewModel* self) -> QCoro::Task<void> {
    try {
      std::vector<data::EpgEntry> entries =
          co_await epg->getCachedGridForStream(stream.streamId, stream);
      // An empty answer is not stored: it would replace a guide already held, and the archive
      // panel would take the channel as cached and skip its own read.
      if (alive.alive() && !entries.empty())
        self->m_guides.store(stream.streamId, std::move(entries));
    } catch (...) {
    }
  };
  runDetached(read(epg, std::move(stream), m_alive.watch(), this));
}

void LivePlayerScreenViewModel::prefetchPlayerEpgNetwork(data::LiveStream stream) {
  auto epg = m_container->read(frame::epgRepositoryProvider);
  if (!epg) return;
  stream = guideLineChannel(stream);
  // Copied out first: the stream is moved within the same call, and the order in which arguments
  // are evaluated is not fixed, so reading the id there could come after the move.
  const std::int64_t id = stream.streamId;
  runDetached(quietly(epg->prefetchGridForStream(id, std::move(stream))));
}

void LivePlayerScreenViewModel::scheduleEpgNetworkPrefetch(const data::LiveStream& stream) {
  m_epgPrefetchStream = stream;
  // Assigning the new handle drops the timer before it. During quick zapping the wait starts over
  // with each channel, and only the one the viewer stays on for kEpgPrefetchDelay is fetched from
  // the network.
  m_epgPrefetchTimer = startTimer(kEpgPrefetchDelay, [this] {
    if (!m_epgPrefetchStream) return;
    prefetchPlayerEpgNetwork(*m_epgPrefetchStream);
    // Asked again when the timer falls due, since the line may have arrived meanwhile through the
    // cache read that onChannelStarted begins.
    if (const auto channel = guideLineChannel(*m_epgPrefetchStream);
        !hasGuideLine(channel.streamId)) {
      runDetached(
          quietly(m_container->notifier(frame::channelEpgProvider).prioritizeStream(channel)));
    }
  });
}

// The playing stream can differ from the list entry it was started from, and guide data is wanted
// for the entry. The argument serves only while the controller has no entry to offer.
data::LiveStream LivePlayerScreenViewModel::guideLineChannel(const data::LiveStream& stream) const {
  if (m_controller) {
    if (auto current = m_controller->currentListStream()) return *current;
  }
  return stream;
}

bool LivePlayerScreenViewModel::hasGuideLine(std::int64_t streamId) const {
  return m_container->notifier(frame::channelEpgProvider).state().nowByStream.contains(streamId);
}

// The parental choke point ------------------------------------------------------------------

bool LivePlayerScreenViewModel::isLocked(const data::LiveStream& stream) const {
  if (!m_parental) return false;
  // The present time goes into the check, so the answer for one and the same channel can change
  // between calls and should not be stored.
  return frame::isLockedChannel(*m_parental, m_container->read(frame::parentalSessionProvider),
                                stream, support::Clock::system().nowMs());
}

// Channels picked by number, from the list or as the last one pass here, and the viewer is asked
// only about a locked one. The question can stay open for a long time, so callers check their
// watch afterwards. Stepping with zapByDelta does not come here, because it passes over locked
// channels.
QCoro::Task<bool> LivePlayerScreenViewModel::mayPlay(data::LiveStream stream) {
  if (!isLocked(stream)) co_return true;
  // For stream 42 the label is live:42.
  std::string label = "live:" + std::to_string(stream.streamId);
  const bool granted = co_await frame::requestAdultAccess(
      *m_container, std::move(label), stream.isAdult, stream.categoryName, this);
  co_return granted;
}

// Zapping, numbers, last channel ------------------------------------------------------------

QCoro::Task<void> LivePlayerScreenViewModel::zapByDelta(int delta) {
  const support::LifeToken::Watch alive = m_alive.watch();
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  if (!controller || delta == 0) co_return;
  // A list of one channel has nowhere to go: the picture is not bound anew.
  if (controller->streams().size() < 2) co_return;
  // Asked after the checks above, so a press that cannot lead anywhere does not reach the zapper's
  // own timing.
  if (!m_zapper.admitZap(nowMs())) co_return;
  PlayerBackGuard::suppressShellBack();
  // The reference is read only up to the first await; after that the controller is free to replace
  // its list.
  const std::vector<data::LiveStream>& list = controller->streams();
  const int size = static_cast<int>(list.size());
  const bool anyLocked =
      std::any_of(list.begin(), list.end(), [this](const auto& s) { return isLocked(s); });
  if (!anyLocked || size < 2) {
    // Only the sign counts: -3 goes back one channel just as -1 does. Zero has already returned at
    // the top.
    if (delta < 1) {
      co_await controller->previousChannel();
    } else {
      co_await controller->nextChannel();
    }
  } else {
    // Locked channels are stepped over without a question.
    const std::optional<data::LiveStream> target =
        LiveChannelZapper::nextUnlocked(list, controller->index(), delta < 1 ? -1 : 1,
                                        [this](const data::LiveStream& s) { return isLocked(s); });
    // No unlocked channel was found in that direction, so the present one goes on playing.
    if (!target) co_return;
    co_await controller->switchToStream(*target);
  }
  if (!alive.alive()) co_return;
  co_await controller->refreshVideoSurface();
  if (!alive.alive()) co_return;
  // The switch may have brought a new player, so the surface source is matched to it before the
  // rebuild shows it.
  refreshVideoSource();
  rebuild();
}

void LivePlayerScreenViewModel::appendNumericDigit(int digit) { m_zapper.appendDigit(digit); }

void LivePlayerScreenViewModel::onNumberDue() { runDetached(applyNumericZap()); }

QCoro::Task<void> LivePlayerScreenViewModel::applyNumericZap() {
  const support::LifeToken::Watch alive = m_alive.watch();
  // The number is taken into a local before the await, so digits typed while the adult question is
  // open cannot change the target of this zap.
  const QString typed = m_zapper.takeNumber();
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  if (!controller) co_return;
  const std::optional<data::LiveStream> target =
      LiveChannelZapper::channelOfNumber(controller->streams(), typed);
  if (!target) co_return;
  // A number that names no channel has returned already, so the viewer is asked only about a
  // channel that exists. A refusal leaves the playing channel as it is.
  const bool allowed = co_await mayPlay(*target);
  if (!allowed || !alive.alive()) co_return;
  co_await controller->switchToStream(*target);
  if (!alive.alive()) co_return;
  refreshVideoSource();
  rebuild();
}

QCoro::Task<void> LivePlayerScreenViewModel::switchToLastChannel() {
  const support::LifeToken::Watch alive = m_alive.watch();
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  std::shared_ptr<catalogue::LiveRepository> repository =
      m_container->read(frame::liveRepositoryProvider);
  if (!controller || !repository || !controller->currentStream()) co_return;
  const std::int64_t playing = controller->currentStream()->streamId;
  std::optional<data::LiveStream> previous;
  try {
    previous = co_await repository->getPreviousZapChannel(playing);
  } catch (...) {
    // A history that cannot be read counts as no previous channel: the key press simply has no
    // effect.
    co_return;
  }
  if (!previous || !alive.alive()) co_return;
  // The gate must see a locked channel as locked.
  previous = LiveChannelZapper::listCopy(controller->streams(), *previous);
  const bool allowed = co_await mayPlay(*previous);
  if (!allowed || !alive.alive()) co_return;
  co_await controller->switchToStream(*previous);
  if (!alive.alive()) co_return;
  refreshVideoSource();
  rebuild();
}

// Back and exit ------------------------------------------------------------------------------

bool LivePlayerScreenViewModel::catchupMode() const {
  return m_controller && m_controller->catchupEntry().has_value();
}

bool LivePlayerScreenViewModel::catchupFailed() const {
  // The mode is tested first because it also proves that the controller exists. An error text that
  // is present but empty does not count as a failure.
  return catchupMode() && m_controller->errorMessage() && !m_controller->errorMessage()->empty();
}

// One Back undoes one thing, the topmost first: a failed replay, the stop question, a running
// replay (which asks before it ends), the archive panel, the quick list, and at last the screen
// itself. Before the controller exists nothing happens. Changing the order would let Back leave
// the player while something still covers it.
QCoro::Task<void> LivePlayerScreenViewModel::handleBackDuringPlayback() {
  if (catchupFailed()) {
    co_await abortFailedCatchup();
  } else if (catchupStopConfirmVisible()) {
    onCatchupStopDismissed();
  } else if (!m_controller) {
  } else if (catchupMode()) {
    confirmStopCatchup();
  } else if (archivePanelVisible()) {
    closeArchiveEpgPanel();
  } else if (quickListVisible()) {
    closeQuickList();
  } else {
    co_await exitPlayer();
  }
}

// The same Back can reach the screen twice, as a key and as a pop the router refused. Whoever
// handled the key sets m_suppressNextPop, and the second arrival ends here without closing another
// layer. A pop that comes without the flag is treated as a Back of its own.
void LivePlayerScreenViewModel::popRefused() {
  if (m_suppressNextPop) {
    // Used up by one pop, so the viewer's next Back acts again.
    m_suppressNextPop = false;
    PlayerBackGuard::suppressShellBack();
  } else if (catchupFailed()) {
    runDetached(abortFailedCatchup());
  } else if (catchupStopConfirmVisible()) {
    onCatchupStopDismissed();
  } else if (archivePanelVisible()) {
    PlayerBackGuard::suppressShellBack();
    closeArchiveEpgPanel();
  } else if (quickListVisible()) {
    PlayerBackGuard::suppressShellBack();
    m_suppressNextPop = true;
    if (m_quickList.pickerOpen()) {
      onQuickListCategoryPickerClose();
    } else {
      closeQuickList();
    }
  } else {
    runDetached(handleBackDuringPlayback());
  }
}

void LivePlayerScreenViewModel::shellBack() {
  // Every exit is the one exit: the position is stored and the stop awaited.
  runDetached(exitPlayer());
}

QCoro::Task<void> LivePlayerScreenViewModel::exitPlayer() {
  const support::LifeToken::Watch alive = m_alive.watch();
  // A second Back during the awaited stop returns here. The flag also keeps window changes and the
  // opening of the archive panel from starting new work while the screen is on its way out.
  if (m_exiting) co_return;
  m_exiting = true;
  PlayerBackGuard::suppressShellBack();
  support::state::ProviderContainer& c = *m_container;
  std::optional<data::LiveStream> channel;
  if (m_controller) {
    channel = m_controller->currentListStream();
    if (!channel) channel = m_controller->currentStream();
  }
  // Read once, before the stop is awaited, so that storing the position and choosing where the
  // focus returns rest on the same answer.
  const bool fromSportHub = c.read(frame::sportHubPendingReturnProvider).has_value();
  const std::optional<std::string> categoryId =
      c.read(frame::liveStreamsProvider).selectedCategoryId;
  // The position is stored only for a return to the channel list: not when the viewer came from
  // the sport hub, and not without a selected category to store it under. It runs detached, so the
  // exit does not wait for it.
  if (channel && !fromSportHub && categoryId) {
    runDetached(quietly(c.notifier(frame::appPreferencesProvider)
                            .setLastLiveBrowse(categoryId, channel->streamId)));
  }
  // The stop is awaited, at most 2 s: a stuck player never keeps the viewer in the screen.
  if (std::shared_ptr<playback::LivePlayerController> controller = m_controller) {
    // Shared with the detached stop, which may finish after the loop below has given up and this
    // coroutine has returned. A plain local would be gone by then.
    auto stopped = std::make_shared<bool>(false);
    auto stop = [](std::shared_ptr<playback::LivePlayerController> controller,
                   std::shared_ptr<bool> stopped) -> QCoro::Task<void> {
      try {
        // A stop that throws sets the flag as well, so a failure lets the exit go on and does not
        // use up the whole limit.
        co_await controller->stopImmediately();
      } catch (...) {
      }
      *stopped = true;
    };
    runDetached(stop(controller, stopped));
    // Looks every 20 ms whether the stop is done; with a limit of 2 s that makes at most 100
    // waits. The waits use the runtime, so a manual timeline can drive them.
    for (auto waited = 0ms; !*stopped && waited < kStopLimit; waited += 20ms) {
      co_await m_runtime.wait(20ms);
    }
  }
  if (!alive.alive()) co_return;
  popRoute();
  afterFrame([this, fromSportHub] {
    if (fromSportHub) {
      frame::requestSportHubReturnFocus(*m_container);
    } else {
      frame::requestLiveReturnToChannels(*m_container);
    }
  });
  PlayerBackGuard::suppressShellBack();
}

// Keys ----------------------------------------------------------------------------------------

bool LivePlayerScreenViewModel::keyEvent(bool press, int key, int modifiers, bool autoRepeat) {
  // The destructor resets the key layer before the object is gone, and an event arriving then is
  // left unconsumed.
  if (!m_keys) return false;
  return m_keys->feed(press, key, modifiers, autoRepeat);
}

// Called back by the key layer for each folded stroke; true means consumed. The checks go from the
// topmost cover down: the question and the quick list leave their keys to the part in focus, a
// failed replay answers only to Back, the archive panel holds keys back, and only an uncovered
// player reaches handleNormalKey.
bool LivePlayerScreenViewModel::handleKey(const KeyStroke& stroke) {
  if (gone()) return false;
  const std::optional<TvKey> key = tvKeyOfStroke(stroke);
  const bool down = stroke.phase == KeyPhase::press;
  const bool up = stroke.phase == KeyPhase::release;
  // 1
  if (!m_controller) return false;
  // 2
  if (catchupStopConfirmVisible()) return false;
  // 3
  if (catchupFailed()) {
    if (down && key && FireTvKeys::isNavigationBack(*key)) {
      runDetached(abortFailedCatchup());
      return true;
    }
    return false;
  }
  // 4
  if (archivePanelVisible()) {
    const bool back = key && FireTvKeys::isBack(*key);
    if (back && down) {
      closeArchiveEpgPanel();
      return true;
    }
    if (back && up) return true;
    // Presses and repeats of other keys are consumed here, so none of them can zap or seek behind
    // the panel, while their releases pass through.
    return !up;
  }
  // 5
  if (quickListVisible()) {
    if (!key || !FireTvKeys::isNavigationBack(*key)) return false;
    PlayerBackGuard::suppressShellBack();
    // Press and repeat act, the release is only consumed. The picker lies over the list, so it
    // closes first and the list stays open behind it.
    if (!up) {
      m_suppressNextPop = true;
      if (m_quickList.pickerOpen()) {
        onQuickListCategoryPickerClose();
      } else {
        closeQuickList();
      }
    }
    return true;
  }
  // 6
  return handleNormalKey(stroke);
}

// The last-channel setting decides which key has a meaning for its hold. With longBack, Back waits
// for its release to tell brief from held, and OK acts on its release whatever its length.
// Otherwise Back acts on its press, and OK waits for the release, where a held one switches to the
// last channel.
bool LivePlayerScreenViewModel::handleNormalKey(const KeyStroke& stroke) {
  const data::TvExperienceSettings settings = m_container->read(frame::tvSettingsProvider).settings;
  const bool longBack = settings.lastChannelTrigger == data::LastChannelTrigger::longBack;
  const std::optional<TvKey> key = tvKeyOfStroke(stroke);
  const bool down = stroke.phase == KeyPhase::press;
  const bool repeat = stroke.phase == KeyPhase::repeat;
  const bool catchup = catchupMode();

  if (stroke.phase == KeyPhase::release) {
    bool consumed = false;
    // The release of a seek key commits what its press and repeats have moved through seekCatchup.
    // It is consumed even when only the release was seen.
    if (catchup && key &&
        (*key == TvKey::arrowLeft || *key == TvKey::arrowRight || *key == TvKey::mediaRewind ||
         *key == TvKey::mediaFastForward)) {
      commitCatchupScrub();
      return true;
    }
    if (key && FireTvKeys::isNavigationBack(*key)) {
      onBackReleased(stroke, consumed);
      return consumed;
    }
    if (key && FireTvKeys::isOkSelect(*key)) {
      onOkReleased(stroke, consumed);
      return consumed;
    }
    return false;
  }

  if (down) {
    if (key && FireTvKeys::isMediaPlayPause(*key)) {
      onPlayPause();
      return true;
    }
    if (key && FireTvKeys::isMenu(*key)) {
      if (catchup) {
        confirmStopCatchup();
      } else {
        showPlayerOptions();
      }
      return true;
    }
    if (key && FireTvKeys::isNavigationBack(*key)) {
      m_keys->backPressed(stroke.atMs);
      // Only the press time has been noted: onBackReleased decides later by the length of the
      // hold, so acting here would run Back twice.
      if (longBack) return true;
      // Without longBack the press is not finished here. It runs on through the switch, which has
      // no case for it, to the Back handling at the end.
      PlayerBackGuard::suppressShellBack();
    } else if (key && *key == TvKey::backspace) {
      return m_zapper.removeDigit();
    } else if (key && *key == TvKey::exit) {
      return true;
    } else if (const std::optional<int> digit = LiveChannelZapper::digitFromKey(stroke.key)) {
      appendNumericDigit(*digit);
      return true;
    } else if (key && FireTvKeys::isOkSelect(*key)) {
      m_keys->okPressed(stroke.atMs);
      // With longBack the press falls through unconsumed, and the release alone advances the
      // overlay.
      if (!longBack) return true;
    }
  }

  if (!down && !repeat) return false;
  if (!key) return false;
  switch (*key) {
    case TvKey::arrowLeft:
      if (catchup) {
        // A press seeks 15 s and each repeat 45 s: holding Left for one press and two repeats asks
        // for 15 + 45 + 45 = 105 s back. Outside catch-up only the press counts, so a held key
        // does not ask for the panel again.
        seekCatchup(repeat ? -45s : -15s);
        return true;
      }
      if (!down) return false;
      openArchiveEpgPanel();
      return true;
    case TvKey::arrowRight:
      if (catchup) {
        seekCatchup(repeat ? 45s : 15s);
        return true;
      }
      if (!down) return false;
      openQuickList();
      return true;
    case TvKey::arrowUp:
    case TvKey::arrowDown:
    case TvKey::channelUp:
    case TvKey::channelDown: {
      // Repeats are refused, so holding the key moves one channel and not a whole run of them.
      if (catchup || !down) return false;
      // The mapping is judged on a Qt key event, so one is built from the stroke. Its type is
      // fixed, because only presses get this far.
      const QKeyEvent event(QEvent::KeyPress, stroke.key, stroke.modifiers);
      runDetached(zapByDelta(ui::ChannelZapKeys::zapDelta(event, settings.channelZapMapping)));
      return true;
    }
    case TvKey::mediaRewind:
      if (!catchup) return false;
      // The media keys repeat in larger steps than the arrows: one press and two repeats give 15 +
      // 60 + 60 = 135 s.
      seekCatchup(repeat ? -60s : -15s);
      return true;
    case TvKey::mediaFastForward:
      if (!catchup) return false;
      seekCatchup(repeat ? 60s : 15s);
      return true;
    default:
      break;
  }
  if (FireTvKeys::isNavigationBack(*key) && down && !longBack) {
    if (catchupFailed()) {
      runDetached(abortFailedCatchup());
    } else {
      runDetached(handleBackDuringPlayback());
    }
    return true;
  }
  return false;
}

void LivePlayerScreenViewModel::onOkReleased(const KeyStroke& stroke, bool& consumed) {
  const bool longBack = m_container->read(frame::tvSettingsProvider).settings.lastChannelTrigger ==
                        data::LastChannelTrigger::longBack;
  // The hold is ended before the mode is considered, so the press time does not stay behind for a
  // later release, even when the setting changes between two presses.
  const LivePlayerKeyPresses::Hold hold = m_keys->okReleased(stroke.atMs);
  if (longBack) {
    advanceOkOverlay();
    consumed = true;
    return;
  }
  // The press went elsewhere, for instance to a sheet that has closed since. Acting on its release
  // would change the overlay without a press made for it, so the stroke stays unconsumed.
  if (hold == LivePlayerKeyPresses::Hold::none) return;
  consumed = true;
  if (hold == LivePlayerKeyPresses::Hold::held) {
    runDetached(switchToLastChannel());
  } else {
    advanceOkOverlay();
  }
}

void LivePlayerScreenViewModel::onBackReleased(const KeyStroke& stroke, bool& consumed) {
  // The release is consumed in both modes, even when its press was never seen here, so it does not
  // travel on as a Back of its own.
  consumed = true;
  const bool longBack = m_container->read(frame::tvSettingsProvider).settings.lastChannelTrigger ==
                        data::LastChannelTrigger::longBack;
  // In this mode the press has done the work already. The time it noted stays until the next press
  // overwrites it or focusLeft clears it.
  if (!longBack) return;
  const LivePlayerKeyPresses::Hold hold = m_keys->backReleased(stroke.atMs);
  if (hold == LivePlayerKeyPresses::Hold::none) return;
  if (hold == LivePlayerKeyPresses::Hold::held) {
    runDetached(switchToLastChannel());
  } else {
    runDetached(handleBackDuringPlayback());
  }
}

void LivePlayerScreenViewModel::leftArrowShortcut() {
  if (m_overlay.panelOnTop() || !m_controller) return;
  if (catchupMode()) {
    // This shortcut steps by 10 s, whereas the arrow key in handleNormalKey steps by 15 s.
    seekCatchup(-10s);
  } else {
    openArchiveEpgPanel();
  }
}

void LivePlayerScreenViewModel::shellNextChannel() {
  if (m_controller) runDetached(zapByDelta(1));
}

void LivePlayerScreenViewModel::shellPreviousChannel() {
  if (m_controller) runDetached(zapByDelta(-1));
}

void LivePlayerScreenViewModel::shellDigit(int digit) { appendNumericDigit(digit); }

void LivePlayerScreenViewModel::shellSearch() { openQuickList(); }

void LivePlayerScreenViewModel::backButton() { runDetached(handleBackDuringPlayback()); }
void LivePlayerScreenViewModel::nextButton() { runDetached(zapByDelta(1)); }
void LivePlayerScreenViewModel::previousButton() { runDetached(zapByDelta(-1)); }
void LivePlayerScreenViewModel::channelListButton() { openQuickList(); }

bool LivePlayerScreenViewModel::gestureLayerEnabled() const {
  // The layer is off while anything covers the picture, so a drag meant for the cover does not
  // change brightness or the like beneath it.
  if (!compact() || !m_container || overlayVisible() || quickListVisible() ||
      archivePanelVisible() || catchupStopConfirmVisible()) {
    return false;
  }
  return m_container->read(frame::appPreferencesProvider).preferences.touchGesturesEnabled;
}

bool LivePlayerScreenViewModel::pullRevealEnabled() const {
  const bool landscape = m_window && m_window->first > m_window->second;
  // At least two channels are needed, as a list of one offers nothing to change to.
  return compact() && landscape && m_controller && m_controller->streams().size() >= 2 &&
         !quickListVisible();
}

bool LivePlayerScreenViewModel::compactBackVisible() const {
  return compact() && m_controller && !overlayVisible() && !quickListVisible() &&
         !archivePanelVisible() && !catchupStopConfirmVisible();
}

bool LivePlayerScreenViewModel::guideEnabled() const {
  return m_controller && m_controller->currentStream().has_value();
}

void LivePlayerScreenViewModel::guideButton() {
  if (!guideEnabled()) return;
  // guideEnabled has just found a playing stream, so one of the two lookups yields a channel and
  // the dereference below holds.
  std::optional<data::LiveStream> stream = m_controller->currentListStream();
  if (!stream) stream = m_controller->currentStream();
  runDetached(openEpgGuide(*stream));
}

void LivePlayerScreenViewModel::seekCatchup(Duration by) {
  if (!m_controller) return;
  // The seek runs detached, so the bar appears at once and does not wait for the player. Each
  // further seek shows it again and restarts its time.
  runDetached(quietly(m_controller->seekRelative(by)));
  revealCatchupBar();
}

void LivePlayerScreenViewModel::commitCatchupScrub() {
  if (m_controller) runDetached(quietly(m_controller->commitCatchupScrub()));
}

void LivePlayerScreenViewModel::onPlayPause() {
  if (m_controller) runDetached(quietly(m_controller->togglePlayPause()));
}

// Gestures -------------------------------------------------------------------------------------

void LivePlayerScreenViewModel::videoClicked() { advanceOkOverlay(); }

void LivePlayerScreenViewModel::videoDoubleClicked(double x, double width) {
  if (!m_controller || width <= 0) return;
  // The left 35 % zaps back, the right 35 % forward, and the middle does nothing: at a width of
  // 1000, a click at 300 goes back, at 500 nowhere and at 700 forward.
  if (x < width * 0.35) {
    runDetached(zapByDelta(-1));
  } else if (x > width * 0.65) {
    runDetached(zapByDelta(1));
  }
}

void LivePlayerScreenViewModel::videoDragEnded(double velocityX) {
  if (!m_container->read(frame::appPreferencesProvider).preferences.touchGesturesEnabled) return;
  // Slower drags do not count as a swipe. A speed of 120 zaps back, -120 forward and 50 does
  // nothing, while exactly 80 still counts.
  if (std::abs(velocityX) < 80) return;
  runDetached(zapByDelta(velocityX > 0 ? -1 : 1));
}

// Overlay levels -------------------------------------------------------------------------------

bool LivePlayerScreenViewModel::coveredDuringStart() const {
  // The options and the sheets are kept outside m_overlay, so its own answer alone would miss
  // them.
  return m_overlay.panelOnTop() || m_options.visible() || (m_sheets && m_sheets->hasSheet());
}

void LivePlayerScreenViewModel::revealOverlayLevel1() {
  if (gone()) return;
  m_overlay.reveal();
  // Has to follow the reveal, which cancels the running timer: the other way round the overlay
  // would stay for good.
  scheduleOverlayAutoHide();
}

void LivePlayerScreenViewModel::advanceOkOverlay() {
  if (gone()) return;
  if (catchupMode()) {
    advanceCatchupOk();
    return;
  }
  m_overlay.advance();
  // When the cycle has just reached hidden there is nothing left to time, and advance has already
  // cancelled the old timer. Level 2 reached by OK is timed just like level 1.
  if (m_overlay.infoVisible()) scheduleOverlayAutoHide();
}

void LivePlayerScreenViewModel::scheduleOverlayAutoHide() {
  // The information overlay is not timed during a replay, where the catch-up bar has a timer of
  // its own.
  if (gone() || catchupMode()) return;
  m_overlay.scheduleAutoHide(
      data::overlayTimeoutDelay(m_container->read(frame::overlayTimeoutProvider)));
}

void LivePlayerScreenViewModel::advanceCatchupOk() {
  if (!m_controller) return;
  // The first OK only brings the bar up. While it shows, OK toggles play and pause and starts the
  // bar's time again.
  if (m_catchup.barVisible()) {
    onPlayPause();
    m_catchup.hideBarLater();
  } else {
    revealCatchupBar();
  }
}

void LivePlayerScreenViewModel::refocusPlayerKeys() {
  // A sheet opened meanwhile (an options entry's) keeps the keys.
  afterFrame([this] {
    if (!m_overlay.panelOnTop() && !(m_sheets && m_sheets->hasSheet())) emit focusKeysRequested();
  });
}

bool LivePlayerScreenViewModel::keysTakeInitialFocus() const { return !m_overlay.panelOnTop(); }

// Quick list, options, archive and catch-up ----------------------------------------------------

PlayerMenuContext LivePlayerScreenViewModel::menuContext() const {
  // Until the first layout reports a size, 1280 by 720 is assumed, so the menu has usable
  // dimensions.
  const auto [width, height] = m_window.value_or(std::make_pair(1280.0, 720.0));
  return {m_container, m_sheets.get(), m_snack.get(), width, height};
}

// Collects one record for the menu: what it displays is read now, and what its entries do is
// passed as callbacks that act on the screen later. Entries that make no sense for the present
// channel keep their callback unset.
void LivePlayerScreenViewModel::showPlayerOptions() {
  // 1
  if (!m_controller || gone() || m_options.visible()) return;
  // 2
  const std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  const std::optional<data::LiveStream> playing = controller->currentStream();
  std::optional<data::LiveStream> stream = controller->currentListStream();
  if (!stream) stream = playing;
  // 3
  PlayerOptionsMenu::Live live;
  live.stream = stream;
  live.channelGroup = controller->currentChannelGroup();
  live.controller = controller->controller();
  live.statsMonitor = m_statsMonitor.get();
  live.qualityLabel = fromStd(controller->qualityLabel());
  live.audioOnly = m_audioOnly;
  live.diagnosticsShown = m_showStats;
  const support::LifeToken::Watch alive = m_alive.watch();
  // Wraps a step so that it runs only while the screen lives, since the menu holds the callbacks
  // and may call one late. The open argument list lets one wrapper serve callbacks without a value
  // as well as the diagnostics switch, which passes a bool.
  auto whileShown = [this, alive](auto step) {
    return [this, alive, step = std::move(step)](auto... args) {
      if (alive.alive()) step(this, args...);
    };
  };
  if (live.channelGroup) {
    // Held weakly, so an open menu does not keep the controller alive. This step touches only the
    // controller and therefore needs no watch on the screen.
    std::weak_ptr<playback::LivePlayerController> weak = controller;
    live.onSwitchQuality = [weak](std::optional<catalogue::LiveQualityTier> tier) {
      if (auto c = weak.lock()) runDetached(c->switchQuality(tier));
    };
  }
  const bool bothStreams = stream && playing;
  if (bothStreams && m_container &&
      m_container->read(frame::liveChannelGroupServiceProvider)->hasArchiveForList(*stream)) {
    // The channel is copied when the menu opens, so a channel change behind the menu does not
    // alter whose archive the entry shows.
    live.onOpenArchive = whileShown([s = *stream](LivePlayerScreenViewModel* self) {
      if (!self->m_container) return;
      self->openArchive(self->m_container->read(frame::streamEpgGridProvider(s.streamId)), s);
    });
  }
  if (bothStreams) {
    live.onOpenGuide = whileShown(
        [s = *stream](LivePlayerScreenViewModel* self) { runDetached(self->openEpgGuide(s)); });
  }
  live.onOpenChannelList =
      whileShown([](LivePlayerScreenViewModel* self) { self->openQuickList(); });
  live.onEditGuideTransparency =
      whileShown([](LivePlayerScreenViewModel* self) { self->openEpgTransparencyEditor(); });
  live.onToggleAudioOnly =
      whileShown([](LivePlayerScreenViewModel* self) { self->toggleAudioOnly(); });
  live.onDiagnosticsChanged =
      whileShown([](LivePlayerScreenViewModel* self, bool on) { self->setShowStats(on); });
  // The overlay comes back at level 1, unless the chosen entry opened a panel or a sheet of
  // its own (the quick list, the guide transparency editor with its level 2), which leads on.
  live.onClosed = whileShown([](LivePlayerScreenViewModel* self) {
    self->m_options.closed();
    if (!self->m_overlay.panelOnTop() && !self->m_sheets->hasSheet()) self->revealOverlayLevel1();
    self->rebuild();
    self->refocusPlayerKeys();
  });
  // Marked open before the menu appears: the check at the top refuses a second opening from here
  // on, and the onClosed callback clears the mark.
  m_options.show();
  rebuild();
  runDetached(PlayerOptionsMenu::showLive(menuContext(), std::move(live)));
}

void LivePlayerScreenViewModel::toggleAudioOnly() {
  // The controller is not told. The flag works through the getters: surfaceBound answers false,
  // and videoState gives AudioOnly where it would give Video.
  m_audioOnly = !m_audioOnly;
  rebuild();
}

void LivePlayerScreenViewModel::openArchiveEpgPanel() {
  // The panel becomes visible only after a cache read in showArchiveEpgPanel. The flag covers that
  // gap, in which a second press would begin another opening.
  if (!m_controller || m_archivePanelOpening) return;
  runDetached(showArchiveEpgPanel());
}

void LivePlayerScreenViewModel::closeArchiveEpgPanel(bool byBack) {
  if (!archivePanelVisible()) return;
  // The shell's Back that closed the panel comes again as a refused pop; a chosen programme
  // sends none, and the viewer's next Back must act.
  if (byBack) m_suppressNextPop = true;
  m_overlay.close();
  dropArchivePanel();
  // Closing has brought level 1 back already; this adds the auto-hide timer, which the overlay
  // leaves to its callers.
  revealOverlayLevel1();
  refocusPlayerKeys();
}

// Quick channel list ---------------------------------------------------------------------------

namespace {

// Holds the repository while its answer is awaited.
QCoro::Task<std::vector<data::LiveStream>> categoryStreams(
    std::shared_ptr<catalogue::LiveRepository> repository, std::string id, std::string name,
    bool forceRefresh) {
  if (!repository) co_return {};
  std::optional<std::string> label;
  // An empty name is passed on as none, so the repository does not receive an empty label.
  if (!name.empty()) label = std::move(name);
  std::vector<data::LiveStream> rows =
      co_await repository->getStreamsForCategory(std::move(id), std::move(label), forceRefresh);
  co_return rows;
}

}  // namespace

// The list reaches the repository and the guide only through these functions. They read the
// container at each call and not when they are made, so the services may be created before the
// container has arrived.
LiveQuickList::Services LivePlayerScreenViewModel::quickListServices() {
  LiveQuickList::Services services;
  services.fetch = [this](std::string id, std::string name, bool forceRefresh) {
    // A missing container gives a null repository, which categoryStreams answers with an empty
    // list.
    std::shared_ptr<catalogue::LiveRepository> repository =
        m_container ? m_container->read(frame::liveRepositoryProvider) : nullptr;
    return categoryStreams(std::move(repository), std::move(id), std::move(name), forceRefresh);
  };
  services.hydrate = [this](const LiveQuickList::Streams& rows) {
    runDetached(quietly(m_container->notifier(frame::channelEpgProvider).hydrateForStreams(rows)));
  };
  services.refreshInBackground = [this](const LiveQuickList::Streams& rows) {
    runDetached(
        quietly(m_container->notifier(frame::channelEpgProvider).refreshInBackground(rows)));
  };
  services.applyStreams = [this](const LiveQuickList::Streams& rows) {
    runDetached(quietly(m_container->notifier(frame::channelEpgProvider).applyStreams(rows)));
  };
  services.ensureCategories = [this] {
    if (m_container->read(frame::liveCategoriesProvider).categories.empty()) {
      runDetached(quietly(frame::loadLiveCategories(*m_container)));
    }
  };
  services.changed = [this] { rebuild(); };
  return services;
}

// Tries to show rows at once. It takes the quick list's own rows if they are of the playing
// channel's category, else the playlist if its first channel is of that category, else it opens
// empty and loads. Without a category the playlist itself is shown, and without a playlist either
// nothing opens.
void LivePlayerScreenViewModel::openQuickList() {
  // 1
  if (!m_controller || !m_container) return;
  // 2
  const std::optional<data::LiveStream> current = m_controller->currentListStream();
  const std::string id = current ? current->categoryId : std::string();
  // The title is the channel's category name, else the session's title, else this text.
  std::string name = "Live TV";
  if (current && current->categoryName && !current->categoryName->empty()) {
    name = *current->categoryName;
  } else if (m_listTitle && !m_listTitle->empty()) {
    name = *m_listTitle;
  }
  // 3
  const LiveQuickList::Streams& playlist = m_controller->streams();
  LiveQuickList::Streams first;
  if (m_quickList.categoryId() == id && !m_quickList.streams().empty()) {
    first = m_quickList.streams();
  } else if (!id.empty() && !playlist.empty() && playlist.front().categoryId == id) {
    first = playlist;
  }
  // 4
  enum class Load { none, foreground, background } load = Load::none;
  auto& guide = m_container->notifier(frame::channelEpgProvider);
  if (!id.empty()) {
    if (first.empty()) {
      // There is nothing to show yet, so the load is not a background one.
      load = Load::foreground;
    } else {
      runDetached(quietly(guide.hydrateForStreams(first)));
      runDetached(quietly(guide.refreshInBackground(first)));
      // Rows borrowed from the playlist may be only part of the category, so the full list is
      // loaded behind them. This has to be decided before opened takes over the new id and rows,
      // after which the comparison would find them equal.
      if (m_quickList.categoryId() != id || m_quickList.streams().empty()) load = Load::background;
    }
  } else {
    if (playlist.empty()) return;
    first = playlist;
    runDetached(quietly(guide.hydrateForStreams(first)));
  }
  // 5
  m_quickList.opened(id, name, std::move(first));
  m_overlay.open(LivePlayerOverlay::Layer::QuickList);
  // Loaded only after the list has been told its category, so the answer meets a list that already
  // expects it.
  if (load != Load::none) {
    data::LiveCategory category;
    category.categoryId = id;
    category.categoryName = name;
    loadQuickListForCategory(category, load == Load::background);
  }
  rebuild();
  // 6: the list takes the focus from the player's keys.
  PlayerBackGuard::suppressShellBack(kQuickListBackGuard);
  m_overlay.cancelAutoHide();
}

void LivePlayerScreenViewModel::loadQuickListForCategory(const data::LiveCategory& category,
                                                         bool background) {
  // 1
  if (gone() || !m_container || !m_container->read(frame::liveRepositoryProvider)) return;
  if (category.categoryId.empty()) return;
  runDetached(quietly(m_quickList.load(category.categoryId, category.categoryName, background)));
}

int LivePlayerScreenViewModel::quickListSelectedIndex(
    const std::vector<data::LiveStream>& list) const {
  std::optional<std::int64_t> playing;
  if (m_controller) {
    if (auto current = m_controller->currentListStream()) playing = current->streamId;
  }
  return m_quickList.selectedIndex(list, playing);
}

LiveQuickList::Streams LivePlayerScreenViewModel::activeQuickList() const {
  if (quickListVisible()) return m_quickList.streams();
  return m_controller ? m_controller->streams() : LiveQuickList::Streams();
}

QCoro::Task<void> LivePlayerScreenViewModel::onQuickListSelected(int index, bool previewMode) {
  const support::LifeToken::Watch alive = m_alive.watch();
  // 1
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  if (!controller) co_return;
  // Taken as a copy: the rows can be replaced while the adult question is open, and the channel
  // chosen and the playlist sent with it must still belong together afterwards.
  const LiveQuickList::Streams list = activeQuickList();
  if (index < 0 || index >= static_cast<int>(list.size())) co_return;
  // 2
  const data::LiveStream chosen = list[static_cast<std::size_t>(index)];
  const std::optional<data::LiveStream> current = controller->currentListStream();
  // 3: the second OK on the playing, previewed row makes it full screen.
  if (previewMode && current && current->streamId == chosen.streamId &&
      m_quickList.previewStreamId() == chosen.streamId) {
    closeQuickList();
    co_return;
  }
  // Refused, the list and the playing channel stay.
  const bool allowed = co_await mayPlay(chosen);
  // The controller is compared as well, so that a choice made for one player is not carried out
  // once the screen no longer uses it.
  if (!allowed || !alive.alive() || m_controller != controller) co_return;
  if (previewMode) {
    // In preview mode the list stays open. The id noted here is what the next OK on the same row
    // is compared with to close the list.
    m_quickList.setPreviewStreamId(chosen.streamId);
    rebuild();
  } else {
    // 4
    closeQuickList();
  }
  // The whole list goes along with the channel, so that later zaps move through the rows the
  // viewer chose from.
  co_await controller->replacePlaylistAndPlay(chosen, list);
  if (!alive.alive()) co_return;
  co_await controller->refreshVideoSurface();
  if (!alive.alive()) co_return;
  refreshVideoSource();
  rebuild();
}

void LivePlayerScreenViewModel::closeQuickList(bool suppressNextPop) {
  if (!quickListVisible()) return;
  // Asked for by the panel's own close, where the Back that caused it may come again as a refused
  // pop.
  if (suppressNextPop) {
    m_suppressNextPop = true;
    PlayerBackGuard::suppressShellBack();
  }
  m_quickList.closed();
  m_overlay.close();
  // With the layer gone, this rebuild drops the panel object before level 1 is revealed with its
  // timer.
  rebuild();
  revealOverlayLevel1();
  refocusPlayerKeys();
}

void LivePlayerScreenViewModel::onQuickListCategoryBarPressed() {
  if (!m_container) return;
  if (m_container->read(frame::liveCategoriesProvider).categories.empty()) {
    runDetached(quietly(frame::loadLiveCategories(*m_container)));
  }
  m_quickList.setPickerOpen(true);
  rebuild();
}

QCoro::Task<void> LivePlayerScreenViewModel::onQuickListCategoryChosen(
    data::LiveCategory category) {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (!m_container) co_return;
  const bool granted =
      co_await frame::requestAdultCategoryAccess(*m_container, category.categoryName, this);
  // The viewer may have closed the list while the question was open. The choice is dropped then,
  // and the list keeps the category it had.
  if (!granted || !alive.alive() || !quickListVisible()) co_return;
  loadQuickListForCategory(category, false);
}

void LivePlayerScreenViewModel::onQuickListCategoryPickerClose(bool suppressNextPop) {
  if (suppressNextPop) {
    m_suppressNextPop = true;
    PlayerBackGuard::suppressShellBack();
  }
  m_quickList.setPickerOpen(false);
  rebuild();
}

void LivePlayerScreenViewModel::prefetchQuickListForStream(const data::LiveStream& stream) {
  if (stream.categoryId.empty()) return;
  // Two rows or more of the same category count as loaded, so zapping within it loads nothing.
  // With a single row or none the load is tried again.
  if (m_quickList.categoryId() == stream.categoryId && m_quickList.streams().size() >= 2) return;
  data::LiveCategory category;
  category.categoryId = stream.categoryId;
  category.categoryName = stream.categoryName.value_or("");
  loadQuickListForCategory(category, true);
}

QString LivePlayerScreenViewModel::quickListCategoryTitle() const {
  // The first text that is not empty wins: the list's category, the playing channel's category,
  // the session's title, and last a fixed word for replay or live.
  if (!m_quickList.categoryName().empty()) return fromStd(m_quickList.categoryName());
  if (m_controller) {
    if (auto playing = m_controller->currentStream();
        playing && playing->categoryName && !playing->categoryName->empty()) {
      return fromStd(*playing->categoryName);
    }
  }
  if (m_listTitle && !m_listTitle->empty()) return fromStd(*m_listTitle);
  return catchupMode() ? QStringLiteral("Replay TV") : QStringLiteral("Live TV");
}

PlayerQuickListOverlay::Inputs LivePlayerScreenViewModel::quickListInputs() const {
  PlayerQuickListOverlay::Inputs in;
  LiveQuickList::Streams list = activeQuickList();
  in.itemLabels.reserve(list.size());
  // The labels are the row numbers as text: three rows give 0, 1 and 2.
  for (std::size_t i = 0; i < list.size(); ++i) in.itemLabels.push_back(QString::number(i));
  in.currentIndex = quickListSelectedIndex(list);
  // Moved only now, because the labels and the selected index above still read the list.
  in.streams = std::move(list);
  if (m_container) {
    in.epgByStreamId = m_container->notifier(frame::channelEpgProvider).state().nowByStream;
    in.categories = m_container->read(frame::liveCategoriesProvider).categories;
  }
  in.previewStreamId = m_quickList.previewStreamId();
  in.categoryId = m_quickList.categoryId();
  in.categoryName = quickListCategoryTitle().toStdString();
  in.categoryPickerOpen = m_quickList.pickerOpen();
  in.isLoading = m_quickList.loading();
  in.hintText = QString::fromUtf8(kQuickListHint);
  return in;
}

QString LivePlayerScreenViewModel::quickListKey() const {
  return m_quickListPanel ? QStringLiteral("quick_tv_%1").arg(fromStd(m_quickListPanelCategory))
                          : QString();
}

// Matches the panel object to the state: without an open list it is dropped, within one category
// it only gets new inputs and so keeps its own state, and for another category it is replaced. It
// runs from rebuild and from the provider watches and may be called at any time.
void LivePlayerScreenViewModel::syncQuickListPanel() {
  if (!quickListVisible() || !m_container) {
    if (m_quickListPanel) dropQuickListPanel();
    return;
  }
  PlayerQuickListOverlay::Inputs inputs = quickListInputs();
  if (m_quickListPanel && m_quickListPanelCategory == m_quickList.categoryId()) {
    m_quickListPanel->setInputs(std::move(inputs));
    return;
  }
  // A list of another category starts afresh.
  dropQuickListPanel();
  const support::LifeToken::Watch alive = m_alive.watch();
  PlayerQuickListOverlay::Options options;
  options.inputs = std::move(inputs);
  options.groups = m_container->read(frame::liveChannelGroupServiceProvider);
  options.onSelected = [this, alive](int index) {
    if (alive.alive()) runDetached(onQuickListSelected(index, true));
  };
  options.onClose = [this, alive] {
    if (alive.alive()) closeQuickList(true);
  };
  options.onShowGuide = [this, alive](int index) {
    if (!alive.alive()) return;
    // The index refers to the rows as they are now, so it is checked against the present list
    // before use.
    const LiveQuickList::Streams list = activeQuickList();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    runDetached(openFullEpgLoading(list[static_cast<std::size_t>(index)], m_controller));
  };
  options.onCategoryBarPressed = [this, alive] {
    if (alive.alive()) onQuickListCategoryBarPressed();
  };
  options.onCategoryChosen = [this, alive](const data::LiveCategory& category) {
    if (alive.alive()) runDetached(onQuickListCategoryChosen(category));
  };
  options.onCategoryPickerClose = [this, alive] {
    if (alive.alive()) onQuickListCategoryPickerClose(true);
  };
  options.nowSecs = epgNow();
  options.afterFrame = [this](std::function<void()> action) { afterFrame(std::move(action)); };
  // Owned through the parent, so it goes with this object if nothing drops it sooner.
  m_quickListPanel = new PlayerQuickListOverlay(std::move(options), this);
  m_quickListPanelCategory = m_quickList.categoryId();
  // The programmes and the categories reach the open list on the next turn.
  auto again = [this, alive](const auto&, const auto&) {
    if (!alive.alive() || m_quickListSyncQueued) return;
    // Several provider changes in one turn lead to one sync: the first queues it, and the flag
    // turns the others away until it has run.
    m_quickListSyncQueued = true;
    QTimer::singleShot(0, this, [this] {
      m_quickListSyncQueued = false;
      syncQuickListPanel();
    });
  };
  m_quickListWatches.push_back(m_container->listen(frame::channelEpgProvider, again));
  m_quickListWatches.push_back(m_container->listen(frame::liveCategoriesProvider, again));
  emit quickListPanelChanged();
}

void LivePlayerScreenViewModel::dropQuickListPanel() {
  // The watches go first, so a provider change cannot ask for a sync of a panel that is being
  // taken down.
  m_quickListWatches.clear();
  m_quickListPanelCategory.clear();
  if (!m_quickListPanel) return;
  // Later: the panel may be the caller (its close).
  m_quickListPanel->deleteLater();
  m_quickListPanel = nullptr;
  emit quickListPanelChanged();
}

// Catch-up bar and questions ---------------------------------------------------------------

void LivePlayerScreenViewModel::makeCatchupParts() {
  m_catchupBar = std::make_unique<CatchupControlsBar>();
  m_stopConfirm = std::make_unique<CatchupStopConfirmOverlay>(
      *m_steadyClock, [this] { onCatchupStopDismissed(); },
      [this] { runDetached(onCatchupStopConfirmed()); });
  // Both answers of the error overlay leave the replay; the second also opens the archive panel
  // again, so another programme can be chosen.
  m_catchupError = std::make_unique<CatchupPlaybackErrorOverlay>(
      [this] { runDetached(abortFailedCatchup()); },
      [this] { runDetached(abortFailedCatchup(true)); });
}

void LivePlayerScreenViewModel::syncCatchupParts() {
  if (!m_catchupBar) return;
  const bool catchup = catchupMode();
  // Outside catch-up the bar gets neither a programme nor a controller, so it does not hold on to
  // a replay that has ended.
  m_catchupBar->setInputs(catchup ? m_controller->catchupEntry() : std::nullopt,
                          catchup ? m_controller : nullptr);
  const bool failed = catchupFailed();
  // The overlay is opened only at the change from not failed to failed. While the failure lasts,
  // further rebuilds refresh the text and do not start the overlay again.
  if (failed && !m_catchupErrorOpen) {
    m_catchupError->open(errorText());
  } else if (failed) {
    m_catchupError->setMessage(errorText());
  }
  m_catchupErrorOpen = failed;
}

bool LivePlayerScreenViewModel::catchupBarShown() const {
  return catchupMode() && m_catchup.barVisible() && !archivePanelVisible() && !quickListVisible();
}

void LivePlayerScreenViewModel::confirmStopCatchup() { openCatchupStopConfirm(); }

void LivePlayerScreenViewModel::openCatchupStopConfirm() {
  if (gone() || catchupStopConfirmVisible()) return;
  // A Back that led here may come again as a refused pop. Without the flag, popRefused would find
  // the question open and dismiss it at once.
  m_suppressNextPop = true;
  PlayerBackGuard::suppressShellBack();
  m_stopConfirm->open();
  m_overlay.ask();
}

void LivePlayerScreenViewModel::onCatchupStopDismissed() {
  if (gone()) return;
  m_overlay.dismissQuestion();
  refocusPlayerKeys();
}

QCoro::Task<void> LivePlayerScreenViewModel::onCatchupStopConfirmed() {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (gone()) co_return;
  // The question goes before the switch to live is awaited, so it does not stand there, ready for
  // a second answer, while the player works.
  m_overlay.dismissQuestion();
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  if (controller) co_await controller->switchToLive();
  if (!alive.alive()) co_return;
  revealOverlayLevel1();
  // The question held the focus: the keys take it back.
  refocusPlayerKeys();
  rebuild();
}

// Gives up a replay that could not play: the player returns to live first, and only then are the
// overlay and the focus put right. With reopenArchive the archive panel follows a frame later and
// takes the focus in place of the player's keys.
QCoro::Task<void> LivePlayerScreenViewModel::abortFailedCatchup(bool reopenArchive) {
  const support::LifeToken::Watch alive = m_alive.watch();
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  if (controller) co_await controller->switchToLive();
  if (!alive.alive()) co_return;
  m_overlay.dismissQuestion();
  // The bar is not drawn outside catch-up, as catchupBarShown asks for the mode. Marking it
  // visible leaves it ready for the next replay.
  m_catchup.showBar();
  revealOverlayLevel1();
  afterFrame([this, reopenArchive] {
    if (reopenArchive) {
      openArchiveEpgPanel();
    } else if (!m_overlay.panelOnTop()) {
      emit focusKeysRequested();
    }
  });
}

// Reached from the end of startPlayback and from onPlayerUpdate, so it may run twice for one
// start. The steps allow that: they hide, show and restart a timer, whatever the state was before.
void LivePlayerScreenViewModel::onCatchupPlaybackStarted() {
  if (gone()) return;
  m_overlay.hideInfo();
  m_catchup.showBar();
  scheduleCatchupBarAutoHide();
}

void LivePlayerScreenViewModel::revealCatchupBar() {
  if (gone()) return;
  m_catchup.showBar();
  scheduleCatchupBarAutoHide();
}

void LivePlayerScreenViewModel::scheduleCatchupBarAutoHide() {
  // The timer is meant for a bar that is drawn, so outside a replay none is started.
  if (gone() || !m_controller || !catchupMode()) return;
  m_catchup.hideBarLater();
}

void LivePlayerScreenViewModel::openEpgTransparencyEditor() {
  // 1: the bar and the details stay visible behind the sheet.
  m_overlay.showDetails();
  if (!m_container || !m_sheets) return;
  // 2
  const auto [width, height] = m_window.value_or(std::make_pair(1280.0, 720.0));
  const support::LifeToken::Watch alive = m_alive.watch();
  // The value passed at closing is ignored: level 1 and the keys come back whichever way the
  // editor was left.
  showLiveEpgTransparencySheet(*m_container, *m_sheets, width, height, [this, alive](bool) {
    // 3
    if (!alive.alive()) return;
    revealOverlayLevel1();
    refocusPlayerKeys();
  });
}

// Guide and archive panel ----------------------------------------------------------------------

namespace {

// The cached grid, else the network's; a failure of either leaves no entries and is kept.
QCoro::Task<FullGuideLoad> fetchGuide(std::shared_ptr<panel::EpgRepository> epg,
                                      data::LiveStream stream) {
  FullGuideLoad load;
  try {
    load.entries = co_await epg->getCachedGridForStream(stream.streamId, stream);
    if (load.entries.empty())
      load.entries = co_await epg->getGridForStream(stream.streamId, stream);
  } catch (...) {
    load.entries.clear();
    // Taken inside the handler, where the exception is still the current one. The sheet receives
    // it as its error, so the coroutine itself does not throw.
    load.failure = std::current_exception();
  }
  co_return load;
}

}  // namespace

// The replay callback goes into the sheet's options before the sheet and its handle exist. It
// therefore holds a shared slot, which the caller fills after opening; by the time a programme is
// chosen, the callback finds the handle there and closes the right sheet.
std::function<void(const data::EpgEntry&)> LivePlayerScreenViewModel::sheetReplay(
    SheetSlot slot, data::LiveStream archiveStream) {
  return [this, alive = m_alive.watch(), slot, archiveStream](const data::EpgEntry& e) {
    if (!alive.alive()) return;
    playCatchupFrom(archiveStream, e, [slot] {
      if (*slot) (*slot)->close();
    });
  };
}

std::function<std::int64_t()> LivePlayerScreenViewModel::epgNow() const {
  // A function and not a fixed time, so a sheet left open goes on reading the present. It captures
  // the clock and not the screen, so it needs no watch.
  return [clock = m_wallClock] { return data::epgNowSeconds(*clock); };
}

void LivePlayerScreenViewModel::playCatchupFrom(const data::LiveStream& archiveStream,
                                                const data::EpgEntry& programme,
                                                std::function<void()> closeOffer) {
  std::shared_ptr<playback::LivePlayerController> controller = m_controller;
  // The sheet or panel is closed first, and also when there is no controller left to play with.
  // The controller was copied before that, because closing runs code that changes this screen.
  if (closeOffer) closeOffer();
  if (!controller || gone()) return;
  runDetached(quietly(controller->playCatchup(archiveStream, programme, controller->streams(),
                                              controller->index())));
}

// Looks for listings from near to far: the screen's own cache, then the repository's, and the
// network only after the sheet is open. The sheet thus appears without waiting for the network,
// even if it starts empty.
QCoro::Task<void> LivePlayerScreenViewModel::openEpgGuide(data::LiveStream stream) {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (!m_container || !m_sheets) co_return;
  std::shared_ptr<panel::EpgRepository> epg = m_container->read(frame::epgRepositoryProvider);
  if (!epg) co_return;
  const data::LiveStream archive =
      m_container->read(frame::liveChannelGroupServiceProvider)->catchupStreamForList(stream);
  std::vector<data::EpgEntry> entries;
  // Copied, because a pointer from find is good only until the next store, which may erase or push
  // out that entry.
  if (const std::vector<data::EpgEntry>* cached = m_guides.find(stream.streamId)) entries = *cached;
  if (entries.empty()) {
    try {
      entries = co_await epg->getCachedGridForStream(stream.streamId, stream);
    } catch (...) {
    }
    if (!alive.alive() || !m_sheets) co_return;
  }
  auto slot = std::make_shared<SheetSlot::element_type>();
  EpgGridSheet::Options options;
  options.stream = stream;
  options.catchupStream = archive;
  options.listings = std::move(entries);
  options.nowSecs = epgNow();
  if (m_controller) options.onReplayProgram = sheetReplay(slot, archive);
  // Fewer than 40 entries are taken as an incomplete guide, and the sheet fetches the rest while
  // it is open: 39 entries load, 40 do not.
  if (options.listings.size() < 40) {
    const FullGuideLoader loader = [epg, stream]() -> QCoro::Task<std::vector<data::EpgEntry>> {
      std::vector<data::EpgEntry> grid = co_await epg->getGridForStream(stream.streamId, stream);
      co_return grid;
    };
    *slot = showEpgGridSheetGrowing(*m_sheets, std::move(options), loader);
  } else {
    // The network refresh waits until the viewer has left the sheet.
    *slot = showEpgGridSheet(*m_sheets, std::move(options), [alive, epg, stream] {
      if (alive.alive()) runDetached(quietly(epg->prefetchGridForStream(stream.streamId, stream)));
    });
  }
}

// Opens the sheet in its loading state before any data is read, unlike openEpgGuide, and fills
// that same sheet when the guide arrives. The controller is passed in so that replay is offered
// only if there was one when the viewer asked.
QCoro::Task<void> LivePlayerScreenViewModel::openFullEpgLoading(
    data::LiveStream stream, std::shared_ptr<playback::LivePlayerController> controller) {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (!m_container || !m_sheets) co_return;
  std::shared_ptr<panel::EpgRepository> epg = m_container->read(frame::epgRepositoryProvider);
  if (!epg) co_return;
  const data::LiveStream archive =
      m_container->read(frame::liveChannelGroupServiceProvider)->catchupStreamForList(stream);
  auto slot = std::make_shared<SheetSlot::element_type>();
  EpgGridSheet::Options options;
  options.stream = stream;
  options.catchupStream = archive;
  options.isLoading = true;
  options.nowSecs = epgNow();
  if (controller) options.onReplayProgram = sheetReplay(slot, archive);
  // One sheet: it turns from loading to loaded, so nothing but its own handle ever closes it.
  QPointer<EpgGridSheet> sheet = new EpgGridSheet(std::move(options));
  *slot = openLiveSheet(*m_sheets, EpgGridSheet::source(), sheet.data(), {});
  FullGuideLoad load = co_await fetchGuide(epg, stream);
  // The sheet pointer becomes null if the sheet was destroyed during the fetch, and the handle
  // tells of one that was closed. In both cases the late answer is thrown away.
  if (!alive.alive() || !sheet || !(*slot)->isOpen()) co_return;
  sheet->show(std::move(load.entries), false, false, load.failure);
}

void LivePlayerScreenViewModel::openArchive(
    const support::state::AsyncValue<std::vector<data::EpgEntry>>& gridValue,
    data::LiveStream stream) {
  if (!m_container || !m_sheets) return;
  // 1: the next read loads again.
  m_container->invalidate(frame::streamEpgGridProvider(stream.streamId));
  // 2
  const std::optional<data::EpgEntry> current =
      m_container->read(frame::channelNowEpgProvider(stream.streamId));
  const data::LiveStream archive =
      m_container->read(frame::liveChannelGroupServiceProvider)->catchupStreamForList(stream);
  // 3: a failure without data loads in a sheet of its own.
  if (!gridValue.hasValue() && !gridValue.isLoading()) {
    runDetached(openArchiveLoading(archive, std::move(stream), m_controller));
    return;
  }
  // 4
  auto slot = std::make_shared<SheetSlot::element_type>();
  ArchiveEpgSheet::Options options;
  options.channel = archive;
  // Listings, loading and error are passed on separately, because a value can hold more than one
  // of them, such as older listings during a reload.
  if (gridValue.value()) options.listings = *gridValue.value();
  options.currentProgram = current;
  options.isLoading = gridValue.isLoading();
  options.error = gridValue.error();
  options.nowSecs = epgNow();
  if (m_controller) options.onReplayProgram = sheetReplay(slot, archive);
  *slot = showArchiveEpgSheet(*m_sheets, std::move(options));
}

// Works with two sheets in turn: one shows the loading state and cannot replay anything, and after
// the fetch a second one with the entries or the failure takes its place.
QCoro::Task<void> LivePlayerScreenViewModel::openArchiveLoading(
    data::LiveStream archiveStream, data::LiveStream stream,
    std::shared_ptr<playback::LivePlayerController> controller) {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (!m_container || !m_sheets) co_return;
  std::shared_ptr<panel::EpgRepository> epg = m_container->read(frame::epgRepositoryProvider);
  if (!epg) co_return;
  const std::optional<data::EpgEntry> current =
      m_container->read(frame::channelNowEpgProvider(stream.streamId));
  ArchiveEpgSheet::Options loadingOptions;
  loadingOptions.channel = archiveStream;
  loadingOptions.currentProgram = current;
  loadingOptions.isLoading = true;
  loadingOptions.nowSecs = epgNow();
  const ui::TvSheetHandle loading = showArchiveEpgSheet(*m_sheets, std::move(loadingOptions));
  FullGuideLoad load = co_await fetchGuide(epg, stream);
  // A viewer who closed the loading sheet has left it: nothing opens behind their back.
  if (!alive.alive() || !m_sheets || !loading.isOpen()) co_return;
  loading.close();
  // A slot of its own for the second sheet, so a replay closes that one and not the loading sheet,
  // whose handle is already spent.
  auto slot = std::make_shared<SheetSlot::element_type>();
  ArchiveEpgSheet::Options options;
  options.channel = archiveStream;
  options.listings = std::move(load.entries);
  options.currentProgram = current;
  options.error = load.failure;
  options.nowSecs = epgNow();
  if (controller) options.onReplayProgram = sheetReplay(slot, archiveStream);
  *slot = showArchiveEpgSheet(*m_sheets, std::move(options));
}

std::optional<data::LiveStream> LivePlayerScreenViewModel::panelChannel() const {
  if (!m_controller) return std::nullopt;
  if (auto list = m_controller->currentListStream()) return list;
  return m_controller->currentStream();
}

QCoro::Task<void> LivePlayerScreenViewModel::showArchiveEpgPanel() {
  const support::LifeToken::Watch alive = m_alive.watch();
  // 1
  const std::optional<data::LiveStream> channel = panelChannel();
  if (!channel || !m_container) co_return;
  m_archivePanelOpening = true;
  // 2
  warmIndexes();
  runDetached(quietly(m_container->notifier(frame::channelEpgProvider).prioritizeStream(*channel)));
  // 3
  std::shared_ptr<panel::EpgRepository> epg = m_container->read(frame::epgRepositoryProvider);
  // Read before the panel opens, so it can start with entries in place. A failure is ignored,
  // since the provider loads the grid by itself afterwards.
  if (!m_guides.find(channel->streamId) && epg) {
    try {
      std::vector<data::EpgEntry> entries =
          co_await epg->getCachedGridForStream(channel->streamId, *channel);
      if (alive.alive() && !entries.empty()) m_guides.store(channel->streamId, std::move(entries));
    } catch (...) {
    }
  }
  if (!alive.alive()) co_return;
  // Cleared before the next check, so an opening that is called off there does not block later
  // ones.
  m_archivePanelOpening = false;
  // 4: the panel hides the overlay and the quick list.
  if (!m_controller || m_exiting) co_return;
  if (quickListVisible()) m_quickList.closed();
  m_overlay.cancelAutoHide();
  m_overlay.open(LivePlayerOverlay::Layer::ArchivePanel);
  if (epg) runDetached(quietly(epg->prefetchGridForStream(channel->streamId, *channel)));
  // Cache first, then the network.
  m_container->invalidate(frame::playerStreamEpgGridProvider(channel->streamId));
  // Runs after the invalidation, so the inputs are read from the renewed provider.
  syncArchivePanel();
}

// Gathers everything the panel shows from the providers and the screen's cache. It changes
// nothing, so syncArchivePanel can call it for a new panel as well as for a refresh.
PlayerArchiveEpgOverlay::Inputs LivePlayerScreenViewModel::archivePanelInputs(
    const data::LiveStream& channel) const {
  support::state::ProviderContainer& c = *m_container;
  const std::shared_ptr<catalogue::LiveChannelGroupService> groups =
      c.read(frame::liveChannelGroupServiceProvider);
  PlayerArchiveEpgOverlay::Inputs in;
  in.channel = channel;
  in.archiveStream = groups->catchupStreamForList(channel);
  in.channelHasArchive = groups->hasArchiveForList(channel);
  in.nowProgramme = c.read(frame::channelNowEpgProvider(channel.streamId));
  in.nextProgramme = c.read(frame::channelNextEpgProvider(channel.streamId));
  const auto grid = c.read(frame::playerStreamEpgGridProvider(channel.streamId));
  // With 30 entries cached and 12 from the provider the cached ones are used; with 30 and 48 the
  // provider's are. A reload that has only begun therefore does not empty a filled panel.
  const std::vector<data::EpgEntry>* cached = m_guides.find(channel.streamId);
  const std::size_t cachedCount = cached ? cached->size() : 0;
  const std::size_t gridCount = grid.value() ? grid.value()->size() : 0;
  // The longer of the screen's cache and the provider's value; the provider's when equal.
  static const std::vector<data::EpgEntry> kNone;
  // A reference, so each branch must name something that lives to the end of the method: the cache
  // entry, the local grid value or the static empty list.
  const std::vector<data::EpgEntry>& source =
      cachedCount > gridCount ? *cached : (grid.value() ? *grid.value() : kNone);
  in.listings = buildMergedPlayerEpgListings(source, in.nowProgramme, in.nextProgramme);
  // Loading and error are reported only while there is nothing to list, so neither covers entries
  // that can already be read.
  in.loading = grid.isLoading() && cachedCount == 0 && in.listings.empty();
  if (in.listings.empty()) in.error = grid.error();
  return in;
}

void LivePlayerScreenViewModel::syncArchivePanel() {
  if (!archivePanelVisible() || !m_container) {
    if (m_archivePanel) dropArchivePanel();
    return;
  }
  const std::optional<data::LiveStream> channel = panelChannel();
  if (!channel) return;
  PlayerArchiveEpgOverlay::Inputs inputs = archivePanelInputs(*channel);
  // A panel is reused only for its own channel: its replay action was bound to that channel's
  // archive stream when it was made, and new inputs do not change that.
  if (m_archivePanel && m_archivePanelStream == channel->streamId) {
    m_archivePanel->setInputs(std::move(inputs));
    return;
  }
  // One panel per channel.
  dropArchivePanel();
  const support::LifeToken::Watch alive = m_alive.watch();
  PlayerArchiveEpgOverlay::Options options;
  options.inputs = std::move(inputs);
  options.onClose = [this, alive] {
    if (alive.alive()) closeArchiveEpgPanel();
  };
  options.nowSecs = epgNow();
  options.afterFrame = [this](std::function<void()> action) { afterFrame(std::move(action)); };
  if (m_controller) {
    // Copied before the options are moved into the panel, for the replay action needs the stream
    // later.
    const data::LiveStream archive = options.inputs.archiveStream;
    options.onReplay = [this, alive, archive](const data::EpgEntry& e) {
      if (!alive.alive()) return;
      playCatchupFrom(archive, e, [this] { closeArchiveEpgPanel(false); });
    };
  }
  m_archivePanel = new PlayerArchiveEpgOverlay(std::move(options), this);
  m_archivePanelStream = channel->streamId;
  // Watched only while the panel shows; a change reaches the panel on the next turn.
  auto again = [this, alive](const auto&, const auto&) {
    if (!alive.alive() || m_archivePanelSyncQueued) return;
    m_archivePanelSyncQueued = true;
    QTimer::singleShot(0, this, [this] {
      m_archivePanelSyncQueued = false;
      syncArchivePanel();
    });
  };
  support::state::ProviderContainer& c = *m_container;
  const std::int64_t id = channel->streamId;
  // These three are the changing sources archivePanelInputs reads for the channel: now, next and
  // the grid. A further source added there needs a watch here, or the open panel will not follow
  // it.
  m_archivePanelWatches.push_back(c.listen(frame::channelNowEpgProvider(id), again));
  m_archivePanelWatches.push_back(c.listen(frame::channelNextEpgProvider(id), again));
  m_archivePanelWatches.push_back(c.listen(frame::playerStreamEpgGridProvider(id), again));
  emit archivePanelChanged();
}

void LivePlayerScreenViewModel::dropArchivePanel() {
  m_archivePanelWatches.clear();
  // Set back to the value for no channel, so the key and the next comparison do not refer to the
  // dropped panel.
  m_archivePanelStream = -1;
  if (!m_archivePanel) return;
  // Later: the panel may be the caller (its close or replay).
  m_archivePanel->deleteLater();
  m_archivePanel = nullptr;
  emit archivePanelChanged();
}

QString LivePlayerScreenViewModel::archivePanelKey() const {
  return m_archivePanel ? QStringLiteral("player_epg_%1").arg(m_archivePanelStream) : QString();
}

// Read by QML --------------------------------------------------------------------------------

QString LivePlayerScreenViewModel::overlayTitle() const {
  if (m_controller) {
    // An entry with an empty name is passed over in favour of the playing stream's name, and the
    // fixed word comes only when both are missing.
    if (auto list = m_controller->currentListStream(); list && !list->name.empty()) {
      return fromStd(list->name);
    }
    if (auto playing = m_controller->currentStream(); playing && !playing->name.empty()) {
      return fromStd(playing->name);
    }
  }
  return QStringLiteral("Live");
}

QString LivePlayerScreenViewModel::numericText() const { return m_zapper.numberText(); }

bool LivePlayerScreenViewModel::videoHiddenByList() const {
  // A square window counts as portrait, as it does in applyWindowChange, while pullRevealEnabled
  // asks for a width greater than the height.
  const bool portrait = m_window && m_window->first <= m_window->second;
  return compact() && quickListVisible() && portrait;
}

LivePlayerScreenViewModel::VideoLayer LivePlayerScreenViewModel::videoState() const {
  // The first rule that holds.
  if (!m_controller) return VideoLayer::Spinner;
  const auto& player = m_controller->controller();
  const bool loading = m_controller->isLoading();
  const bool started = m_controller->isReady();
  const bool failed = m_controller->errorMessage().has_value();
  // A picture that can be shown is looked for before the error. A stream that still plays is
  // therefore kept on screen even when the controller holds an error text.
  if (player) {
    const auto value = player->value();
    // Needs an initialised player without an error, and one sign that a picture may be there: the
    // controller reports ready, the player plays, or loading is over.
    const bool surfaceReady =
        !value.hasError && value.isInitialized && (started || value.isPlaying || !loading);
    // A failed start's player is neither loading nor playing: its error text wins over it.
    if ((surfaceReady || (started && !loading)) && !videoHiddenByList() &&
        (!failed || value.isPlaying)) {
      return m_audioOnly ? VideoLayer::AudioOnly : VideoLayer::Video;
    }
  }
  if (failed) return VideoLayer::Error;
  if (!player || (compact() && loading)) {
    // The spinner belongs to the first start. Once a channel has played, the gap between two
    // channels is black.
    return m_hasStartedOnce ? VideoLayer::Black : VideoLayer::Spinner;
  }
  return VideoLayer::Black;
}

bool LivePlayerScreenViewModel::surfaceBound() const {
  if (!m_controller || m_audioOnly || videoHiddenByList()) return false;
  const auto& player = m_controller->controller();
  // libmpv decodes no picture until a surface is bound: a player without an error keeps its
  // surface while its channel still loads, under whatever the layer shows over it.
  return player && !player->value().hasError;
}

QString LivePlayerScreenViewModel::errorText() const {
  if (!m_controller || !m_controller->errorMessage()) return {};
  // The text is wrapped in an exception because the translation into a message for the viewer
  // works on one.
  const std::runtime_error error(*m_controller->errorMessage());
  return fromStd(data::UserFacingError::message(error, "playback"));
}

// The key changes with the engine, the list's channel, the count of successful starts and the
// picture format, so a surface tied to it can be told from the one before even on the same
// channel. Before there is a controller or a container it reads live-0-0-0-auto.
QString LivePlayerScreenViewModel::videoKey() const {
  const auto& player = m_controller ? m_controller->controller() : nullptr;
  const auto list = m_controller ? m_controller->currentListStream() : std::nullopt;
  // The engine's address serves only as a number to tell players apart; it is not turned back into
  // a pointer here.
  const quintptr identity =
      player && player->mpvPlayer() ? reinterpret_cast<quintptr>(player->mpvPlayer()) : 0;
  return QStringLiteral("live-%1-%2-%3-%4")
      .arg(identity)
      .arg(list ? list->streamId : 0)
      .arg(m_controller ? m_controller->successfulStarts() : 0)
      .arg(aspectRatioMode());
}

playback::VideoSurfaceSource* LivePlayerScreenViewModel::videoSource() const {
  return m_videoSource.get();
}

QString LivePlayerScreenViewModel::aspectRatioMode() const {
  if (!m_container) return QStringLiteral("auto");
  return fromStd(std::string(
      data::toStored(m_container->read(frame::tvSettingsProvider).settings.aspectRatioMode)));
}

bool LivePlayerScreenViewModel::epgBarVisible() const {
  return overlayVisible() && !catchupMode() && m_controller && m_controller->currentStream();
}

bool LivePlayerScreenViewModel::nowDetailsVisible() const {
  return epgBarVisible() && overlayLevel() >= 2 && m_epgBar && m_epgBar->details().shown;
}

void LivePlayerScreenViewModel::setShowStats(bool on) {
  m_showStats = on;
  rebuild();
}

bool LivePlayerScreenViewModel::statsVisible() const {
  if (!m_showStats || !m_controller) return false;
  const auto& player = m_controller->controller();
  return player && player->value().isInitialized;
}

playback::PlayerStatsSnapshot LivePlayerScreenViewModel::statsSnapshot() const {
  if (m_statsMonitor) return m_statsMonitor->snapshot();
  // Before any measurement: dashes, estimated, and the settings' stream preference.
  playback::PlayerStatsSnapshot placeholder;
  if (m_container) {
    placeholder.typeLabel = streamPreferenceLabel(
        static_cast<int>(m_container->read(frame::tvSettingsProvider).settings.streamPreference));
  }
  return placeholder;
}

QStringList LivePlayerScreenViewModel::statsLines() const {
  return PlayerInfoOverlay::lines(statsSnapshot());
}

QString LivePlayerScreenViewModel::statsEstimatedMark() const {
  return PlayerInfoOverlay::estimatedMark(statsSnapshot());
}

int LivePlayerScreenViewModel::channelCount() const {
  return m_controller ? static_cast<int>(m_controller->streams().size()) : 0;
}

QString LivePlayerScreenViewModel::streamPreferenceLabel(int preference) {
  switch (static_cast<data::StreamPreference>(preference)) {
    case data::StreamPreference::preferHls:
      return QStringLiteral("Prefer HLS");
    case data::StreamPreference::preferTs:
      return QStringLiteral("Prefer TS");
    case data::StreamPreference::automatic:
      break;
  }
  // Reached by the automatic setting and by any number that matches none of the cases, so an
  // unknown stored value still gets a label.
  return QStringLiteral("Auto (fast start)");
}

}  // namespace tarvio::live

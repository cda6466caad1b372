#include "vod/vod_player_screen_view_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "catalogue/intro_catalog_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "data/errors/user_facing_error.h"
#include "data/options/overlay_timeout.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/device/screen_brightness_control.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/offline_play_path_slot.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "live/catchup_controls_bar.h"
#include "live/player_options_menu.h"
#include "live/player_options_sheet.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/stop_in_flight.h"
#include "playback/controllers/vod_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/native_playback_bridges.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/player_stats_monitor.h"
#include "playback/vod_playback_prefetch_service.h"
#include "support/log/redact.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/player_back_guard.h"
#include "ui/keys/tv_key.h"
#include "vod/vod_player_sheets.h"

namespace tarvio::vod {

namespace {

using playback::afterWait;
using playback::awaitStopInFlight;
using playback::ignoringFailure;
using playback::runDetached;
using playback::stopThenDispose;
using playback::VodPlayerController;
using namespace std::chrono_literals;

// The last stop of any movie player screen: the gate's VOD stop callback stays on it, so the
// next player's stopAll waits for a stop that outlives its screen.
using VodStopState = playback::StopInFlight<VodPlayerController>;

std::shared_ptr<VodStopState>& vodStop() {
  static auto state = std::make_shared<VodStopState>();
  return state;
}

// Stops the controller, waiting at most `limit`; a stop that hangs or fails is left behind.
QCoro::Task<void> stopWithin(std::shared_ptr<VodPlayerController> controller,
                             playback::PlaybackDelay delay, std::chrono::milliseconds limit) {
  auto stopped = std::make_shared<bool>(false);
  auto stop = [](std::shared_ptr<VodPlayerController> controller,
                 std::shared_ptr<bool> stopped) -> QCoro::Task<void> {
    try {
      co_await controller->stopImmediately();
    } catch (...) {
    }
    *stopped = true;
  };
  runDetached(stop(controller, stopped));
  for (auto waited = 0ms; !*stopped && waited < limit; waited += 20ms) co_await delay(20ms);
}

std::function<VodPlayerScreenViewModel::Options()>& optionsForTesting() {
  static std::function<VodPlayerScreenViewModel::Options()> make;
  return make;
}

}  // namespace

void VodPlayerScreenViewModel::setOptionsForTesting(std::function<Options()> make) {
  optionsForTesting() = std::move(make);
}

VodPlayerScreenViewModel::VodPlayerScreenViewModel(QObject* parent) : ScopedViewModel(parent) {
  if (optionsForTesting()) {
    Options options = optionsForTesting()();
    m_runtime = std::move(options.runtime);
    m_afterFrame = std::move(options.afterFrame);
    m_progressInterval = options.progressInterval;
    m_startTimeout = options.startTimeout;
  }
  attach();
}

VodPlayerScreenViewModel::VodPlayerScreenViewModel(support::state::ProviderContainer& container,
                                                   Options options, QObject* parent)
    : ScopedViewModel(container, parent),
      m_container(&container),
      m_runtime(std::move(options.runtime)),
      m_afterFrame(std::move(options.afterFrame)),
      m_progressInterval(options.progressInterval),
      m_startTimeout(options.startTimeout) {
  attach();
  guardPops();
}

void VodPlayerScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  guardPops();
}

void VodPlayerScreenViewModel::guardPops() {
  if (m_gestures) m_gestures->setControl(m_container->read(frame::screenBrightnessProvider));
  m_router = m_container->read(frame::appRouterProvider);
  if (m_router) m_popGuard = m_router->setPopGuard([this] { back(); });
}

void VodPlayerScreenViewModel::attach() {
  m_openedAtMs = m_runtime.nowMs();
  // On the runtime's waits: a manual timeline runs them; the dropped handle skips the action.
  playback::PlaybackDelay delay = m_runtime.delay;
  m_timers = [delay](Duration after, std::function<void()> action) -> std::shared_ptr<void> {
    auto handle = std::make_shared<int>(0);
    std::weak_ptr<int> weak = handle;
    runDetached(afterWait(delay, after, [weak, action = std::move(action)] {
      if (weak.lock()) action();
    }));
    return handle;
  };
  if (!m_afterFrame) {
    m_afterFrame = [this](std::function<void()> action) {
      QTimer::singleShot(0, this, std::move(action));
    };
  }
  m_controls = std::make_unique<VodControls>(VodControls::Actions{
      .seekTo = [this](Duration target) { runDetached(seekToPosition(target)); },
      .seekRelative = [this](int seconds) { runDetached(seekRelative(seconds)); },
      .togglePlayPause = [this] { runDetached(togglePlayPause()); },
      .changeSpeed = [this] { cycleSpeedNow(); },
      .nextEpisode = [this] { playNext(); },
  });
  m_keys = std::make_unique<ui::KeyPhaseTracker>(
      [this](const ui::KeyStroke& stroke) { return handleStroke(stroke); }, *m_runtime.clock,
      [this](std::chrono::milliseconds after, std::function<void()> action) {
        m_keyReleaseTimer = startTimer(after, std::move(action));
      });
  m_landscapePanel =
      std::make_unique<MobileLandscapeBrowsePanel>(MobileLandscapeBrowsePanel::Actions{
          .select = [this](int index) { selectListItem(index); },
          .close = [this] { closeLandscapeBrowse(); },
      });
  m_gestures = std::make_unique<live::MobileFullscreenGestureLayer>(nullptr, m_timers);
  m_gestures->setOnTap([this] { revealOverlay(); });
  // Whenever every other player is stopped, this one stops at once; a stop already running (a
  // screen's end) is waited for instead.
  std::shared_ptr<VodStopState> stop = vodStop();
  m_runtime.playbackGate().setVodStopCallback([stop, delay]() -> QCoro::Task<void> {
    if (stop->stopping) {
      co_await awaitStopInFlight(stop, delay, kExitStopLimit);
      co_return;
    }
    auto controller = stop->controller;
    if (controller) co_await controller->stopImmediately();
  });
}

VodPlayerScreenViewModel::~VodPlayerScreenViewModel() {
  m_alive.end();
  m_keyReleaseTimer.reset();
  m_keys.reset();
  m_popGuard.reset();
  m_autoNextTimer.reset();
  m_overlayTimer.reset();
  m_refreshTimer.reset();
  std::shared_ptr<VodPlayerController> controller = detachController();
  m_videoSource.reset();
  if (controller) runDetached(stopThenDispose(vodStop(), std::move(controller)));
}

std::shared_ptr<VodPlayerController> VodPlayerScreenViewModel::detachController() {
  std::shared_ptr<VodPlayerController> controller = std::move(m_controller);
  m_controller.reset();
  QObject::disconnect(m_controllerListener);
  if (m_statsMonitor) m_statsMonitor->dispose();
  m_statsMonitor.reset();
  if (m_controls) m_controls->setInputs(nullptr, false, {}, {});
  return controller;
}

void VodPlayerScreenViewModel::rebuild() {
  if (gone()) return;
  syncControls();
  if (m_gestures) m_gestures->setEnabled(touchLayerEnabled());
  emit changed();
}

std::shared_ptr<void> VodPlayerScreenViewModel::startTimer(Duration after,
                                                           std::function<void()> action) {
  const support::LifeToken::Watch alive = m_alive.watch();
  return m_timers(after, [alive, action = std::move(action)] {
    if (alive.alive()) action();
  });
}

void VodPlayerScreenViewModel::afterFrame(std::function<void()> action) {
  const support::LifeToken::Watch alive = m_alive.watch();
  m_afterFrame([alive, action = std::move(action)] {
    if (alive.alive()) action();
  });
}

std::optional<frame::VodPlaybackSession> VodPlayerScreenViewModel::session() const {
  if (!m_container) return std::nullopt;
  return m_container->read(frame::vodPlaybackSessionProvider);
}

void VodPlayerScreenViewModel::popRoute() {
  if (m_router && m_router->canPop()) m_router->pop();
}

QString VodPlayerScreenViewModel::format(Duration duration) {
  return live::CatchupControlsBar::format(duration);
}

// Creation and start --------------------------------------------------------------------------

void VodPlayerScreenViewModel::start() {
  afterFrame([this] { runDetached(startPlayback()); });
}

QCoro::Task<void> VodPlayerScreenViewModel::startPlayback() {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (!m_container) co_return;
  support::state::ProviderContainer& c = *m_container;
  // 1
  const std::optional<frame::VodPlaybackSession> current = session();
  std::shared_ptr<catalogue::VodRepository> movies = c.read(frame::vodRepositoryProvider);
  std::shared_ptr<catalogue::SeriesRepository> series = c.read(frame::seriesRepositoryProvider);
  if (!current || !movies) {
    popRoute();
    co_return;
  }
  // 2, 3
  playback::VodPlaybackPrefetchService::instance().cancel();
  co_await m_runtime.playbackGate().stopAll(playback::ActivePlayerKind::vod);
  if (!alive.alive()) co_return;
  // 4
  co_await m_runtime.wait(kStartWait);
  if (!alive.alive()) co_return;
  // 5, 6
  const data::TvExperienceSettings settings = c.read(frame::tvSettingsProvider).settings;
  co_await playback::configurePlaybackBufferForSession(settings.bufferProfile, false);
  if (!alive.alive()) co_return;
  // 7: neither is awaited.
  if (!current->episode) {
    runDetached(movies->recordRecentMovie(current->stream));
  } else {
    runDetached(loadIntroWindow(*current->episode));
  }
  // 8: only a path the downloads give is ever played as a local file.
  std::optional<QString> localPath;
  if (const frame::OfflinePlayPathSlot slot = c.read(frame::offlinePlayPathSlotProvider)) {
    try {
      localPath = co_await slot(current->stream);
    } catch (...) {
      localPath.reset();
    }
    if (!alive.alive()) co_return;
  }
  // 9
  VodPlayerController::Title title{.stream = current->stream, .urls = movies->urls()};
  title.startPositionSecs = current->startPositionSecs;
  title.knownDurationSecs = current->durationSecs;
  title.playbackSpeed = settings.playbackSpeed;
  title.localFilePath = localPath;
  const support::LifeToken::Watch weak = m_alive.watch();
  title.failover = [this, weak](QString reason) -> QCoro::Task<bool> {
    if (!weak.alive()) co_return false;
    const std::optional<data::PlaybackUrls> urls =
        co_await frame::tryIptvBackendPlaybackFailover(*m_container, reason.toStdString());
    if (!urls || !weak.alive() || !m_controller) co_return false;
    m_controller->setUrls(*urls);
    co_return true;
  };
  if (current->episode && series) {
    const data::SeriesEpisode episode = *current->episode;
    title.progress = [series, episode](std::int64_t position,
                                       std::int64_t duration) -> QCoro::Task<void> {
      co_await series->saveEpisodeProgress(episode, position, duration);
    };
  }
  VodPlayerController::Services services;
  services.resolver = c.read(frame::playbackUrlResolverProvider).get();
  services.repository = movies.get();
  services.userAgentService = c.read(frame::userAgentServiceProvider).get();
  services.gate = &m_runtime.playbackGate();
  services.runtime = m_runtime;
  services.progressInterval = m_progressInterval;
  services.startTimeout = m_startTimeout;
  // The controller borrows the repository: the stop that outlives the screen keeps it.
  auto controller = std::shared_ptr<VodPlayerController>(
      new VodPlayerController(std::move(title), std::move(services)),
      [movies](VodPlayerController* gone) { delete gone; });
  controller->setPlaybackSettings(settings);
  m_controllerListener = connect(controller.get(), &VodPlayerController::changed, this,
                                 &VodPlayerScreenViewModel::onPlayerUpdate);
  m_controller = controller;
  m_autoNextDismissed = false;
  vodStop()->controller = controller;
  ++m_videoKey;
  scheduleRefresh();
  rebuild();
  // 10
  co_await controller->initialize();
  // 11
  if (!alive.alive()) co_return;
  m_starting = false;
  revealOverlay();
  refreshVideoSource();
  rebuild();
  afterFrame([this] {
    if (m_controller) runDetached(m_controller->refreshVideoSurface());
  });
}

void VodPlayerScreenViewModel::onPlayerUpdate() {
  if (gone() || !m_controller) return;
  const std::shared_ptr<playback::AppVideoController> player = m_controller->player();
  // 1
  if (player && player->value().isInitialized && !m_statsMonitor && player->mpvPlayer()) {
    m_statsMonitor = playback::PlayerStatsMonitor::mpv(player->mpvPlayer(), QStringLiteral("VOD"));
    connect(m_statsMonitor.get(), &playback::PlayerStatsMonitor::ticked, this,
            [this] { refreshTick(); });
  }
  // 2: a notification (a seek, play/pause, a start) may count down again after a cancel.
  m_autoNextDismissed = false;
  checkAutoNext();
  // 3
  if (!m_controller->loading() && !m_controller->error() && player &&
      player->value().isInitialized && !m_routeIndicatorShown) {
    m_routeIndicatorShown = true;
    ++m_routeBadgeRequests;
    frame::showRouteIndicatorFromRef(*m_container);
  }
  refreshVideoSource();
  rebuild();
}

// Besides the controller's notifications and the statistics (a libmpv player only), the
// screen reads the position at the statistics' pace: a title watched without input reaches its
// last seconds, and its end, with no notification at all.
void VodPlayerScreenViewModel::scheduleRefresh() {
  m_refreshTimer = startTimer(kRefreshTick, [this] {
    if (!m_controller) {
      m_refreshTimer.reset();
      return;
    }
    refreshTick();
    scheduleRefresh();
  });
}

void VodPlayerScreenViewModel::refreshTick() {
  // A countdown the viewer cancelled stays cancelled until the controller notifies again.
  if (!m_autoNextDismissed) checkAutoNext();
  rebuild();
}

void VodPlayerScreenViewModel::refreshVideoSource() {
  const std::shared_ptr<playback::AppVideoController> player =
      m_controller ? m_controller->player() : nullptr;
  if (m_videoSource && m_videoSource->controller() == player) return;
  m_videoSource.reset();
  if (player) m_videoSource = std::make_unique<playback::AppVideoSurfaceSource>(player);
}

void VodPlayerScreenViewModel::syncControls() {
  if (!m_controls) return;
  const std::optional<frame::VodPlaybackSession> s = session();
  QString audio = QStringLiteral("\u2014");
  QString resolution = QStringLiteral("\u2014");
  if (m_statsMonitor) {
    audio = m_statsMonitor->snapshot().audioCodecInfoLabel();
    resolution = m_statsMonitor->snapshot().resolution;
  } else if (m_controller && m_controller->player()) {
    const auto size = m_controller->player()->value().size;
    if (size.width > 0 && size.height > 0) {
      resolution = QStringLiteral("%1x%2")
                       .arg(static_cast<int>(size.width))
                       .arg(static_cast<int>(size.height));
    }
  }
  m_controls->setInputs(m_controller, s && s->nextEpisode.has_value(), withoutCredentials(audio),
                        withoutCredentials(resolution));
  if (s) {
    std::vector<QString> labels;
    for (const data::VodStream& item : s->browsePlaylist)
      labels.push_back(withoutCredentials(QString::fromStdString(item.name)));
    if (m_landscapePanel) {
      m_landscapePanel->setInputs(
          QString::fromStdString(s->browseListTitle.value_or(std::string{})), labels,
          s->browsePlaylistIndex);
    }
    if (m_quickListPanel) {
      // Plain rows: no channels, no guide, no category.
      live::PlayerQuickListOverlay::Inputs inputs;
      inputs.itemLabels = std::move(labels);
      inputs.currentIndex = s->browsePlaylistIndex;
      m_quickListPanel->setInputs(std::move(inputs));
    }
  }
}

// The overlay ----------------------------------------------------------------------------------

void VodPlayerScreenViewModel::revealOverlay() {
  if (gone() || !m_container) return;
  // 1
  const data::OverlayTimeout timeout = m_container->read(frame::overlayTimeoutProvider);
  m_overlayTimer.reset();
  // 2
  m_overlayVisible = true;
  rebuild();
  focusPlayerControlsSoon();
  // 3
  if (const std::optional<std::chrono::seconds> delay = data::overlayTimeoutDelay(timeout)) {
    m_overlayTimer = startTimer(*delay, [this] { hideOverlay(); });
  }
}

void VodPlayerScreenViewModel::hideOverlay() {
  m_overlayTimer.reset();
  if (!m_overlayVisible) return;
  m_overlayVisible = false;
  rebuild();
}

void VodPlayerScreenViewModel::focusPlayerControlsSoon() {
  // A control that has the focus keeps it: a seek from the top row stays there.
  afterFrame([this] {
    if (m_overlayVisible && !m_countdownActive && !m_controlsHaveFocus) {
      emit focusControlsRequested();
    }
  });
}

// Back and exit --------------------------------------------------------------------------------

bool VodPlayerScreenViewModel::handleKey(int key, int modifiers) {
  // A press with no release of its own (a click's key, a test's single event).
  ui::KeyStroke stroke;
  stroke.key = key;
  stroke.modifiers = Qt::KeyboardModifiers(static_cast<Qt::KeyboardModifiers::Int>(modifiers));
  stroke.atMs = m_runtime.nowMs();
  return handleStroke(stroke);
}

bool VodPlayerScreenViewModel::keyEvent(bool press, int key, int modifiers, bool autoRepeat) {
  if (!m_keys) return false;
  return m_keys->feed(press ? QEvent::KeyPress : QEvent::KeyRelease, key,
                      Qt::KeyboardModifiers(static_cast<Qt::KeyboardModifiers::Int>(modifiers)),
                      autoRepeat);
}

bool VodPlayerScreenViewModel::handleStroke(const ui::KeyStroke& stroke) {
  using ui::FireTvKeys;
  if (gone()) return false;
  // 1: the quick list takes every key itself.
  if (m_quickListOpen) return false;
  const std::optional<ui::TvKey> key = ui::tvKeyOf(stroke.key, stroke.modifiers);
  // 2, 3
  if (stroke.phase == ui::KeyPhase::release) {
    if (!key || !FireTvKeys::isOkSelect(*key)) return false;
    // The focused control acted on the press.
    if ((m_overlayVisible && m_controlsHaveFocus) || m_countdownActive) return false;
    if (m_starting || stroke.atMs - m_openedAtMs < kOkGuard.count()) return true;
    if (m_overlayVisible) {
      hideOverlay();
    } else {
      revealOverlay();
    }
    return true;
  }
  if (!key) return false;
  const bool repeat = stroke.phase == ui::KeyPhase::repeat;
  // 4
  if (FireTvKeys::isBack(*key)) {
    back();
    return true;
  }
  if (FireTvKeys::isMenu(*key)) {
    showPlayerOptions();
    return true;
  }
  if (FireTvKeys::isMediaPlayPause(*key)) {
    runDetached(togglePlayPause());
    return true;
  }
  const bool arrow = *key == ui::TvKey::arrowLeft || *key == ui::TvKey::arrowRight;
  if (FireTvKeys::isRewind(*key) || FireTvKeys::isFastForward(*key)) {
    // The prompt's arrows move focus between its two buttons.
    if (m_countdownActive && arrow) return false;
    const int step = repeat ? 60 : 10;
    runDetached(seekRelative(FireTvKeys::isRewind(*key) ? -step : step));
    return true;
  }
  if (m_overlayVisible) return false;
  if (*key == ui::TvKey::arrowUp || *key == ui::TvKey::arrowDown) {
    revealOverlay();
    return true;
  }
  // OK with the overlay hidden waits for its release.
  return false;
}

void VodPlayerScreenViewModel::back() { runDetached(handlePlayerBack()); }

void VodPlayerScreenViewModel::exit() { runDetached(exitPlayback()); }

QCoro::Task<void> VodPlayerScreenViewModel::handlePlayerBack() {
  // 1
  if (m_exiting) co_return;
  // 2
  const std::int64_t now = m_runtime.nowMs();
  if (m_lastAcceptedBackMs && now - *m_lastAcceptedBackMs < kBackDebounce.count()) co_return;
  m_lastAcceptedBackMs = now;
  // 3 to 6
  if (m_quickListOpen || m_landscapeBrowseOpen) {
    closeQuickList();
    closeLandscapeBrowse();
  } else if (m_countdownActive) {
    cancelAutoNext();
  } else if (m_overlayVisible) {
    hideOverlay();
  } else {
    co_await exitPlayback();
  }
}

QCoro::Task<void> VodPlayerScreenViewModel::exitPlayback() {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (m_exiting) co_return;
  m_exiting = true;
  ui::PlayerBackGuard::suppressShellBack();
  rebuild();
  // A stuck player never keeps the viewer in the screen; the stop saves the position.
  if (std::shared_ptr<VodPlayerController> controller = m_controller) {
    co_await stopWithin(controller, m_runtime.delay, kExitStopLimit);
  }
  if (!alive.alive()) co_return;
  // The page below takes system Backs again.
  m_popGuard.reset();
  popRoute();
}

// Auto-next ------------------------------------------------------------------------------------

void VodPlayerScreenViewModel::cancelAutoNext() {
  m_autoNextTimer.reset();
  if (m_countdownActive) m_autoNextDismissed = true;
  m_countdownActive = false;
  rebuild();
}

void VodPlayerScreenViewModel::closeQuickList() {
  if (!m_quickListOpen) return;
  m_quickListOpen = false;
  dropQuickListPanel();
  revealOverlay();
}

void VodPlayerScreenViewModel::dropQuickListPanel() {
  // Later: the panel may be the one calling.
  if (m_quickListPanel) m_quickListPanel->deleteLater();
  m_quickListPanel = nullptr;
}

void VodPlayerScreenViewModel::openLandscapeBrowse() {
  if (playlistSize() < 2 || gone()) return;
  m_overlayTimer.reset();
  m_landscapeBrowseOpen = true;
  m_quickListOpen = false;
  m_overlayVisible = false;
  rebuild();
}

void VodPlayerScreenViewModel::openQuickList() {
  if (playlistSize() < 1 || gone()) return;
  m_overlayTimer.reset();
  dropQuickListPanel();
  live::PlayerQuickListOverlay::Options options;
  const support::LifeToken::Watch alive = m_alive.watch();
  options.onSelected = [this, alive](int index) {
    if (alive.alive()) selectListItem(index);
  };
  options.onClose = [this, alive] {
    if (alive.alive()) closeQuickList();
  };
  options.onCategoryBarPressed = [] {};
  options.onCategoryChosen = [](const data::LiveCategory&) {};
  options.onCategoryPickerClose = [] {};
  options.afterFrame = [this](std::function<void()> action) { afterFrame(std::move(action)); };
  m_quickListPanel = new live::PlayerQuickListOverlay(std::move(options), this);
  m_quickListOpen = true;
  m_landscapeBrowseOpen = false;
  m_overlayVisible = true;
  rebuild();
}

void VodPlayerScreenViewModel::closeLandscapeBrowse() {
  if (!m_landscapeBrowseOpen) return;
  m_landscapeBrowseOpen = false;
  revealOverlay();
}

void VodPlayerScreenViewModel::checkAutoNext() {
  if (gone() || m_countdownActive || !m_controller) return;
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s || !s->autoPlayNext || !s->nextEpisode) return;
  const std::shared_ptr<playback::AppVideoController> player = m_controller->player();
  if (!player || !player->value().isInitialized) return;
  const std::int64_t duration = player->value().duration.count();
  const std::int64_t position = player->value().position.count();
  if (duration <= 0 || duration - position > kAutoNextWindowMs) return;
  // 1
  m_countdownSeconds = kCountdownStart;
  m_countdownActive = true;
  rebuild();
  // 2
  afterFrame([this] {
    if (m_countdownActive) emit focusAutoNextRequested();
  });
  // 3
  m_autoNextTimer = startTimer(kCountdownTick, [this] { onCountdownTick(); });
}

void VodPlayerScreenViewModel::onCountdownTick() {
  if (!m_countdownActive) return;
  --m_countdownSeconds;
  rebuild();
  if (m_countdownSeconds <= 0) {
    m_autoNextTimer.reset();
    runDetached(playNextEpisode());
    return;
  }
  m_autoNextTimer = startTimer(kCountdownTick, [this] { onCountdownTick(); });
}

void VodPlayerScreenViewModel::playNext() { runDetached(playNextEpisode()); }

void VodPlayerScreenViewModel::playPrevious() { runDetached(playPreviousEpisode()); }

QCoro::Task<void> VodPlayerScreenViewModel::playNextEpisode() {
  const support::LifeToken::Watch alive = m_alive.watch();
  // 1
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s || !s->nextEpisode || gone()) co_return;
  support::state::ProviderContainer& c = *m_container;
  // 2
  m_autoNextTimer.reset();
  m_countdownActive = false;
  rebuild();
  // 3: a failure gives no episode after it.
  const data::SeriesEpisode next = *s->nextEpisode;
  std::optional<data::SeriesEpisode> after;
  try {
    const data::SeriesInfoResponse info =
        co_await c.future(frame::seriesInfoProvider(next.seriesId));
    after = info.nextEpisodeAfter(next);
  } catch (...) {
    after.reset();
  }
  if (!alive.alive()) co_return;
  // 4, 5
  const data::VodStream stream = frame::seriesEpisodeToVodStream(next);
  int index = s->browsePlaylistIndex;
  const auto found =
      std::find_if(s->browsePlaylist.begin(), s->browsePlaylist.end(),
                   [&](const data::VodStream& item) { return item.streamId == next.id; });
  if (found != s->browsePlaylist.end()) index = static_cast<int>(found - s->browsePlaylist.begin());
  // 6
  frame::EpisodePlaybackRequest request;
  request.nextEpisode = after;
  request.browsePlaylist = s->browsePlaylist;
  request.browsePlaylistIndex = index;
  request.browseListTitle = s->browseListTitle;
  frame::setEpisodePlaybackSession(c, next, stream, std::move(request));
  // 7
  co_await restartVodPlaybackAfterSessionChange();
}

QCoro::Task<void> VodPlayerScreenViewModel::playPreviousEpisode() {
  const support::LifeToken::Watch alive = m_alive.watch();
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s || !s->episode || gone()) co_return;
  support::state::ProviderContainer& c = *m_container;
  cancelAutoNext();
  const data::SeriesEpisode episode = *s->episode;
  std::optional<data::SeriesEpisode> previous;
  std::optional<data::SeriesEpisode> next;
  try {
    const data::SeriesInfoResponse info =
        co_await c.future(frame::seriesInfoProvider(episode.seriesId));
    previous = info.previousEpisodeBefore(episode);
    if (previous) next = info.nextEpisodeAfter(*previous);
  } catch (...) {
    previous.reset();
    next.reset();
  }
  if (!alive.alive()) co_return;
  if (!previous) {
    co_await playPreviousInBrowse();
    co_return;
  }
  const data::VodStream stream = frame::seriesEpisodeToVodStream(*previous);
  int index = s->browsePlaylistIndex;
  const auto found =
      std::find_if(s->browsePlaylist.begin(), s->browsePlaylist.end(),
                   [&](const data::VodStream& item) { return item.streamId == previous->id; });
  if (found != s->browsePlaylist.end()) index = static_cast<int>(found - s->browsePlaylist.begin());
  frame::EpisodePlaybackRequest request;
  request.nextEpisode = next;
  request.browsePlaylist = s->browsePlaylist;
  request.browsePlaylistIndex = index;
  request.browseListTitle = s->browseListTitle;
  frame::setEpisodePlaybackSession(c, *previous, stream, std::move(request));
  co_await restartVodPlaybackAfterSessionChange();
}

QCoro::Task<void> VodPlayerScreenViewModel::playNextItem() {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s) co_return;
  if (s->episode && s->nextEpisode) {
    co_await playNextEpisode();
  } else {
    co_await playNextInBrowse();
  }
}

QCoro::Task<void> VodPlayerScreenViewModel::playNextInBrowse() {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s) co_return;
  const int next = s->browsePlaylistIndex + 1;
  if (next >= 0 && next < static_cast<int>(s->browsePlaylist.size())) {
    co_await onQuickListSelected(next);
  }
}

QCoro::Task<void> VodPlayerScreenViewModel::playPreviousItem() {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s || !s->episode || (s->browsePlaylistIndex > 0 && s->browsePlaylist.size() > 1)) {
    co_await playPreviousInBrowse();
  } else {
    co_await playPreviousEpisode();
  }
}

QCoro::Task<void> VodPlayerScreenViewModel::playPreviousInBrowse() {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s || s->browsePlaylistIndex <= 0 || s->browsePlaylist.size() <= 1) co_return;
  co_await onQuickListSelected(s->browsePlaylistIndex - 1);
}

void VodPlayerScreenViewModel::playNextItemNow() { runDetached(playNextItem()); }

void VodPlayerScreenViewModel::playPreviousItemNow() { runDetached(playPreviousItem()); }

bool VodPlayerScreenViewModel::hasPreviousItem() const { return canPlayPreviousItem(); }

bool VodPlayerScreenViewModel::canPlayPreviousItem() const {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s) return false;
  if (s->episode) return true;
  return s->browsePlaylist.size() >= 2 && s->browsePlaylistIndex >= 1;
}

bool VodPlayerScreenViewModel::canPlayNextItem() const {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s) return false;
  if (s->nextEpisode) return true;
  return s->browsePlaylist.size() > 1 &&
         s->browsePlaylistIndex + 1 < static_cast<int>(s->browsePlaylist.size());
}

bool VodPlayerScreenViewModel::episodeSession() const {
  const std::optional<frame::VodPlaybackSession> s = session();
  return s && s->episode.has_value();
}

int VodPlayerScreenViewModel::playlistSize() const {
  const std::optional<frame::VodPlaybackSession> s = session();
  return s ? static_cast<int>(s->browsePlaylist.size()) : 0;
}

QCoro::Task<void> VodPlayerScreenViewModel::restartVodPlaybackAfterSessionChange() {
  const support::LifeToken::Watch alive = m_alive.watch();
  // 1, 3: the controller's last notifications no longer reach the screen.
  std::shared_ptr<VodPlayerController> controller = detachController();
  m_refreshTimer.reset();
  refreshVideoSource();
  rebuild();
  // 2
  if (controller) {
    co_await stopWithin(controller, m_runtime.delay, kRestartStopLimit);
    controller->dispose();
  }
  // 4
  if (!alive.alive()) co_return;
  co_await startPlayback();
}

void VodPlayerScreenViewModel::selectListItem(int index) {
  runDetached(onQuickListSelected(index));
}

QCoro::Task<void> VodPlayerScreenViewModel::onQuickListSelected(int index) {
  const support::LifeToken::Watch alive = m_alive.watch();
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s || !m_container || index < 0 || index >= static_cast<int>(s->browsePlaylist.size())) {
    co_return;
  }
  const data::VodStream chosen = s->browsePlaylist[static_cast<std::size_t>(index)];
  // 1
  closeQuickList();
  closeLandscapeBrowse();
  if (chosen.streamId == s->stream.streamId) co_return;
  // The one door to another title inside the player: a restricted one is asked for like
  // anywhere else. The play list of an episode is its series, which its page asked for.
  if (!s->episode) {
    const std::string label = "vod_play:" + std::to_string(chosen.streamId);
    const bool allowed = co_await frame::requestAdultAccess(*m_container, label, chosen.isAdult,
                                                            chosen.categoryName, this);
    if (!alive.alive() || !allowed) co_return;
  }
  cancelAutoNext();
  // 2
  frame::VodPlaybackRequest request;
  request.browsePlaylist = s->browsePlaylist;
  request.browsePlaylistIndex = index;
  request.browseListTitle = s->browseListTitle;
  frame::setVodPlaybackSession(*m_container, chosen, std::move(request));
  // 3, 4
  co_await restartVodPlaybackAfterSessionChange();
}

QCoro::Task<void> VodPlayerScreenViewModel::loadIntroWindow(data::SeriesEpisode episode) {
  const support::LifeToken::Watch alive = m_alive.watch();
  support::state::ProviderContainer& c = *m_container;
  std::shared_ptr<catalogue::SeriesRepository> series = c.read(frame::seriesRepositoryProvider);
  std::shared_ptr<catalogue::IntroCatalogRepository> intros =
      c.read(frame::introCatalogRepositoryProvider);
  if (!c.read(frame::authProvider).session || !series || !intros) co_return;
  std::optional<data::IntroWindow> window;
  try {
    std::vector<std::int64_t> ids{episode.seriesId};
    const std::vector<data::SeriesListItem> cached =
        co_await series->getCachedSeriesByIds(std::move(ids));
    const std::string tmdb = cached.empty() ? std::string{} : cached.front().tmdb;
    co_await intros->syncIfNeeded();
    window = co_await intros->resolve(episode.durationSecs, episode.episodeNumber,
                                      episode.seasonNumber, tmdb);
  } catch (...) {
    window.reset();
  }
  if (!alive.alive()) co_return;
  m_introWindow = window;
  m_introSkipped = false;
  rebuild();
}

// Playback actions -----------------------------------------------------------------------------

QCoro::Task<void> VodPlayerScreenViewModel::seekRelative(int seconds) {
  std::shared_ptr<VodPlayerController> controller = m_controller;
  if (!controller) co_return;
  // No upper bound: the player takes a target past the end as it is.
  const Duration target =
      std::max(Duration{0}, controller->position() + std::chrono::seconds(seconds));
  runDetached(ignoringFailure(controller->seekTo(target)));
  rebuild();
  revealOverlay();
}

QCoro::Task<void> VodPlayerScreenViewModel::seekToPosition(Duration target) {
  revealOverlay();
  std::shared_ptr<VodPlayerController> controller = m_controller;
  if (!controller) co_return;
  co_await ignoringFailure(controller->seekTo(target));
}

QCoro::Task<void> VodPlayerScreenViewModel::togglePlayPause() {
  revealOverlay();
  std::shared_ptr<VodPlayerController> controller = m_controller;
  if (!controller) co_return;
  co_await ignoringFailure(controller->togglePlayPause());
}

QCoro::Task<void> VodPlayerScreenViewModel::cycleSpeed() {
  const support::LifeToken::Watch alive = m_alive.watch();
  std::shared_ptr<VodPlayerController> controller = m_controller;
  if (!controller || !m_container) co_return;
  support::state::ProviderContainer& c = *m_container;
  const double speed = controller->playbackSpeed();
  // Exact: a speed not in the list starts the cycle again.
  const auto at = std::find(std::begin(kSpeeds), std::end(kSpeeds), speed);
  const double next =
      at == std::end(kSpeeds) || at + 1 == std::end(kSpeeds) ? kSpeeds[0] : *(at + 1);
  co_await ignoringFailure(controller->setPlaybackSpeed(next));
  if (!alive.alive()) co_return;
  // The account's default for the next title; signed out it is this playback's only.
  if (c.read(frame::authProvider).session) {
    data::TvExperienceSettings settings = c.read(frame::tvSettingsProvider).settings;
    settings.playbackSpeed = next;
    try {
      co_await c.notifier(frame::tvSettingsProvider).update(settings);
    } catch (...) {
    }
    if (!alive.alive()) co_return;
  }
  rebuild();
}

void VodPlayerScreenViewModel::cycleSpeedNow() { runDetached(cycleSpeed()); }

QCoro::Task<void> VodPlayerScreenViewModel::skipIntro() {
  const support::LifeToken::Watch alive = m_alive.watch();
  if (!m_introWindow) co_return;
  const Duration end = std::chrono::seconds(m_introWindow->introEndSec);
  if (std::shared_ptr<VodPlayerController> controller = m_controller) {
    co_await ignoringFailure(controller->seekTo(end));
    if (!alive.alive()) co_return;
  }
  m_introSkipped = true;
  rebuild();
  revealOverlay();
}

QCoro::Task<void> VodPlayerScreenViewModel::skipCredits() { co_await playNextEpisode(); }

void VodPlayerScreenViewModel::skipIntroNow() { runDetached(skipIntro()); }

void VodPlayerScreenViewModel::skipCreditsNow() { runDetached(skipCredits()); }

bool VodPlayerScreenViewModel::skipIntroShown() const {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!m_controller || m_introSkipped || !m_introWindow || !s || !s->episode) return false;
  const double seconds = static_cast<double>(m_controller->position().count()) / 1000.0;
  return m_introWindow->containsPosition(seconds);
}

QString VodPlayerScreenViewModel::speedLabel() const {
  return VodControls::speedLabel(m_controller ? m_controller->playbackSpeed() : 1.0);
}

// The options panel ------------------------------------------------------------------------------

live::PlayerMenuContext VodPlayerScreenViewModel::menuContext() const {
  return {m_container, m_sheets.get(), m_snack.get(), m_viewWidth, m_viewHeight};
}

std::vector<live::PlayerOptionItem> VodPlayerScreenViewModel::playerOptionItems() {
  std::vector<live::PlayerOptionItem> items;
  items.push_back({QStringLiteral("Lista conținut (OK)"), QStringLiteral("\u2630"), {}, [this] {
                     openQuickList();
                   }});
  const live::PlayerMenuContext context = menuContext();
  std::shared_ptr<playback::AppVideoController> player =
      m_controller ? m_controller->player() : nullptr;
  items.push_back({QStringLiteral("Subtitles"), QStringLiteral("\u25ad"),
                   QStringLiteral("Activare / limbă subtitrări"), [context, player] {
                     live::PlayerOptionsMenu::showSubtitleTracks(context, player);
                   }});
  items.push_back({QStringLiteral("Viteză redare (") + speedLabel() + QLatin1Char(')'),
                   QStringLiteral("\u23e9"),
                   {},
                   [this] { cycleSpeedNow(); }});
  items.push_back({m_audioOnly ? QStringLiteral("Afișare video") : QStringLiteral("Doar audio"),
                   m_audioOnly ? QStringLiteral("\u25b6") : QStringLiteral("\u266b"),
                   {},
                   [this] { toggleAudioOnly(); }});
  return items;
}

void VodPlayerScreenViewModel::showAudioTracks() {
  if (!m_controller) return;
  VodPlayerSheets sheets(menuContext(), m_controller->player());
  m_controller->showAudioTracksInfo(sheets);
}

void VodPlayerScreenViewModel::showSubtitleTracks() {
  if (!m_controller) return;
  VodPlayerSheets sheets(menuContext(), m_controller->player());
  m_controller->showSubtitleTracksInfo(sheets);
}

void VodPlayerScreenViewModel::showPlayerOptions() {
  if (!m_controller || gone() || m_optionsOpen) return;
  runDetached(showPlayerOptionsPanel());
}

QCoro::Task<void> VodPlayerScreenViewModel::showPlayerOptionsPanel() {
  const support::LifeToken::Watch alive = m_alive.watch();
  m_optionsOpen = true;
  std::vector<live::PlayerOptionItem> items = playerOptionItems();
  const live::PlayerMenuContext context = menuContext();
  co_await live::PlayerOptionsSheet::show(context, std::move(items));
  if (!alive.alive()) co_return;
  m_optionsOpen = false;
  revealOverlay();
}

// Gestures and the layout ------------------------------------------------------------------------

void VodPlayerScreenViewModel::swipeEnded(double velocity) {
  if (!swipeEnabled() || std::abs(velocity) < kSwipeVelocity) return;
  if (velocity >= 0) {
    if (canPlayPreviousItem()) playPreviousItemNow();
  } else if (canPlayNextItem()) {
    playNextItemNow();
  }
}

bool VodPlayerScreenViewModel::touchGesturesEnabled() const {
  return m_container &&
         m_container->read(frame::appPreferencesProvider).preferences.touchGesturesEnabled;
}

bool VodPlayerScreenViewModel::touchLayerEnabled() const {
  return compact() && touchGesturesEnabled() && !m_overlayVisible && !m_quickListOpen &&
         !m_landscapeBrowseOpen;
}

bool VodPlayerScreenViewModel::pullRevealEnabled() const {
  return compact() && m_viewWidth > m_viewHeight && playlistSize() >= 2 && !m_quickListOpen &&
         !m_landscapeBrowseOpen;
}

bool VodPlayerScreenViewModel::swipeEnabled() const {
  return compact() && touchGesturesEnabled() && !m_quickListOpen && !m_landscapeBrowseOpen;
}

void VodPlayerScreenViewModel::setControlsHaveFocus(bool focused) {
  if (m_controlsHaveFocus == focused) return;
  m_controlsHaveFocus = focused;
  rebuild();
}

void VodPlayerScreenViewModel::setViewWidth(double width) {
  if (m_viewWidth == width) return;
  m_viewWidth = width;
  rebuild();
}

void VodPlayerScreenViewModel::setViewHeight(double height) {
  if (m_viewHeight == height) return;
  m_viewHeight = height;
  rebuild();
}

void VodPlayerScreenViewModel::setAudioOnly(bool on) {
  if (m_audioOnly == on) return;
  m_audioOnly = on;
  rebuild();
}

// What QML reads -------------------------------------------------------------------------------

bool VodPlayerScreenViewModel::ready() const {
  if (!m_controller || m_controller->error()) return false;
  const auto player = m_controller->player();
  return player && player->value().isInitialized;
}

bool VodPlayerScreenViewModel::loading() const { return m_controller && m_controller->loading(); }

QString VodPlayerScreenViewModel::errorText() const {
  if (!m_controller || !m_controller->error()) return {};
  // Once more through the user's message: a stored text reads as the playback failure it is.
  const std::runtime_error error(*m_controller->error());
  return withoutCredentials(
      QString::fromStdString(data::UserFacingError::message(error, "playback")));
}

QString VodPlayerScreenViewModel::title() const {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!s || s->stream.name.empty()) return QStringLiteral("Film");
  return withoutCredentials(QString::fromStdString(s->stream.name));
}

QString VodPlayerScreenViewModel::withoutCredentials(const QString& text) const {
  QStringList secrets;
  if (m_container) {
    if (const std::shared_ptr<catalogue::VodRepository> movies =
            m_container->read(frame::vodRepositoryProvider)) {
      for (const std::string& secret : {movies->urls().username(), movies->urls().password()}) {
        if (!secret.empty()) secrets.push_back(QString::fromStdString(secret));
      }
    }
  }
  return support::log::redact(text, secrets);
}

VodPlayerScreenViewModel::VideoLayer VodPlayerScreenViewModel::videoState() const {
  if (!errorText().isEmpty()) return VideoLayer::Error;
  if (ready()) return m_audioOnly ? VideoLayer::AudioOnly : VideoLayer::Video;
  if (loading() || m_starting) return VideoLayer::Spinner;
  return VideoLayer::Black;
}

playback::VideoSurfaceSource* VodPlayerScreenViewModel::videoSource() const {
  return m_videoSource.get();
}

bool VodPlayerScreenViewModel::nextEpisodeButtonShown() const {
  const std::optional<frame::VodPlaybackSession> s = session();
  if (!m_controller || !s || !s->nextEpisode) return false;
  const std::int64_t duration = m_controller->duration().count();
  return duration > 0 && duration - m_controller->position().count() <= kNextEpisodeButtonMs;
}

}  // namespace tarvio::vod

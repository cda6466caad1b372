/*
 * Drives the live TV screen: a category rail, a channel list, an inline channel preview and the
 * step into the full player. The state lives in the container's providers; attach() fills the
 * models from it, start() subscribes to its changes, and the change handlers pass them on to the
 * rail, the panel and the channel model. Choosing a category goes through the streams provider,
 * whose change then moves focus and loads the guide. Coroutines and frame steps hold a QPointer
 * and test it after a wait before they use the screen. Counters for focus, saving, polling and
 * opening end older deferred work once their value has moved on.
 */
#include "live/live_tv_screen_view_model.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include <QQuickWindow>

#include "catalogue/live_channel_group_service.h"
#include "data/parental/adult_content_detector.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/navigation_memory.h"
#include "frame/common/service_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/focus_sound_provider.h"
#include "frame/guide/epg_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "live/live_category_memory.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/previews/channel_preview_source.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/keys/player_back_guard.h"

namespace tarvio::live {
namespace {

using Self = QPointer<LiveTvScreenViewModel>;

// Gives the first match, so a duplicated id resolves to its earliest row, and nothing when the id
// is not in the list.
std::optional<std::size_t> indexOfStream(const std::vector<data::LiveStream>& list,
                                         std::int64_t id) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].streamId == id) return i;
  }
  return std::nullopt;
}

// Holds the stream up front: the callback's caller may outlive the screen.
QCoro::Task<void> cancelForced(std::shared_ptr<playback::ChannelPreviewController> preview) {
  if (preview) co_await preview->cancelPreview(true);
}

QCoro::Task<void> maintainPinned(std::shared_ptr<playback::ChannelPreviewController> preview) {
  if (preview) co_await preview->maintainPinnedPlayback();
}

QCoro::Task<void> cancelUnpinned(std::shared_ptr<playback::ChannelPreviewController> preview) {
  if (preview) co_await preview->cancelPreview(false);
}

// Both arguments are taken by value so the coroutine frame owns them: onChannelActivate() starts
// this and returns without waiting for it.
QCoro::Task<void> startNow(std::shared_ptr<playback::ChannelPreviewController> preview,
                           data::LiveStream stream) {
  if (preview) co_await preview->startPreviewNow(std::move(stream));
}

}  // namespace

LiveTvScreenViewModel::LiveTvScreenViewModel(QObject* parent)
    : LiveTvScreenViewModel(Environment{}, parent) {}

// The base is initialised first, so it reads environment.container before the struct is moved into
// m_environment. m_container then reads the member rather than the parameter, which needs
// m_environment to be declared ahead of it.
LiveTvScreenViewModel::LiveTvScreenViewModel(Environment environment, QObject* parent)
    : ScopedViewModel(environment.container, parent),
      m_environment(std::move(environment)),
      m_container(m_environment.container) {
  m_rail.setFirstFocusNode(&m_categoryFocusNode);
  m_rail.setClockForTesting(m_environment.runtime.clock);
  m_rail.setProperty("rowExtent", kRailRowExtent);
  const QPointer<LiveTvScreenViewModel> self(this);
  // These callbacks test the QPointer, so a late call after the view model has gone does nothing,
  // and the left key then reports false.
  StreamPanelViewModel::Callbacks callbacks{
      [self](int position) {
        if (self) self->channelActivated(position);
      },
      [self](int position) {
        if (self) self->channelIndexFocused(position);
      },
      [self](int, int) { return self ? self->channelLeftKey() : false; },
      [self](int) {
        if (self) self->channelRowMoved();
      },
  };
  // The panel gets runAfterFrame() for its own deferred steps, so they are dropped with the screen
  // just as this class's steps are.
  m_panel = new StreamPanelViewModel(
      std::move(callbacks),
      [self](std::function<void()> step) {
        if (self) self->runAfterFrame(std::move(step));
      },
      *m_environment.runtime.clock, this);
  connect(&m_rail, &TvCategoryListViewModel::select, this, &LiveTvScreenViewModel::railSelect);
  connect(&m_rail, &TvCategoryListViewModel::moveRight, this,
          &LiveTvScreenViewModel::railMoveRight);
  connect(&m_rail, &TvCategoryListViewModel::moveUpFromFirst, this,
          &LiveTvScreenViewModel::railUpFromFirst);
  connect(&m_searchController, &ui::TvTextController::textChanged, this,
          &LiveTvScreenViewModel::onSearchTextChanged);
  // The panel decides which row is current; the channel model follows it from here and from
  // syncPanel().
  connect(m_panel, &StreamPanelViewModel::currentIndexChanged, this,
          [this] { m_channels.setCurrent(m_panel->currentIndex()); });
  // Without a container the wiring waits for servicesArrived(), and until then the getters that
  // the view may call answer with their empty or loading values.
  if (m_container) attach();
}

// The late way into attach(), for a view model built without a container. Both container pointers
// are set first because attach() and what it calls read m_container.
void LiveTvScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_environment.container = &container;
  m_container = &container;
  attach();
}

LiveTvScreenViewModel::~LiveTvScreenViewModel() { dispose(); }

// Publishes the shell hooks and fills the models from the state as it stands now. It listens to no
// provider; start() does that, so changes between the two calls reach the models only through what
// start() and later events read.
void LiveTvScreenViewModel::attach() {
  auto& c = *m_container;
  const QPointer<LiveTvScreenViewModel> self(this);
  // 1. Back and focus hooks for the shell.
  m_shellBackHandler = ui::tvBrowseScreenBackHandler(
      [self] {
        if (self) self->clearCategorySelection();
      },
      [self] {
        if (self) self->focusSelectedCategory();
      },
      [self] { return self && self->hasSelection(); },
      [self] { return self && self->contentHasFocus(); });
  auto handle = std::make_shared<ui::TvBrowseFocusHandle>();
  handle->focusContent = [self] {
    if (self) self->focusChannelsColumn();
  };
  handle->focusCategory = [self] {
    if (self) self->focusSelectedCategory();
  };
  handle->hasSelectedCategory = [self] { return self && self->hasSelection(); };
  handle->revealCategory = [self] {
    if (self)
      self->m_rail.revealIndex(self->m_categories.indexForId(self->streams().selectedCategoryId));
  };
  // Kept as a member because dispose() hands this same handle to clearIfOwn() to withdraw it from
  // the registry.
  m_browseHandle = handle;
  ui::TvBrowseFocusRegistry::write(m_browseHandle);
  // 3. The gate stops this screen's preview before any other player starts.
  m_environment.runtime.playbackGate().setPreviewStopCallback(
      [self]() { return cancelForced(self ? self->m_preview : nullptr); });

  // The sources look into provider state at the time of the call instead of copying it, so a
  // changed list needs no new setSources(), just listChanged().
  m_channels.setSources(
      [self]() -> const std::vector<data::LiveStream>& { return self->streams().filtered; },
      [self](std::int64_t id) -> const data::EpgEntry* {
        return self->m_container->notifier(frame::channelEpgProvider).state().nowByStream.find(id);
      },
      c.read(frame::liveChannelGroupServiceProvider));
  m_categories.setSource(
      [self]() -> const std::vector<data::LiveCategory>& { return self->categoryList(); });
  // The search field starts with the query the list is filtered by.
  m_searchController.setText(QString::fromStdString(streams().searchQuery));
  m_categories.setSelectedId(streams().selectedCategoryId);
  // The rail cannot be scrolled to it yet; restoreOrDefault() asks the view for that one frame
  // after the remembered category has been selected.
  m_storedRailOffset =
      c.notifier(frame::appPreferencesProvider).state().preferences.lastLiveCategoryScrollOffset;
  syncPanel();
  m_rail.setItemCount(m_categories.count());
  m_rail.setProperty("holdAcceleration", fastScroll());
  m_channels.setChannelPreviewEnabled(
      c.notifier(frame::tvSettingsProvider).state().settings.channelPreviewEnabled);
  // Not waited for. Until it ends m_parental is empty, which isLockedRow() treats as parental
  // control being on.
  loadParental(self);
}

void LiveTvScreenViewModel::setWindow(QQuickWindow* window) {
  if (m_frames.setWindow(window)) emit windowChanged();
}

void LiveTvScreenViewModel::setWide(bool wide) {
  if (wide == m_wide) return;
  m_wide = wide;
  emit wideChanged();
}

// Runs `step` after the next frame, through the environment's hook if there is one. The guard
// tests alive() when the step runs, not when it is queued, which is why steps passed in here use
// self without a test of their own.
void LiveTvScreenViewModel::runAfterFrame(std::function<void()> step) {
  const QPointer<LiveTvScreenViewModel> self(this);
  auto guarded = [self, step = std::move(step)] {
    if (alive(self)) step();
  };
  if (m_environment.afterFrame) {
    m_environment.afterFrame(std::move(guarded));
  } else {
    m_frames.afterNextFrame(std::move(guarded));
  }
}

const frame::LiveStreamsState& LiveTvScreenViewModel::streams() const {
  return m_container->notifier(frame::liveStreamsProvider).state();
}

// Falls back to the whole list when the filter leaves nothing: with 40 channels and a query
// matching none, this gives the 40. The reference points into provider state, so copy the list
// before a wait or a state change.
const std::vector<data::LiveStream>& LiveTvScreenViewModel::shownOrAll() const {
  const auto& s = streams();
  return s.filtered.empty() ? s.streams : s.filtered;
}

const std::vector<data::LiveCategory>& LiveTvScreenViewModel::categoryList() const {
  return m_container->notifier(frame::liveCategoriesProvider).state().categories;
}

// False while the device value has not arrived yet. It looks at the Android TV flag alone, whereas
// bootstrapEpg() accepts the Fire TV flag too.
bool LiveTvScreenViewModel::isTvClass() const {
  const auto value = m_container->read(frame::isAndroidTvDeviceProvider);
  return value.hasValue() && *value.value();
}

std::size_t LiveTvScreenViewModel::rememberedIndex(
    const std::vector<data::LiveStream>& list) const {
  return LiveCategoryMemory::openingIndex(m_container->read(frame::navigationMemoryProvider),
                                          streams().selectedCategoryId, list);
}

bool LiveTvScreenViewModel::hasSelection() const {
  return m_container && streams().selectedCategoryId.has_value();
}

QString LiveTvScreenViewModel::headerTitle() const {
  if (!m_container) return QStringLiteral("Canale");
  const auto& name = streams().selectedCategoryName;
  return name && !name->empty() ? QString::fromStdString(*name) : QStringLiteral("Canale");
}

// The order of the tests decides the panel. Categories at hand win over loading and error, so a
// reload of a filled rail keeps showing the rail; an empty list counts as loading until the
// content cache is ready, and an error shows only after that.
LiveTvScreenViewModel::CategoryPanel LiveTvScreenViewModel::categoryPanelView() const {
  if (!m_container) return CategoryPanel::Loading;
  const auto& state = m_container->notifier(frame::liveCategoriesProvider).state();
  if (!state.categories.empty()) return CategoryPanel::Rail;
  if (!m_container->read(frame::contentCacheReadyProvider) || state.isLoading) {
    return CategoryPanel::Loading;
  }
  return state.error ? CategoryPanel::Error : CategoryPanel::Empty;
}

QString LiveTvScreenViewModel::categoryError() const {
  if (!m_container) return {};
  const auto& error = m_container->notifier(frame::liveCategoriesProvider).state().error;
  return error ? QString::fromStdString(*error) : QString();
}

// NoResults needs a search text: an empty filtered list with the query "news" gives NoResults, and
// the same list with no query gives NoChannels. Loading and errors are not told apart here;
// streamsLoading() and streamsError() report them.
LiveTvScreenViewModel::ChannelPanel LiveTvScreenViewModel::channelPanelView() const {
  if (!hasSelection()) return ChannelPanel::NoCategory;
  const auto& s = streams();
  if (!s.filtered.empty()) return ChannelPanel::List;
  return s.searchQuery.empty() ? ChannelPanel::NoChannels : ChannelPanel::NoResults;
}

bool LiveTvScreenViewModel::streamsLoading() const { return m_container && streams().isLoading; }

QString LiveTvScreenViewModel::streamsError() const {
  if (!m_container || !streams().error) return {};
  return QString::fromStdString(*streams().error);
}

bool LiveTvScreenViewModel::fastScroll() const {
  return m_container &&
         m_container->notifier(frame::appPreferencesProvider).state().preferences.fastScrollEnabled;
}

bool LiveTvScreenViewModel::inlinePinnedPreview() const {
  return m_container && m_container->notifier(frame::appPreferencesProvider)
                                .state()
                                .preferences.playerQuickListOkMode ==
                            data::PlayerQuickListOkMode::previewThenFullscreen;
}

// Looks the id up in the filtered list, so a search that hides the previewed channel also blanks
// its name and programmes, although m_previewStreamId keeps its value.
std::optional<data::LiveStream> LiveTvScreenViewModel::previewStream() const {
  if (!m_container || !m_previewStreamId) return std::nullopt;
  const auto& list = streams().filtered;
  if (auto at = indexOfStream(list, *m_previewStreamId)) return list[*at];
  return std::nullopt;
}

QString LiveTvScreenViewModel::previewName() const {
  const auto stream = previewStream();
  return stream ? QString::fromStdString(stream->name) : QString();
}

// The programme info takes the time in seconds while the clock gives milliseconds, so 90000 is
// passed as 90. With no previewed channel it is built from a null entry instead of a lookup.
LiveProgrammeInfo LiveTvScreenViewModel::nowProgramme() const {
  const auto stream = previewStream();
  if (!stream) return LiveProgrammeInfo::of(nullptr, 0);
  const auto& now = m_container->notifier(frame::channelEpgProvider).state().nowByStream;
  return LiveProgrammeInfo::of(now.find(stream->streamId),
                               m_environment.runtime.clock->nowMs() / 1000);
}

LiveProgrammeInfo LiveTvScreenViewModel::nextProgramme() const {
  const auto stream = previewStream();
  if (!stream) return LiveProgrammeInfo::of(nullptr, 0);
  const auto& next = m_container->notifier(frame::channelEpgProvider).state().nextByStream;
  return LiveProgrammeInfo::of(next.find(stream->streamId),
                               m_environment.runtime.clock->nowMs() / 1000);
}

// Unrestricted channels pass without a look at the settings. For a restricted one, settings not
// loaded give locked, enabled gives locked, and only loaded settings with parental control off
// give unlocked.
bool LiveTvScreenViewModel::isLockedRow(const std::optional<data::ParentalConfig>& parental,
                                        const data::LiveStream& stream) {
  if (!data::AdultContentDetector::isRestricted(stream.categoryName, stream.isAdult)) return false;
  // Settings not read yet count as on. Restricted content passes only in PIN mode while the
  // parental session allows it, and the least session never does.
  if (parental && !parental->enabled) return false;
  return true;
}

// An unchanged index ends here without a signal. Otherwise the panel is given the new index before
// the signal goes out, so listeners do not find it holding the old one.
void LiveTvScreenViewModel::setFocusedChannelIndex(int index) {
  if (index == m_focusedChannelIndex) return;
  m_focusedChannelIndex = index;
  syncPanel();
  emit focusedChannelIndexChanged();
}

// The preview id names the channel whose title and programmes are shown; the pinned id is the one
// marked active in the list, and activating that channel again opens the player. They are set
// together so that listeners get one change for the pair.
void LiveTvScreenViewModel::setPreviewIds(std::optional<std::int64_t> preview,
                                          std::optional<std::int64_t> pinned) {
  m_previewStreamId = preview;
  m_pinnedStreamId = pinned;
  m_channels.setActiveStreamId(m_pinnedStreamId);
  emit previewChanged();
}

void LiveTvScreenViewModel::syncPanel() {
  if (!m_container) return;
  m_panel->setInputs(streams().selectedCategoryId, m_focusedChannelIndex,
                     static_cast<int>(streams().filtered.size()), fastScroll());
  // Read back from the panel instead of using m_focusedChannelIndex, since the panel has its own
  // say about the current row once it has the new count.
  m_channels.setCurrent(m_panel->currentIndex());
}

void LiveTvScreenViewModel::syncPreviewRows() {
  // There is no controller when previews are switched off or no repository exists; the rows then
  // show no preview at all.
  if (!m_preview) {
    m_channels.setPreviewState(std::nullopt, false, false);
    return;
  }
  const auto& player = m_preview->controller();
  bool ready = false;
  if (player && !player->isDisposed()) {
    const auto value = player->value();
    // Ready means there is something to show: an initialised player that is paused but has a
    // picture counts, while one that reports playing before it is initialised does not. A disposed
    // player is not asked for its value.
    ready = value.isInitialized && (value.isPlaying || value.hasPicture());
  }
  const auto& previewed = m_preview->previewStream();
  m_channels.setPreviewState(
      previewed ? std::optional<std::int64_t>(previewed->streamId) : std::nullopt,
      m_preview->isStarting(), ready);
  emit previewChanged();
}

// ---- life cycle --------------------------------------------------------------------------

void LiveTvScreenViewModel::start() {
  // A second call does nothing. A call before the container arrives returns without setting
  // m_started, so start() can still be called later with effect.
  if (m_started || !m_container || m_disposed) return;
  m_started = true;
  auto& c = *m_container;
  const QPointer<LiveTvScreenViewModel> self(this);
  m_streamsSub = c.listen(frame::liveStreamsProvider,
                          [self](const std::optional<frame::LiveStreamsState>& previous,
                                 const frame::LiveStreamsState& next) {
                            if (alive(self)) self->onStreamsChanged(previous, next);
                          });
  m_categoriesSub = c.listen(frame::liveCategoriesProvider, [self](const auto&, const auto&) {
    if (alive(self)) self->onCategoriesChanged();
  });
  m_preferencesSub =
      c.listen(frame::appPreferencesProvider, [self](const auto& previous, const auto& next) {
        if (!alive(self)) return;
        self->onPreferencesChanged(previous ? &previous->preferences : nullptr, next.preferences);
      });
  m_returnSub = c.listen(frame::liveReturnFocusChannelsProvider, [self](const auto&, bool value) {
    if (alive(self)) self->onReturnFocusChanged(value);
  });
  m_epgSub = c.listen(frame::channelEpgProvider, [self](const auto&, const auto&) {
    if (!alive(self)) return;
    self->m_channels.programmesChanged();
    emit self->previewChanged();
  });
  m_favoritesSub = c.listen(
      frame::favoriteIdsProvider,
      [self](const auto&, const auto& next) {
        if (alive(self)) self->m_channels.setFavorites(next.value());
      },
      true);
  m_settingsSub = c.listen(frame::tvSettingsProvider, [self](const auto&, const auto& next) {
    if (alive(self)) self->m_channels.setChannelPreviewEnabled(next.settings.channelPreviewEnabled);
  });
  // Reacts to the step from unknown or false to true, so a repeated true starts nothing. Both
  // device providers share it; if both turn true, m_bootEpgDone keeps the second run from
  // refreshing again.
  const auto deviceFlag = [self](const auto& previous, const auto& next) {
    const bool was = previous && previous->hasValue() && *previous->value();
    const bool now = next.hasValue() && *next.value();
    if (!was && now && alive(self)) {
      self->runAfterFrame([self] { bootstrapEpg(self); });
    }
  };
  m_fireTvSub = c.listen(frame::isFireTvDeviceProvider, deviceFlag);
  m_androidTvSub = c.listen(frame::isAndroidTvDeviceProvider, deviceFlag);

  // The preview controller is created first, because the selection and focus steps that follow can
  // lead to a preview. restoreOrDefault() is not waited for: the lines after it run as soon as it
  // first suspends, and ensureEpgForVisibleStreams() returns by itself if the list is still empty
  // or loading.
  runAfterFrame([self] {
    self->createPreview();
    restoreOrDefault(self);
    self->runAfterFrame([self] { self->applyTvEntryFocus(); });
    self->ensureEpgForVisibleStreams(self->isTvClass());
    // Raised before it is passed on, so this poll carries the current value and a poll holding an
    // older one ends at its next check.
    self->m_pollToken++;
    pollEpg(self, self->m_pollToken);
    bootstrapEpg(self);
  });
}

void LiveTvScreenViewModel::dispose() {
  // The destructor calls this as well, so a screen disposed of earlier passes through here a
  // second time.
  if (m_disposed) return;
  // Written at once: the delayed path would be cancelled by the token raised below, and the last
  // focused channel would be lost.
  if (m_container) persistFocus(true);
  m_disposed = true;
  // Raising the counters makes waiting saves, the guide poll and queued focus steps stop when they
  // next compare their value.
  ++m_persistToken;
  ++m_pollToken;
  ++m_channelFocusGeneration;
  m_streamsSub.close();
  m_categoriesSub.close();
  m_preferencesSub.close();
  m_returnSub.close();
  m_epgSub.close();
  m_favoritesSub.close();
  m_settingsSub.close();
  m_fireTvSub.close();
  m_androidTvSub.close();
  if (m_browseHandle) ui::TvBrowseFocusRegistry::clearIfOwn(m_browseHandle);
  takeBackPendingHandoff();
  if (m_preview) {
    // The listener goes before the controller is disposed of, so changes reported during its
    // teardown do not reach syncPreviewRows().
    if (m_previewListener) m_preview->removeListener(*m_previewListener);
    m_previewListener.reset();
    m_preview->dispose();
  }
}

// Leaves m_preview null when there is no repository or previews are off; code that uses the
// controller has to allow for that.
void LiveTvScreenViewModel::createPreview() {
  auto repository = m_container->read(frame::liveRepositoryProvider);
  if (!repository) return;
  if (!m_container->notifier(frame::tvSettingsProvider).state().settings.channelPreviewEnabled) {
    return;
  }
  playback::ChannelPreviewOptions options;
  options.fireTvDeferredAudio = true;
  options.mutePreviewAudio = true;
  options.tsOnlyPreview = true;
  options.resolvePlaybackStream =
      [](const data::LiveStream& stream) -> std::optional<data::LiveStream> {
    return catalogue::LiveChannelGroupService::instance().instantPlaybackStream(stream);
  };
  options.runtime = m_environment.runtime;
  auto userAgent = m_container->read(frame::userAgentServiceProvider);
  m_preview =
      playback::createChannelPreview(userAgent.get(), repository->urls(), std::move(options));
  m_previewSource = std::make_unique<playback::ChannelPreviewSource>(m_preview, this);
  const QPointer<LiveTvScreenViewModel> self(this);
  m_previewListener = m_preview->addListener([self] {
    if (alive(self)) self->syncPreviewRows();
  });
  // The listener reports later changes only, so the rows are given the starting state by hand.
  syncPreviewRows();
}

// Without a session nothing is read, and m_parental stays empty. The same holds when the read
// yields no settings, so restricted channels stay locked in both cases.
QCoro::Task<void> LiveTvScreenViewModel::loadParental(QPointer<LiveTvScreenViewModel> self) {
  auto* c = self->m_container;
  if (!c->read(frame::authProvider).session) co_return;
  auto reading = frame::loadedParentalConfig(*c);
  const std::optional<data::ParentalConfig> config = co_await std::move(reading);
  // Unknown settings keep restricted channels locked.
  if (config && alive(self)) self->m_parental = config;
}

// ---- categories --------------------------------------------------------------------------

QCoro::Task<void> LiveTvScreenViewModel::restoreOrDefault(QPointer<LiveTvScreenViewModel> self) {
  // Selects the remembered category, or else the fallback. m_ruleRunning keeps a category change
  // that arrives during a wait from starting a second selection beside this one. The early exits
  // after a wait leave the flag set, which no longer matters because the screen has gone by then.
  if (!alive(self) || self->m_ruleRunning) co_return;
  self->m_ruleRunning = true;
  auto* c = self->m_container;
  // A copy, since it is used across the code that selects a category, and `remembered` refers into
  // it.
  const frame::NavigationMemory memory = c->read(frame::navigationMemoryProvider);
  const auto& remembered = memory.lastLiveCategoryId;
  if (remembered && frame::isLiveBrowseRestoreCategoryId(*remembered)) {
    const auto& list = self->categoryList();
    if (list.empty()) {
      // The categories have not arrived; onCategoriesChanged() runs this rule again once they
      // have.
      self->m_restorePending = true;
    } else {
      if (const auto found = LiveCategoryMemory::remembered(memory, list)) {
        const bool selected = co_await self->selectCategory(*found, false);
        if (!alive(self)) co_return;
        if (selected) {
          self->runAfterFrame([self] {
            // The offset is read when the step runs, so it is the one then stored. Zero is not
            // sent, as the rail starts at the top anyway.
            if (self->m_storedRailOffset > 0) {
              emit self->railScrollRestoreRequested(self->m_storedRailOffset);
            }
          });
        }
      }
    }
  }
  // Also reached when the remembered category is no longer listed or access to it was refused,
  // because no category may be selected after that either.
  if (!self->hasSelection() && !self->categoryList().empty()) {
    const data::LiveCategory category = LiveCategoryMemory::fallback(self->categoryList());
    co_await self->selectCategory(category, false);
    if (!alive(self)) co_return;
  }
  self->m_ruleRunning = false;
}

// The category model is updated before the rail gets its count, as the count is taken from it. The
// rule then runs if nothing is selected, or if a restore was waiting for this list even though
// something has been selected meanwhile.
void LiveTvScreenViewModel::onCategoriesChanged() {
  m_categories.listChanged();
  m_categories.setSelectedId(streams().selectedCategoryId);
  m_rail.setItemCount(m_categories.count());
  emit categoriesChanged();
  bool cleared = false;
  if (m_restorePending && !categoryList().empty()) {
    m_restorePending = false;
    cleared = true;
  }
  if (!categoryList().empty() && (!hasSelection() || cleared)) restoreOrDefault(this);
}

// Checks adult access, lets the streams provider load the category, then remembers it and asks for
// its guide. Returns false if access was refused, leaving the selection as it was, or if the
// screen went during a wait. Virtual categories skip both the access check and the remembering.
// The category is taken by value because rail entries can change while this waits.
QCoro::Task<bool> LiveTvScreenViewModel::selectCategory(data::LiveCategory category,
                                                        bool focusChannels) {
  const Self self(this);
  auto* c = m_container;
  if (!category.isVirtual) {
    const std::string name = category.categoryName;
    const bool allowed = co_await frame::requestAdultCategoryAccess(*c, name, this);
    if (!alive(self) || !allowed) co_return false;
  }
  co_await c->notifier(frame::liveStreamsProvider).selectCategory(category);
  if (!alive(self)) co_return false;
  if (!category.isVirtual) self->rememberLiveCategory(category.categoryId);
  self->ensureEpgForVisibleStreams(false);
  if (focusChannels) {
    // Revoked before the generation is read, so the new step carries the value that stands
    // afterwards and steps queued earlier do not match it.
    self->revokePendingChannelFocus();
    self->scheduleChannelFocus(self->m_channelFocusGeneration, 1, false);
  }
  co_return true;
}

void LiveTvScreenViewModel::railSelect(int index) {
  if (const auto* category = m_categories.at(index)) selectCategory(*category, false);
}

// A category already selected with rows gets focus at once; one still loading gets a run of up to
// 12 frame steps. Another category, or a selected one that ended up empty, is selected again and
// followed by focus.
void LiveTvScreenViewModel::railMoveRight(int index) {
  const auto* category = m_categories.at(index);
  if (!category) return;
  const auto& s = streams();
  if (s.selectedCategoryId == category->categoryId) {
    if (!s.filtered.empty()) {
      focusChannelsColumn();
      return;
    }
    if (s.isLoading) {
      revokePendingChannelFocus();
      scheduleChannelFocus(m_channelFocusGeneration, 12, false);
      return;
    }
  }
  selectCategory(*category, true);
}

void LiveTvScreenViewModel::railUpFromFirst() {
  if (m_wide) m_reloadFocusNode.requestFocus();
}

// Ids that cannot be restored are not stored. The channel already remembered for the category is
// written back with it, so choosing a category does not wipe its channel.
void LiveTvScreenViewModel::rememberLiveCategory(const std::string& id) {
  if (!frame::isLiveBrowseRestoreCategoryId(id)) return;
  const std::optional<std::int64_t> channel =
      LiveCategoryMemory::channelFor(m_container->read(frame::navigationMemoryProvider), id);
  m_container->notifier(frame::appPreferencesProvider).setLastLiveBrowse(id, channel);
}

void LiveTvScreenViewModel::categoryScrolled(double offset) {
  if (!m_container || m_disposed) return;
  const double stored = m_container->notifier(frame::appPreferencesProvider)
                            .state()
                            .preferences.lastLiveCategoryScrollOffset;
  // Scroll events come often; an offset that has not moved enough from the stored one is not
  // written to the preferences.
  if (!LiveCategoryMemory::railOffsetMoved(offset, stored)) return;
  m_container->notifier(frame::appPreferencesProvider).setLastLiveCategoryScroll(offset);
}

void LiveTvScreenViewModel::clearCategorySelection() {
  m_searchController.clear();
  m_container->notifier(frame::liveStreamsProvider).clearSelection();
  setFocusedChannelIndex(0);
}

// Unlike clearCategorySelection() this also drops the preview and its pin, and it leaves the
// focused index alone.
void LiveTvScreenViewModel::narrowBack() {
  m_searchController.clear();
  setPreviewIds(std::nullopt, std::nullopt);
  cancelForced(m_preview);
  m_container->notifier(frame::liveStreamsProvider).clearSelection();
}

// ---- remembering ---------------------------------------------------------------------------

void LiveTvScreenViewModel::persistFocus(bool immediate) {
  // Raised for an immediate write too, which cancels a delayed one still waiting. Moving over rows
  // 3, 4 and 5 within the delay starts three waits, and just the last finds its token unchanged
  // and writes row 5.
  const std::uint64_t token = ++m_persistToken;
  if (immediate) {
    writeFocus();
    return;
  }
  persistLater(this, token);
}

QCoro::Task<void> LiveTvScreenViewModel::persistLater(QPointer<LiveTvScreenViewModel> self,
                                                      std::uint64_t token) {
  // Copied into the coroutine frame, so the wait does not depend on the screen that may go while
  // it runs.
  const playback::ControllerRuntime runtime = self->m_environment.runtime;
  co_await runtime.wait(kPersistDelay);
  if (!alive(self) || self->m_persistToken != token) co_return;
  self->writeFocus();
}

void LiveTvScreenViewModel::writeFocus() {
  const auto& s = streams();
  const std::optional<std::int64_t> channel =
      LiveCategoryMemory::focusedChannel(s.selectedCategoryId, s.filtered, m_focusedChannelIndex);
  // No channel means nothing is written. The dereference below has no test of its own, so
  // focusedChannel() must give a channel only when a category is selected.
  if (!channel) return;
  m_container->notifier(frame::appPreferencesProvider)
      .setLastLiveBrowse(*s.selectedCategoryId, channel);
}

// ---- focus -------------------------------------------------------------------------------

void LiveTvScreenViewModel::focusChannelsColumn() {
  if (!m_container || m_disposed) return;
  const auto& list = shownOrAll();
  if (list.empty()) return;
  setFocusedChannelIndex(static_cast<int>(rememberedIndex(list)));
  m_channelsScope.requestFocus();
  m_panel->focusIndex(m_focusedChannelIndex);
  m_channels.setCurrent(m_panel->currentIndex());
}

void LiveTvScreenViewModel::focusSelectedCategory() {
  // Otherwise a focus step still queued could pull focus back to the channels.
  revokePendingChannelFocus();
  m_rail.focusIndex(m_categories.indexForId(streams().selectedCategoryId));
}

// Focuses the channels after a frame and repeats that on following frames: a repeat of 4 runs with
// 4, 3, 2 and 1, then stops. A changed generation ends the run. Without `force`, so does a focused
// rail row, which leaves focus with a user who has moved to the categories.
void LiveTvScreenViewModel::scheduleChannelFocus(std::uint64_t generation, int repeat, bool force) {
  const QPointer<LiveTvScreenViewModel> self(this);
  runAfterFrame([self, generation, repeat, force] {
    if (self->m_channelFocusGeneration != generation) return;
    if (!force && self->m_rail.anyRowFocused()) return;
    self->focusChannelsColumn();
    if (repeat > 1) self->scheduleChannelFocus(generation, repeat - 1, force);
  });
}

void LiveTvScreenViewModel::scheduleFocusChannelsColumn() {
  revokePendingChannelFocus();
  scheduleChannelFocus(m_channelFocusGeneration, 2, false);
}

void LiveTvScreenViewModel::applyTvEntryFocus() {
  if (!isTvClass() || !hasSelection()) return;
  const auto& list = shownOrAll();
  if (list.empty()) return;
  setFocusedChannelIndex(static_cast<int>(rememberedIndex(list)));
  m_rail.revealIndex(m_categories.indexForId(streams().selectedCategoryId));
  m_channelsScope.requestFocus();
  revokePendingChannelFocus();
  // Forced, because on entry a rail row may hold focus and would end an unforced run at its first
  // step.
  scheduleChannelFocus(m_channelFocusGeneration, 4, true);
}

// An open or focused search field does not count as content, even if the channel scope reports
// focus at the same time.
bool LiveTvScreenViewModel::contentHasFocus() const {
  return !m_searchFocusNode.hasFocus() && !m_searchOpen &&
         (m_channelsScope.hasFocus() || m_panel->listFocusNode()->hasFocus());
}

bool LiveTvScreenViewModel::shellBack() {
  return m_shellBackHandler.back ? m_shellBackHandler.back() : false;
}

bool LiveTvScreenViewModel::shellLeftEdge() {
  return m_shellBackHandler.leftEdge ? m_shellBackHandler.leftEdge() : false;
}

// Reports the key as handled in both layouts. The wide one keeps a pinned preview going and
// returns to the selected rail row; the narrow one focuses the category node.
bool LiveTvScreenViewModel::channelLeftKey() {
  revokePendingChannelFocus();
  if (m_wide) {
    maintainPinned(m_preview);
    focusSelectedCategory();
  } else {
    revokePendingChannelFocus();
    m_categoryFocusNode.requestFocus();
  }
  return true;
}

// ---- the live-streams state ----------------------------------------------------------------

void LiveTvScreenViewModel::onStreamsChanged(const std::optional<frame::LiveStreamsState>& previous,
                                             const frame::LiveStreamsState& next) {
  m_channels.listChanged();
  m_categories.setSelectedId(next.selectedCategoryId);
  if (next.searchQuery.empty() && !m_searchController.text().isEmpty()) {
    m_searchController.clear();  // a cleared query empties the field
  }
  syncPanel();
  emit streamsChanged();
  emit previewChanged();
  const bool tv = isTvClass();
  // Focus: a first load that ended, or another category with its channels at hand.
  if (previous && previous->isLoading && !next.isLoading && !next.filtered.empty() &&
      next.selectedCategoryId && tv) {
    // The row is chosen from the new list before the forced steps start, so the panel does not
    // keep an index belonging to the former list.
    setFocusedChannelIndex(static_cast<int>(rememberedIndex(next.filtered)));
    revokePendingChannelFocus();
    scheduleChannelFocus(m_channelFocusGeneration, 2, true);
  }
  // A missing previous state counts as no category, so a first notification that already has a
  // category passes the test below.
  const std::optional<std::string> before =
      previous ? previous->selectedCategoryId : std::optional<std::string>();
  if (next.selectedCategoryId != before && next.selectedCategoryId && !next.isLoading &&
      !next.filtered.empty()) {
    // If the block above ran as well, applyTvEntryFocus() revokes its steps and puts its own four
    // in their place.
    runAfterFrame([self = QPointer<LiveTvScreenViewModel>(this)] { self->applyTvEntryFocus(); });
  }
  // Guide: a ready list that is new.
  if (next.streams.empty() || next.isLoading) return;
  // Same channels, same filter result and same category: a change in some other field, such as an
  // error, causes no guide request.
  if (previous && previous->streams == next.streams && previous->filtered == next.filtered &&
      previous->selectedCategoryId == next.selectedCategoryId) {
    return;
  }
  std::vector<data::LiveStream> list = next.filtered.empty() ? next.streams : next.filtered;
  auto& epg = m_container->notifier(frame::channelEpgProvider);
  // The first ready list on a TV gets the forced refresh, cut to kBootStreams channels. Setting
  // m_bootEpgDone also ends the checks in bootstrapEpg(). Later lists go through applyStreams()
  // uncut.
  if (tv && !m_bootEpgDone) {
    m_bootEpgDone = true;
    if (list.size() > kBootStreams) list.resize(kBootStreams);
    epg.forceNetworkRefresh(std::move(list));
  } else {
    epg.applyStreams(std::move(list));
  }
}

void LiveTvScreenViewModel::onSearchTextChanged() {
  if (!m_container || m_disposed) return;
  const std::string text = m_searchController.text().toStdString();
  // Stops the echo: filling the field from the stored query, or clearing it after the query was
  // cleared, must not start another search.
  if (text == streams().searchQuery) return;
  m_container->notifier(frame::liveStreamsProvider).search(text);
}

void LiveTvScreenViewModel::onPreferencesChanged(const data::AppPreferences* previous,
                                                 const data::AppPreferences& next) {
  m_storedRailOffset = next.lastLiveCategoryScrollOffset;
  m_rail.setProperty("holdAcceleration", next.fastScrollEnabled);
  m_channels.setInlinePreview(!m_wide && next.playerQuickListOkMode ==
                                             data::PlayerQuickListOkMode::previewThenFullscreen);
  syncPanel();
  emit settingsChanged();
  // Leaving the preview-first mode removes a pin, since that mode is what the pin belongs to. With
  // channel 7 pinned, both ids become empty and the preview is cancelled. A first notification
  // without a previous value changes nothing here.
  if (previous &&
      previous->playerQuickListOkMode == data::PlayerQuickListOkMode::previewThenFullscreen &&
      next.playerQuickListOkMode != data::PlayerQuickListOkMode::previewThenFullscreen &&
      m_pinnedStreamId) {
    setPreviewIds(std::nullopt, std::nullopt);
    cancelForced(m_preview);
  }
}

void LiveTvScreenViewModel::onReturnFocusChanged(bool value) {
  if (!value) return;
  // Reset first so that the next return raises it again. The reset calls this handler once more
  // with false, which ends at the test above.
  m_container->notifier(frame::liveReturnFocusChannelsProvider).set(false);
  const QPointer<LiveTvScreenViewModel> self(this);
  runAfterFrame([self] { focusChannelsAfterPlayerReturn(self); });
}

// With no selection, the remembered category is selected again before anything is previewed, as
// there is no list until then. If that category is not listed, or one is still selected, the
// second block works with the list at hand, and an empty list leaves focus alone.
QCoro::Task<void> LiveTvScreenViewModel::focusChannelsAfterPlayerReturn(
    QPointer<LiveTvScreenViewModel> self) {
  if (!alive(self)) co_return;
  const frame::NavigationMemory memory = self->m_container->read(frame::navigationMemoryProvider);
  if (!self->hasSelection() && memory.lastLiveCategoryId) {
    std::optional<data::LiveCategory> found;
    for (const auto& category : self->categoryList()) {
      if (category.categoryId == *memory.lastLiveCategoryId) found = category;
    }
    if (found) {
      co_await self->selectCategory(*found, true);
      if (!alive(self)) co_return;
      self->previewFocusedAfterReturn();
      self->scheduleFocusChannelsColumn();
      co_return;
    }
  }
  if (self->hasSelection() && !self->streams().filtered.empty()) {
    self->previewFocusedAfterReturn();
    self->scheduleFocusChannelsColumn();
  }
}

// ---- preview and the player ----------------------------------------------------------------

void LiveTvScreenViewModel::channelRowMoved() {
  // The card rows of the narrow layout tick; the wide layout's compact rows stay silent, and so
  // does every row while a channel preview plays.
  if (m_wide || !m_container) return;
  if (playback::GlobalPlaybackGate::instance().activeKind() ==
      playback::ActivePlayerKind::livePreview) {
    return;
  }
  if (const auto sound = m_container->read(frame::uiFocusSoundProvider)) {
    constexpr bool kTvLayout = true;
    sound->playNavFocus(kTvLayout);
  }
}

// Records and saves the newly focused row, then decides about a preview. With channel 7 pinned,
// moving to channel 9 keeps 7 in both layouts; with no pin, 9 becomes the previewed channel. An
// index outside the filtered list has been saved as focus but gets no preview.
void LiveTvScreenViewModel::channelIndexFocused(int position) {
  if (position == m_focusedChannelIndex) return;
  setFocusedChannelIndex(position);
  persistFocus(false);
  const auto& list = streams().filtered;
  if (position < 0 || position >= static_cast<int>(list.size())) return;
  const data::LiveStream stream = list[static_cast<std::size_t>(position)];
  if (m_wide && m_pinnedStreamId) {
    if (m_preview) {
      m_preview->setPinned(true);
      maintainPinned(m_preview);
    }
    return;
  }
  if (!m_wide && m_pinnedStreamId) return;
  if (m_previewStreamId == stream.streamId) return;
  previewAfterRest(stream);
}

// The ids change at once, so the title and programmes follow the focus, while playback waits for
// kPreviewDelay. Passing quickly over rows thus changes the text without starting a player for
// each.
void LiveTvScreenViewModel::previewAfterRest(const data::LiveStream& stream) {
  setPreviewIds(stream.streamId, m_pinnedStreamId);
  if (!m_preview) return;
  if (m_wide) m_preview->setPinned(false);
  if (isLocked(stream)) {
    // The previous channel must not go on playing under this one's name.
    cancelUnpinned(m_preview);
    return;
  }
  m_preview->schedulePreview(stream, kPreviewDelay);
}

void LiveTvScreenViewModel::previewFocusedAfterReturn() {
  // The player took the pinned preview with it: the channel focus lands on previews again as
  // after any rest, silent and unpinned.
  const auto& list = streams().filtered;
  if (list.empty()) return;
  const std::size_t at = rememberedIndex(list);
  setFocusedChannelIndex(static_cast<int>(at));
  // Cleared directly and not through setPreviewIds(), because previewAfterRest() calls that next
  // and passes on the emptied pin, giving listeners a single change.
  m_pinnedStreamId.reset();
  m_previewStreamId.reset();
  if (m_preview) m_preview->setPinned(false);
  previewAfterRest(list[at]);
}

void LiveTvScreenViewModel::channelActivated(int position) {
  const auto& list = streams().filtered;
  if (position < 0 || position >= static_cast<int>(list.size())) return;
  // The list is passed by value into the coroutine, so the row's position and the player's list
  // stay those of the key press even if the filter changes during a PIN request.
  onChannelActivate(list[static_cast<std::size_t>(position)], list);
}

// Works in two presses: the first on channel 7 pins it and starts its preview, the second on 7
// opens the player. A locked channel asks for access before it is pinned, and a refusal leaves the
// present preview and pin untouched.
QCoro::Task<void> LiveTvScreenViewModel::onChannelActivate(data::LiveStream stream,
                                                           frame::LiveStreamsState::Streams list) {
  const Self self(this);
  if (m_pinnedStreamId == stream.streamId) {
    co_await openPlayer(std::move(stream), std::move(list));
    co_return;
  }
  auto* c = m_container;
  if (isLocked(stream)) {
    const std::string label = "live:" + std::to_string(stream.streamId);
    const bool allowed =
        co_await frame::requestAdultAccess(*c, label, stream.isAdult, stream.categoryName, this);
    if (!alive(self) || !allowed) co_return;
  }
  const auto position = indexOfStream(list, stream.streamId);
  self->setPreviewIds(stream.streamId, stream.streamId);
  if (position) self->setFocusedChannelIndex(static_cast<int>(*position));
  // Pinned before the start, so the controller already treats the channel as pinned when playback
  // begins.
  if (self->m_preview) self->m_preview->setPinned(true);
  c->notifier(frame::channelEpgProvider).prioritizeStream(stream);
  startNow(self->m_preview, stream);
}

QObject* LiveTvScreenViewModel::previewSource() const { return m_previewSource.get(); }

void LiveTvScreenViewModel::toggleFavorite(int position) {
  const auto* stream = m_channels.at(position);
  if (!stream || !m_container) return;
  const frame::FavoriteToggle toggle = m_container->read(frame::favoriteToggleProvider);
  if (toggle) toggle(*stream);
}

void LiveTvScreenViewModel::openPreviewFullscreen() {
  if (auto stream = previewStream()) openPlayer(*stream, streams().filtered);
}

// Checks access, obtains the running preview player or stops playback, publishes the session and
// then opens the player route. A player taken over by handoff is owned by this coroutine until it
// lies in the provider's slot, so an exit before that point has to dispose of it.
QCoro::Task<void> LiveTvScreenViewModel::openPlayer(data::LiveStream stream,
                                                    frame::LiveStreamsState::Streams list) {
  const Self self(this);
  auto* c = m_container;
  // A later open raises the number again, and finishOpenPlayer() ignores the older one, so two
  // quick presses push a single player.
  const std::uint64_t openToken = ++m_openToken;
  const std::string label = "live:" + std::to_string(stream.streamId);
  const bool allowed =
      co_await frame::requestAdultAccess(*c, label, stream.isAdult, stream.categoryName, this);
  if (!alive(self) || !allowed) co_return;
  if (const auto& selected = self->streams().selectedCategoryId) {
    c->notifier(frame::appPreferencesProvider).setLastLiveBrowse(*selected, stream.streamId);
  }
  // A shared copy keeps the controller in existence through the waits below even if the screen
  // goes.
  auto preview = self->m_preview;
  std::optional<playback::LivePreviewHandoff> handoff =
      preview ? preview->takeHandoffFor(stream) : std::nullopt;
  // Nothing to take over: the preview and then other players are stopped before the route opens,
  // so that two do not play together.
  if (!handoff) {
    co_await cancelForced(preview);
    if (!alive(self)) co_return;
    auto& gate = self->m_environment.runtime.playbackGate();
    co_await gate.stopAll(playback::ActivePlayerKind::live);
  }
  if (!alive(self)) {
    if (handoff) frame::disposeHandoffPlayer(handoff->controller);
    co_return;
  }
  const auto& s = self->streams();
  if (s.filtered.empty() && s.selectedCategoryId && !s.isLoading) {
    co_await c->notifier(frame::liveStreamsProvider).refreshCategory();
    if (!alive(self)) {
      if (handoff) frame::disposeHandoffPlayer(handoff->controller);
      co_return;
    }
  }
  // A channel no longer in the list starts the session at the first entry.
  const int position = static_cast<int>(indexOfStream(list, stream.streamId).value_or(0));
  const auto& name = self->streams().selectedCategoryName;
  // The first non-empty name wins: with no selected category name and a channel category of
  // "Sport", the title is "Sport".
  const std::string title = name && !name->empty() ? *name
                            : stream.categoryName && !stream.categoryName->empty()
                                ? *stream.categoryName
                                : std::string("Live TV");
  // Published before the route is pushed, because the player page needs the session when it opens.
  frame::setPlaybackSession(*c, std::move(list), position, std::nullopt, title);
  if (!handoff) {
    self->finishOpenPlayer(openToken);
    co_return;
  }
  c->notifier(frame::livePreviewHandoffProvider)
      .set(frame::LivePreviewHandoff{handoff->controller, handoff->stream,
                                     handoff->url ? handoff->url->toStdString() : std::string()});
  // Marks the player in the slot as not yet collected. If the screen goes during the two frames
  // before the push, dispose() takes it back through takeBackPendingHandoff().
  self->m_handoffPending = true;
  self->runAfterFrame([self, openToken] {
    self->runAfterFrame([self, openToken] { self->finishOpenPlayer(openToken); });
  });
}

void LiveTvScreenViewModel::finishOpenPlayer(std::uint64_t openToken) {
  // An outdated token leaves m_handoffPending alone, as the flag then concerns the later open.
  if (m_disposed || openToken != m_openToken) return;
  // From here the player route is responsible for the slot, so a later dispose() must not empty
  // it.
  m_handoffPending = false;
  ui::PlayerBackGuard::suppressShellBack();
  m_container->read(frame::appRouterProvider)->push("/player");
}

void LiveTvScreenViewModel::takeBackPendingHandoff() {
  if (!m_handoffPending || !m_container) return;
  m_handoffPending = false;
  auto& slot = m_container->notifier(frame::livePreviewHandoffProvider);
  if (const auto handoff = slot.state()) {
    // The slot is emptied before the player is disposed of, so nobody can pick up a dead one.
    // `handoff` is a copy and still holds the controller.
    slot.set(std::nullopt);
    frame::disposeHandoffPlayer(handoff->controller);
  }
}

// ---- guide ---------------------------------------------------------------------------------

void LiveTvScreenViewModel::ensureEpgForVisibleStreams(bool forceNetwork) {
  const auto& s = streams();
  std::vector<data::LiveStream> list = shownOrAll();
  if (list.empty() || s.isLoading) return;
  auto& epg = m_container->notifier(frame::channelEpgProvider);
  if (forceNetwork) {
    if (isTvClass() && list.size() > kBootStreams) list.resize(kBootStreams);
    epg.forceNetworkRefresh(std::move(list));
  } else {
    epg.applyStreams(std::move(list));
  }
}

QCoro::Task<void> LiveTvScreenViewModel::pollEpg(QPointer<LiveTvScreenViewModel> self,
                                                 std::uint64_t token) {
  const playback::ControllerRuntime runtime = self->m_environment.runtime;
  // Waited in seconds, so a screen that went lets its poll go within one.
  constexpr auto kStep = std::chrono::milliseconds(1000);
  // Runs until the screen goes or the token changes. The pause is rounded up to whole steps: a
  // kEpgPoll of 2500 ms would take three waits, 3000 ms in total.
  for (;;) {
    for (auto waited = std::chrono::milliseconds(0); waited < kEpgPoll; waited += kStep) {
      co_await runtime.wait(kStep);
      if (!alive(self) || self->m_pollToken != token) co_return;
    }
    self->ensureEpgForVisibleStreams(false);
  }
}

// Makes the one forced guide refresh of a visit on TV devices. It uses the device flags already
// known and waits for them otherwise; a failure to read them counts as not being a TV. It then
// checks at intervals for a loaded list and gives up after kBootChecks tries, leaving the refresh
// to onStreamsChanged().
QCoro::Task<void> LiveTvScreenViewModel::bootstrapEpg(QPointer<LiveTvScreenViewModel> self) {
  if (!alive(self)) co_return;
  auto* c = self->m_container;
  const auto current = [c](const auto& provider) {
    const auto value = c->read(provider);
    return value.hasValue() && *value.value();
  };
  bool tv = current(frame::isFireTvDeviceProvider) || current(frame::isAndroidTvDeviceProvider);
  if (!tv) {
    try {
      const bool fire = co_await c->future(frame::isFireTvDeviceProvider);
      if (!alive(self)) co_return;
      const bool android = co_await c->future(frame::isAndroidTvDeviceProvider);
      tv = fire || android;
    } catch (...) {
      tv = false;
    }
  }
  if (!alive(self) || !tv || self->m_bootEpgDone) co_return;
  const playback::ControllerRuntime runtime = self->m_environment.runtime;
  for (int check = 0; check < kBootChecks; ++check) {
    // One forced refresh a visit: a list change that ran it ends the checks.
    if (!alive(self) || self->m_bootEpgDone) co_return;
    if (!self->shownOrAll().empty() && !self->streams().isLoading) {
      // Set before the refresh starts, so another run of this coroutine or a list change does not
      // start a second one.
      self->m_bootEpgDone = true;
      self->ensureEpgForVisibleStreams(true);
      co_return;
    }
    co_await runtime.wait(kBootCheck);
  }
}

void LiveTvScreenViewModel::reloadLiveLists() { reloadBoth(this); }

// One after the other: the category list is reloaded to its end before the channels are refreshed.
QCoro::Task<void> LiveTvScreenViewModel::reloadBoth(QPointer<LiveTvScreenViewModel> self) {
  auto* c = self->m_container;
  co_await c->notifier(frame::liveCategoriesProvider).load(true);
  if (!alive(self)) co_return;
  co_await c->notifier(frame::liveStreamsProvider).refreshCategory();
}

// Starts both reloads without waiting, so unlike reloadBoth() their results may arrive in either
// order.
void LiveTvScreenViewModel::refreshLists() {
  m_container->notifier(frame::liveCategoriesProvider).load(true);
  m_container->notifier(frame::liveStreamsProvider).refreshCategory();
}

}  // namespace tarvio::live

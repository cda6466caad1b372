/*
 * Drives the hero from a focus move to playback. A focused cover is published at once as a still
 * with its texts; a debounced step then starts the silent channel preview or fetches movie
 * details, and opening a cover stops the preview before it navigates. The waiting steps are static
 * coroutines that hold a QPointer and, where a newer focus may overtake them, a focus generation;
 * these are checked after a wait before the hero is touched. State sits in plain members, so
 * publish() has to follow a change for the stage to see it.
 */
#include "home/cosmic_home_hero.h"

#include <any>
#include <utility>

#include <QCoro/QCoroTask>

#include "catalogue/live_repository.h"
#include "data/parental/adult_content_detector.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/home/home_last_activity_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/parental/parental_session.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/previews/channel_preview_source.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::home {

namespace {

using Preview = std::shared_ptr<playback::ChannelPreviewController>;

QString text(const std::string& value) { return QString::fromStdString(value); }

std::string trimmed(const std::string& value) {
  return QString::fromStdString(value).trimmed().toStdString();
}

// The preview is held by the step, so the step may outlive the hero.
QCoro::Task<void> cancelForced(Preview preview) {
  // A null preview ends the step at once, so callers need no check of their own. A QCoro task
  // starts when it is called and runs on when its handle is dropped, so callers may await this or
  // let it go.
  if (preview) co_await preview->cancelPreview(true);
}

QCoro::Task<void> maintainPinned(Preview preview) {
  if (preview) co_await preview->maintainPinnedPlayback();
}

// Whether a restricted channel may play in the hero without the gate: only when the account's
// parental settings are read and let it through now. Unread settings keep it out.
QCoro::Task<bool> mayPreview(support::state::ProviderContainer* c, data::LiveStream stream,
                             std::int64_t nowMs) {
  // An unrestricted channel returns here without reading the account or its parental settings, so
  // it waits for no load.
  if (!data::AdultContentDetector::isRestricted(stream.categoryName, stream.isAdult)) {
    co_return true;
  }
  if (!c->read(frame::authProvider).session) co_return false;
  auto reading = frame::loadedParentalConfig(*c);
  const std::optional<data::ParentalConfig> config = co_await std::move(reading);
  if (!config) co_return false;
  co_return !frame::isLockedChannel(*config, c->read(frame::parentalSessionProvider), stream,
                                    nowMs);
}

QCoro::Task<void> prioritize(support::state::ProviderContainer* c, data::LiveStream stream) {
  co_await c->notifier(frame::channelEpgProvider).prioritizeStream(std::move(stream));
}

}  // namespace

CosmicHomeHero::CosmicHomeHero(QObject* parent) : CosmicHomeHero(Environment{}, parent) {}

// The base takes the container pointer before the environment is moved into its member, and
// m_container then reads the member, not the moved-from parameter. This depends on m_environment
// being declared before m_container.
CosmicHomeHero::CosmicHomeHero(Environment environment, QObject* parent)
    : ScopedViewModel(environment.container, parent),
      m_environment(std::move(environment)),
      m_container(m_environment.container) {
  if (m_container) attach();
}

void CosmicHomeHero::servicesArrived(support::state::ProviderContainer& container) {
  m_environment.container = &container;
  m_container = &container;
  attach();
}

void CosmicHomeHero::attach() {
  // A repository that arrives later (after the sign-in) makes the preview then.
  const Self self(this);
  // The listener is for later changes; the direct call below covers a repository that is already
  // there. It captures a QPointer, so a call after the hero is gone or disposed does nothing.
  m_repositorySub =
      m_container->listen(frame::liveRepositoryProvider, [self](const auto&, const auto& next) {
        if (next && alive(self)) self->ensureLivePreview();
      });
  ensureLivePreview();
}

// A QPointer is cleared only in the QObject destructor, which runs after the members are gone.
// Until then m_disposed, set by dispose(), is what makes alive() answer false.
CosmicHomeHero::~CosmicHomeHero() { dispose(); }

QObject* CosmicHomeHero::previewSource() const { return m_previewSource.get(); }

QString CosmicHomeHero::readingDetailsHint() {
  return QStringLiteral("Cite\u0219te detaliile\u2026");
}

void CosmicHomeHero::dispose() {
  if (m_disposed) return;
  cancelCoverPreviewDebounce();
  m_disposed = true;
  ++m_focusGeneration;
  m_repositorySub.close();
  for (const auto& connection : m_viewConnections) disconnect(connection);
  m_viewConnections.clear();
  if (m_preview) {
    if (m_previewListener) m_preview->removeListener(*m_previewListener);
    m_previewListener.reset();
    m_preview->dispose();
  }
}

// Null only detaches. The old view's connections are cut by their handles before the pointer is
// replaced, so its signals no longer move the hero.
void CosmicHomeHero::attachView(CosmicHomeViewModel* view) {
  if (m_view == view) return;
  for (const auto& connection : m_viewConnections) disconnect(connection);
  m_viewConnections.clear();
  m_view = view;
  emit viewChanged();
  if (!view) return;
  m_viewConnections = {
      connect(view, &CosmicHomeViewModel::dockFocused, this,
              [this](int lane) { pauseVodPreviewForDock(static_cast<HomeFocusLane>(lane)); }),
      connect(view, &CosmicHomeViewModel::browseLaneFocused, this,
              &CosmicHomeHero::clearLiveHeroPreview),
      connect(view, &CosmicHomeViewModel::sidebarEntered, this, &CosmicHomeHero::sidebarEntered),
      connect(view, &CosmicHomeViewModel::sidebarLeft, this, &CosmicHomeHero::sidebarLeft),
  };
}

// Builds the stage's inputs anew from the members, so callers change what they need and then call
// this once. The preview's listener calls it too, which is how a picture that arrives later
// reaches the stage.
void CosmicHomeHero::publish() {
  CosmicHeroStageViewModel::Inputs inputs;
  inputs.mode = m_mode;
  inputs.hasPreview = m_preview != nullptr;
  // Ready needs a controller, an initialised player and a stream together; a player that is still
  // opening leaves it false.
  inputs.previewReady = m_preview && m_preview->controller() &&
                        m_preview->controller()->value().isInitialized &&
                        m_preview->previewStream().has_value();
  if (m_heroLiveStream) inputs.heroLiveName = text(m_heroLiveStream->name);
  inputs.focused = m_focusedItem;
  inputs.metadata = m_metadata;
  inputs.hint = m_hint;
  m_stage.setInputs(std::move(inputs));
}

// Once the preview exists a repeated call just returns true. Without a container or a repository
// it returns false and changes nothing, and startLiveCoverPreview() then leaves the cover showing.
bool CosmicHomeHero::ensureLivePreview() {
  if (m_preview) return true;
  if (!m_container || m_disposed) return false;
  auto repository = m_container->read(frame::liveRepositoryProvider);
  if (!repository) return false;
  playback::ChannelPreviewOptions options;
  options.fireTvDeferredAudio = false;
  options.mutePreviewAudio = true;
  options.soundWhenPinned = false;  // pinned only keeps the hero's channel running
  options.tsOnlyPreview = true;
  options.fastZapPreview = false;
  options.runtime = m_environment.runtime;
  auto userAgent = m_container->read(frame::userAgentServiceProvider);
  m_preview =
      playback::createChannelPreview(userAgent.get(), repository->urls(), std::move(options));
  attachPreview();
  return true;
}

void CosmicHomeHero::attachPreview() {
  m_previewSource = std::make_unique<playback::ChannelPreviewSource>(m_preview, this);
  const Self self(this);
  m_previewListener = m_preview->addListener([self] {
    if (alive(self)) self->publish();
  });
  emit previewChanged();
  publish();
}

// Nothing is stopped here: a wait already running still ends, finds its number outdated and
// returns. With the counter at 4 a cancel makes it 5, and the step holding 4 drops out.
void CosmicHomeHero::cancelCoverPreviewDebounce() { ++m_coverDebounceGeneration; }

void CosmicHomeHero::coverFocused(CosmicCoverListModel* lane, int index) {
  if (!lane || index < 0 || index >= lane->count()) return;
  focusCover(lane->items()[static_cast<std::size_t>(index)]);
}

void CosmicHomeHero::activateCover(CosmicCoverListModel* lane, int index) {
  if (!lane || index < 0 || index >= lane->count()) return;
  openCover(lane->items()[static_cast<std::size_t>(index)]);
}

CosmicHeroMetadata CosmicHomeHero::coverMetadata(const CosmicCoverItem& item) {
  CosmicHeroMetadata metadata;
  if (const auto* movie = std::get_if<CosmicMovieCover>(&item)) {
    metadata.title = text(movie->movie.name);
    metadata.backdropUrl = text(trimmed(movie->movie.streamIcon));
  } else if (const auto* series = std::get_if<CosmicSeriesCover>(&item)) {
    metadata.title = text(series->series.name);
    metadata.overview = text(series->series.plot);
    // Copied because the cover is appended as the last resort. Backdrops "" and " a.jpg " with the
    // cover "c.jpg" give "a.jpg"; with no usable backdrop the result is "c.jpg".
    auto pictures = series->series.backdropPath;
    pictures.push_back(series->series.cover);
    metadata.backdropUrl = text(firstNonEmpty(pictures));
  } else if (const auto* live = std::get_if<CosmicLiveCover>(&item)) {
    metadata.title = text(live->stream.name);
    metadata.backdropUrl = text(trimmed(live->stream.streamIcon));
  }
  return metadata;
}

// Does the visible part at once and leaves player and network work to debounce(), so moving
// quickly along a strip starts no preview or request for the tiles passed.
void CosmicHomeHero::focusCover(const CosmicCoverItem& item) {
  if (m_disposed) return;
  const auto* live = std::get_if<CosmicLiveCover>(&item);
  // Moving to a movie or series stops a running channel now. From one live cover to the next the
  // stop comes after the debounce, in runCoverPreviewWork().
  if (!live && m_preview) {
    m_preview->setPinned(false);
    cancelForced(m_preview);
  }
  const std::uint64_t generation = ++m_focusGeneration;
  m_focusedItem = item;
  m_heroLiveStream.reset();
  m_mode = CosmicHeroMode::coverBackdrop;
  m_hint = live ? text(live->stream.name) : readingDetailsHint();
  m_metadata = coverMetadata(item);
  publish();

  cancelCoverPreviewDebounce();
  // Advances once more after the cancel, so the new wait gets a number no other step holds: from 4
  // the cancel makes 5 and this wait takes 6.
  const std::uint64_t debounceGeneration = ++m_coverDebounceGeneration;
  debounce(Self(this), debounceGeneration, generation, item);
}

QCoro::Task<void> CosmicHomeHero::debounce(Self self, std::uint64_t debounceGeneration,
                                           std::uint64_t generation, CosmicCoverItem item) {
  const bool isLive = std::holds_alternative<CosmicLiveCover>(item);
  // The step holds its own wait: the hero may go while it runs.
  const playback::PlaybackDelay delay = self->m_environment.runtime.delay;
  auto waiting = delay(isLive ? kLiveDebounce : kVodDebounce);
  co_await std::move(waiting);
  // Two counters guard the work. This one tells whether the wait was cancelled, for example by the
  // side rail, which leaves the focus generation as it was; the generation is checked next, in
  // runCoverPreviewWork().
  if (!alive(self) || self->m_coverDebounceGeneration != debounceGeneration) co_return;
  auto work = runCoverPreviewWork(self, generation, std::move(item));
  co_await std::move(work);
}

QCoro::Task<void> CosmicHomeHero::runCoverPreviewWork(Self self, std::uint64_t generation,
                                                      CosmicCoverItem item) {
  if (!current(self, generation)) co_return;
  if (auto* live = std::get_if<CosmicLiveCover>(&item)) {
    // The previous channel is stopped before the next one may start. The focus can move during
    // this wait and during the parental check, so it is tested after both.
    auto cancelling = cancelForced(self->m_preview);
    co_await std::move(cancelling);
    if (!current(self, generation) || !self->m_container) co_return;
    // A locked channel shows only its cover until the gate lets it open.
    auto checking =
        mayPreview(self->m_container, live->stream, self->m_environment.runtime.nowMs());
    const bool allowed = co_await std::move(checking);
    if (!allowed || !current(self, generation)) co_return;
    auto starting = startLiveCoverPreview(self, std::move(live->stream), generation);
    co_await std::move(starting);
  } else if (auto* movie = std::get_if<CosmicMovieCover>(&item)) {
    auto starting = startMovieCoverFocus(self, generation, std::move(movie->movie));
    co_await std::move(starting);
  } else if (std::holds_alternative<CosmicSeriesCover>(item)) {
    // The hero keeps the texts of the list item.
    self->clearLiveHeroPreview();
    cancelForced(self->m_preview);
  }
}

QCoro::Task<void> CosmicHomeHero::startLiveCoverPreview(Self self, data::LiveStream stream,
                                                        std::uint64_t generation) {
  if (!current(self, generation) || !self->ensureLivePreview()) co_return;
  // This copy of the shared pointer keeps the controller alive through the last await, even if the
  // hero is destroyed meanwhile.
  Preview preview = self->m_preview;
  self->m_heroLiveStream = stream;
  self->m_mode = CosmicHeroMode::livePreview;
  self->publish();
  preview->setPinned(true);
  // The channel's guide line loads before the others.
  if (self->m_container) prioritize(self->m_container, stream);
  co_await preview->startPreviewNow(std::move(stream));
}

// The stop is awaited before the details are requested. enrichMovieHeroMetadata() then runs on
// unawaited, so this step ends without waiting for its answers.
QCoro::Task<void> CosmicHomeHero::startMovieCoverFocus(Self self, std::uint64_t generation,
                                                       data::VodStream movie) {
  self->clearLiveHeroPreview();
  auto cancelling = cancelForced(self->m_preview);
  co_await std::move(cancelling);
  if (!current(self, generation)) co_return;
  enrichMovieHeroMetadata(self, generation, std::move(movie));
}

// Writes the hero once, after both readings are in, so a failure or a newer focus in between
// leaves the list item's texts whole rather than half replaced.
QCoro::Task<void> CosmicHomeHero::enrichMovieHeroMetadata(Self self, std::uint64_t generation,
                                                          data::VodStream movie) {
  auto* c = self->m_container;
  if (!c) co_return;
  try {
    auto infoReading = c->future(frame::vodInfoProvider(movie.streamId));
    const data::VodInfoResponse info = co_await std::move(infoReading);
    // Tested between the two requests, so a focus that has moved on doesn't cause the second one.
    if (!current(self, generation)) co_return;
    auto metadataReading = c->future(frame::vodMetadataProvider(movie.streamId));
    const catalogue::ResolvedMetadata resolved = co_await std::move(metadataReading);
    if (!current(self, generation)) co_return;
    self->m_metadata = movieMetadata(movie, info.info, resolved);
    self->publish();
  } catch (...) {
    // The list item's texts stay.
  }
}

// The panel's name wins over the list's, while the resolved plot and genre win over the panel's.
// With an empty panel name and the list name "Film A" the title is "Film A". Pictures are tried
// from the panel's backdrops through its movie image to the list icon.
CosmicHeroMetadata CosmicHomeHero::movieMetadata(const data::VodStream& movie,
                                                 const data::VodDetailInfo& info,
                                                 const catalogue::ResolvedMetadata& resolved) {
  CosmicHeroMetadata metadata;
  metadata.title = text(info.name.empty() ? movie.name : info.name);
  for (const auto* overview : {&resolved.plot, &info.plot, &info.description}) {
    if (!overview->empty()) {
      metadata.overview = text(*overview);
      break;
    }
  }
  metadata.rating = text(info.rating);
  metadata.releaseDate = text(info.releaseDate);
  metadata.genre = text(resolved.genre.empty() ? info.genre : resolved.genre);
  auto pictures = info.backdropPath;
  pictures.push_back(info.movieImage);
  pictures.push_back(movie.streamIcon);
  metadata.backdropUrl = text(firstNonEmpty(pictures));
  return metadata;
}

std::string CosmicHomeHero::firstNonEmpty(const std::vector<std::string>& list) {
  for (const auto& entry : list) {
    auto value = trimmed(entry);
    if (!value.empty()) return value;
  }
  return {};
}

// Unpins and stops the preview whatever the hero shows, since a channel can still be running after
// focusCover() has cleared the live stream. The stage is redrawn only if there was a live state to
// take back.
void CosmicHomeHero::clearLiveHeroPreview() {
  if (m_preview) {
    m_preview->setPinned(false);
    cancelForced(m_preview);
  }
  if (m_disposed || (!m_heroLiveStream && m_mode != CosmicHeroMode::livePreview)) {
    m_heroLiveStream.reset();
    return;
  }
  m_heroLiveStream.reset();
  // Only a live hero falls back to idle; a cover backdrop stays up.
  if (m_mode == CosmicHeroMode::livePreview) m_mode = CosmicHeroMode::idle;
  publish();
}

// A dock lane counts as a new focus: both counters move, so neither a waiting debounce nor work
// already under way can overwrite what the lane shows.
void CosmicHomeHero::pauseVodPreviewForDock(HomeFocusLane lane) {
  if (m_disposed) return;
  cancelCoverPreviewDebounce();
  const std::uint64_t generation = ++m_focusGeneration;
  if (lane != HomeFocusLane::topChannels) clearLiveHeroPreview();
  if (lane == HomeFocusLane::lastActivity || lane == HomeFocusLane::continueMovies) {
    std::optional<frame::HomeHeroContinueModel> hero;
    if (m_container) {
      const auto model = m_container->read(frame::homeLastActivityCosmicProvider);
      // A loading or failed model leaves the hero empty, which is then treated like a lane without
      // an entry: back to idle.
      if (model.isData()) {
        hero = lane == HomeFocusLane::lastActivity ? model.value()->seriesHero
                                                   : model.value()->movieHero;
      }
    }
    if (!hero) {
      m_metadata.reset();
      m_focusedItem.reset();
      m_hint.reset();
      m_mode = CosmicHeroMode::idle;
      publish();
      return;
    }
    startDockActivityHeroPreview(Self(this), std::move(*hero), generation);
    return;
  }
  if (lane == HomeFocusLane::topChannels) {
    if (m_preview) {
      // The pin follows what is on the hero: a live preview with its stream set is kept running,
      // otherwise the pin comes off.
      const bool playing = m_mode == CosmicHeroMode::livePreview && m_heroLiveStream;
      m_preview->setPinned(playing);
      if (playing) maintainPinned(m_preview);
    }
    m_hint.reset();
    publish();
  }
}

CosmicHeroMetadata CosmicHomeHero::activityMetadata(const frame::HomeHeroContinueModel& hero) {
  CosmicHeroMetadata metadata;
  metadata.backdropUrl =
      text(firstNonEmpty({hero.backdropUrl.value_or(std::string()), hero.posterUrl}));
  if (hero.kind == frame::HomeHeroKind::movie) {
    if (hero.movie) metadata.title = text(hero.movie->name);
  } else if (hero.episode) {
    metadata.title = text(hero.episode->seriesDisplayName());
    metadata.overview = text(trimmed(hero.episode->title));
  }
  return metadata;
}

QCoro::Task<void> CosmicHomeHero::startDockActivityHeroPreview(Self self,
                                                               frame::HomeHeroContinueModel hero,
                                                               std::uint64_t generation) {
  self->clearLiveHeroPreview();
  auto cancelling = cancelForced(self->m_preview);
  co_await std::move(cancelling);
  // A newer focus owns the hero by now.
  if (!current(self, generation)) co_return;
  self->m_mode = CosmicHeroMode::coverBackdrop;
  self->m_metadata = activityMetadata(hero);
  self->publish();
}

// A pending debounce isn't cancelled by its own number here, but its work fails the generation
// check when it wakes. The stop is awaited, so openCoverSteps() navigates only after it has
// finished.
QCoro::Task<void> CosmicHomeHero::pauseAllHeroPreviewsForNavigation(Self self) {
  ++self->m_focusGeneration;
  auto cancelling = cancelForced(self->m_preview);
  co_await std::move(cancelling);
  if (!alive(self)) co_return;
  self->m_heroLiveStream.reset();
  // Goes back to the backdrop and not to idle, so the focused item's picture stays up.
  if (self->m_mode == CosmicHeroMode::livePreview) self->m_mode = CosmicHeroMode::coverBackdrop;
  self->publish();
}

// Not a coroutine itself: it makes the QPointer now, while the hero exists, and the steps hold
// that in place of a bare pointer.
QCoro::Task<void> CosmicHomeHero::openCover(CosmicCoverItem item) {
  return openCoverSteps(Self(this), std::move(item));
}

QCoro::Task<void> CosmicHomeHero::openCoverSteps(Self self, CosmicCoverItem item) {
  if (!alive(self) || !self->m_container) co_return;
  auto pausing = pauseAllHeroPreviewsForNavigation(self);
  co_await std::move(pausing);
  if (!alive(self)) co_return;
  auto* c = self->m_container;
  if (const auto* movie = std::get_if<CosmicMovieCover>(&item)) {
    c->read(frame::appRouterProvider)
        ->push("/movies/" + std::to_string(movie->movie.streamId), std::any(movie->movie));
    co_return;
  }
  if (const auto* series = std::get_if<CosmicSeriesCover>(&item)) {
    c->read(frame::appRouterProvider)
        ->push("/series/" + std::to_string(series->series.seriesId), std::any(series->series));
    co_return;
  }
  // Movie and series covers have returned above, so a live cover is expected here; std::get would
  // throw on anything else.
  const data::LiveStream stream = std::get<CosmicLiveCover>(item).stream;
  auto asking = frame::requestAdultAccess(*c, "cosmic_live:" + std::to_string(stream.streamId),
                                          stream.isAdult, stream.categoryName, self.data());
  const bool allowed = co_await std::move(asking);
  if (!allowed || !alive(self)) co_return;
  auto stopping =
      self->m_environment.runtime.playbackGate().stopAll(playback::ActivePlayerKind::live);
  co_await std::move(stopping);
  if (!alive(self)) co_return;
  data::LiveStream toPlay = stream;
  if (auto repository = c->read(frame::liveRepositoryProvider)) {
    toPlay = repository->resolvePlaybackStream(stream);
  }
  // The route is pushed without an argument. The channel reaches the player through this session
  // of one entry, at index 0, so the session must be set before the push.
  std::vector<data::LiveStream> session{std::move(toPlay)};
  frame::setPlaybackSession(*c, std::move(session), 0);
  c->read(frame::appRouterProvider)->push("/player");
}

// Cancels just the debounce and leaves the focus generation alone, so the hero keeps its state and
// work already past its wait goes on.
void CosmicHomeHero::sidebarEntered() {
  if (m_disposed) return;
  cancelCoverPreviewDebounce();
  if (!m_preview) return;
  m_preview->setPinned(true);
  maintainPinned(m_preview);
}

// Takes the pin off without a cancel; the hero's mode and stream stay as they are.
void CosmicHomeHero::sidebarLeft() {
  if (m_preview && !m_disposed) m_preview->setPinned(false);
}

}  // namespace tarvio::home

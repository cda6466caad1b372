/*
 * Drives the series page, both the wide episode browser and the narrow page. attach() reads the
 * series from the route and starts load(), which gathers the information, metadata, favourites and
 * saved progress and hands them to build(). build() makes the browse state, from which the sync
 * methods fill the row models. Keys become moves that applyMove() carries out, and playing goes
 * through playEpisode(), which watches for the player's page to close and then reads the progress
 * again. Work that waits checks m_life before it touches members again.
 */
#include "vod/series_detail_screen_view_model.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include <QLoggingCategory>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>

#include "catalogue/resolved_metadata.h"
#include "data/errors/user_facing_error.h"
#include "data/records/series_info_parser.h"
#include "frame/catalogue/series_providers.h"
#include "frame/device/url_launcher_provider.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/settings_providers.h"
#include "frame/settings/tv_settings_notifier.h"
#include "playback/global_playback_gate.h"
#include "playback/trailers/gui_app_lifecycle.h"
#include "playback/trailers/trailer_address.h"
#include "playback/trailers/trailer_launcher.h"
#include "playback/trailers/trailer_return_coordinator.h"
#include "support/coro/holding.h"
#include "support/state/provider_container.h"
#include "ui/controls/trailer_launch_question.h"
#include "ui/qml_app_strings.h"
#include "vod/series_detail_opening.h"
#include "vod/series_episode_texts.h"
#include "vod/tv_series_episode_focus_plan.h"

namespace tarvio::vod {
namespace {

// Trimming makes a value of blanks alone count as empty, which the fallbacks for names, covers and
// plots rely on.
QString text(const std::string& value) { return QString::fromStdString(value).trimmed(); }

const ui::AppStrings& strings() { return ui::QmlAppStrings::instance()->strings(); }

Q_LOGGING_CATEGORY(lcSeriesDetail, "tarvio.vod.series_page")

constexpr const char* kNoRepository = "Bad state: Series repository unavailable";
constexpr const char* kNoPlayableEpisodes = "Bad state: No playable episodes";
// The player's list title for a series without a name.
constexpr const char* kEpisodesTitle = "Episoade";
// The narrow page's title without the series' list item.
constexpr const char* kSeriesTitle = "Serial";
// Chip numbers are clamped to this count and then index kSeriesBrowseLayoutToggleOrder, so that
// array needs at least this many entries.
constexpr int kLayoutChips = 3;

// Both casts go by numeric value, so the two enums must keep the same values for the same layouts.
SeriesDetailScreenViewModel::Layout fromData(data::SeriesBrowseLayout layout) {
  return static_cast<SeriesDetailScreenViewModel::Layout>(layout);
}
data::SeriesBrowseLayout toData(SeriesDetailScreenViewModel::Layout layout) {
  return static_cast<data::SeriesBrowseLayout>(layout);
}

}  // namespace

SeriesDetailScreenViewModel::SeriesDetailScreenViewModel(QObject* parent)
    : SeriesDetailScreenViewModel(Environment{}, parent) {}

// The base class is initialised before the members, so it reads the container before the
// environment is moved from. Without a container the set-up waits for servicesArrived().
SeriesDetailScreenViewModel::SeriesDetailScreenViewModel(Environment environment, QObject* parent)
    : ScopedViewModel(environment.container, parent),
      m_environment(std::move(environment)),
      m_seasonRows(this),
      m_episodeRows(this),
      m_narrowRows(this) {
  m_episodePrefetch.setSingleShot(true);
  m_playerGone.setSingleShot(true);
  // With an interval of 0 the timer fires on a later turn of the event loop, once the router has
  // finished calling its listeners.
  m_playerGone.setInterval(0);
  connect(&m_playerGone, &QTimer::timeout, this, [this] {
    stopWatchingPlayer();
    reloadProgressAfterPlayback();
  });
  m_episodePrefetch.setInterval(kEpisodePrefetchMs);
  // The rows hold finished text, not keys, so a language change has to build them again.
  connect(ui::QmlAppStrings::instance(), &ui::QmlAppStrings::languageChanged, this, [this] {
    syncSeasons();
    syncEpisodes();
    emit focusChanged();
  });
  if (container() != nullptr) attach();
}

// The life ends first, so a coroutine that resumes later sees it and leaves. The router's listener
// captures this object directly and must be removed here.
SeriesDetailScreenViewModel::~SeriesDetailScreenViewModel() {
  m_life.end();
  m_episodePrefetch.stop();
  stopWatchingPlayer();
  SeriesDetailOpening::release();
}

// The container is stored before attach(), which reads the router and the settings from it.
void SeriesDetailScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_environment.container = &container;
  attach();
}

// Players are silenced before anything is loaded. The route then gives the series id and, when it
// carries them, the season asked for and the list item, which load() uses as the base for its
// merged item.
void SeriesDetailScreenViewModel::attach() {
  SeriesDetailOpening::silencePlayers(m_environment.runtime.playbackGate());
  const auto router = m_environment.container->read(frame::appRouterProvider);
  if (router && !router->pages().empty()) {
    const auto detail = frame::AppRoutes::seriesDetail(router->top());
    m_seriesId = detail.id;
    if (detail.season) m_askedSeason = *detail.season;
    if (detail.series) m_item = *detail.series;
    m_hasListItem = detail.series.has_value();
  }
  if (m_item.seriesId == 0) m_item.seriesId = m_seriesId;
  // The browser's layout is the account's, and follows it.
  auto& settings = m_environment.container->notifier(frame::tvSettingsProvider);
  m_layout = fromData(settings.state().settings.seriesBrowseLayout);
  // The chip's number is the layout's position in the toggle order, so the highlighted chip starts
  // on the layout in use.
  m_chipIndex =
      static_cast<int>(std::find(std::begin(data::kSeriesBrowseLayoutToggleOrder),
                                 std::end(data::kSeriesBrowseLayoutToggleOrder), toData(m_layout)) -
                       std::begin(data::kSeriesBrowseLayoutToggleOrder));
  // The callback holds a guarded pointer instead of this, so a settings change that arrives after
  // the page has gone does nothing.
  QPointer<SeriesDetailScreenViewModel> self(this);
  m_settingsSub = m_environment.container->listen(
      frame::tvSettingsProvider, [self](const auto&, const frame::TvSettingsState& next) {
        if (self) self->applyLayout(fromData(next.settings.seriesBrowseLayout));
      });
  load(false);
}

// Reads everything into locals and assigns the members together after the last wait. A load that
// was overtaken or outlived its page can therefore leave at any point without mixing its answers
// into newer ones. Each source may fail on its own, and the page is still built from what remains.
QCoro::Task<void> SeriesDetailScreenViewModel::load(bool forceRefresh) {
  const auto life = m_life.watch();
  auto& c = *m_environment.container;
  const std::int64_t id = m_seriesId;
  // A later load (a refresh) makes this one's answers stale.
  const int generation = ++m_loadGeneration;
  const auto stale = [&] { return life.expired() || generation != m_loadGeneration; };
  // A second load started while one is running does not announce loading again. The overtaken one
  // leaves without clearing the flag, which is the newer one's to clear.
  if (!m_loading) {
    m_loading = true;
    emit loadedChanged();
  }
  // Dropping the provider's kept answer makes the read below fetch a new one.
  if (forceRefresh) c.invalidate(frame::seriesInfoProvider(id));
  std::optional<data::SeriesInfoResponse> info;
  QString warning;
  try {
    auto reading = c.future(frame::seriesInfoProvider(id));
    info = co_await std::move(reading);
  } catch (...) {
    warning = QString::fromStdString(data::UserFacingError::message(std::current_exception()));
  }
  if (stale()) co_return;
  // After a failed read the page is built from the list item alone, and the warning keeps the
  // reason.
  if (!info) info = data::seriesInfoResponseFromListItem(m_item);

  std::optional<catalogue::ResolvedMetadata> metadata;
  // Metadata is asked for only when the information itself was read; its failure gives no warning.
  if (warning.isEmpty()) {
    try {
      auto resolving = c.future(frame::seriesMetadataProvider(id));
      metadata = co_await std::move(resolving);
    } catch (...) {
      // The panel's own plot and genre stay.
    }
    if (stale()) co_return;
  }
  // If the favourites cannot be read, the series shows as not a favourite and the load goes on.
  bool favorite = false;
  try {
    auto reading = c.future(frame::seriesFavoriteIdsProvider);
    const auto ids = co_await std::move(reading);
    if (stale()) co_return;
    favorite = ids.count(id) > 0;
  } catch (...) {
    if (stale()) co_return;
  }

  // The information's series block wins where it has a value; the list item keeps the rest
  // (its adult flag and category among them).
  data::SeriesListItem item = m_item;
  // A blank value does not count: a block whose name is empty or only spaces leaves the list
  // item's name in place.
  const auto take = [](std::string& mine, const std::string& theirs) {
    if (!text(theirs).isEmpty()) mine = theirs;
  };
  const auto& block = info->info;
  take(item.name, block.name);
  take(item.cover, block.cover);
  take(item.plot, block.plot);
  take(item.genre, block.genre);
  take(item.rating, block.rating);
  take(item.cast, block.cast);
  take(item.releaseDate, block.releaseDate);
  take(item.youtubeTrailer, block.youtubeTrailer);
  item.seriesId = id;
  // The merged name is written back because the focus plan and the copied episodes take the
  // series' name from the information.
  info->info.name = item.name;

  // The browser's start: this series' saved progress and the focus plan.
  auto progress = std::make_shared<EpisodeProgressMap>();
  std::optional<TvSeriesEpisodeFocusPlan> plan;
  QString bootstrapError;
  std::optional<data::EpisodeContinueEntry> latestContinue;
  if (const auto repository = c.read(frame::seriesRepositoryProvider)) {
    try {
      auto reading = support::holding(repository, repository->getContinueWatchingEpisodes());
      const auto entries = co_await std::move(reading);
      if (stale()) co_return;
      *progress = progressOf(entries);
      auto latest = support::holding(repository, repository->latestContinueForSeries(id));
      latestContinue = co_await std::move(latest);
      if (stale()) co_return;
      auto resolving = support::holding(
          repository, resolveTvSeriesEpisodeFocusPlan(*info, m_askedSeason, *repository, id));
      plan = co_await std::move(resolving);
      if (stale()) co_return;
      // A missing plan sets the error text but does not end the load: build() then takes the first
      // episode of the start season.
      if (!plan) bootstrapError = QString::fromLatin1(kNoPlayableEpisodes);
    } catch (const std::exception& error) {
      if (stale()) co_return;
      bootstrapError = QString::fromStdString(data::UserFacingError::sanitize(error.what()));
    }
  } else {
    bootstrapError = QString::fromLatin1(kNoRepository);
  }

  // No waits follow from here on, so the new values and the rows built from them appear together.
  m_item = std::move(item);
  // Each field falls back separately: metadata with a plot but no genre gives its own plot and the
  // item's genre.
  m_plot = text(metadata && !metadata->plot.empty() ? metadata->plot : m_item.plot);
  m_genre = text(metadata && !metadata->genre.empty() ? metadata->genre : m_item.genre);
  m_metadataSource = metadata ? QString::fromLatin1(data::toStored(metadata->source)) : QString();
  m_metadataLanguage = metadata ? text(metadata->displayLanguageLabel()) : QString();
  m_loadWarning = warning;
  m_bootstrapError = bootstrapError;
  m_latestContinue = std::move(latestContinue);
  m_favorite = favorite;
  m_loading = false;
  // The rows are built before loadedChanged is sent, so a view that reacts to it finds them
  // filled.
  build(std::make_shared<const data::SeriesInfoResponse>(std::move(*info)), std::move(progress),
        std::move(plan));
  m_loadedOnce = true;
  emit loadedChanged();
  emit favoriteChanged();
}

// Replaces the browse state as a whole and fills all three row models from it. The first build
// takes its season and focus from the plan; a later one carries them over from the state it
// replaces, so a refresh does not move the user.
void SeriesDetailScreenViewModel::build(std::shared_ptr<const data::SeriesInfoResponse> info,
                                        std::shared_ptr<const EpisodeProgressMap> progress,
                                        std::optional<TvSeriesEpisodeFocusPlan> plan) {
  m_seasonList = data::SeriesInfoParser::seasonsWithEpisodes(*info);
  TvSeriesEpisodesBrowseState::Inputs inputs;
  inputs.seriesId = m_seriesId;
  inputs.plan = plan ? *plan : SeriesDetailOpening::seasonPlan(*info, m_seriesId, m_askedSeason);
  inputs.info = std::move(info);
  inputs.progress = std::move(progress);
  inputs.seasons = std::make_shared<const std::vector<data::SeriesSeason>>(m_seasonList);
  inputs.layout = toData(m_layout);
  // The narrow page keeps a season of its own, set on the first build and left alone by refreshes.
  // It is read from inputs.info because info has been moved from by now.
  if (!m_state) m_narrowSeason = SeriesDetailOpening::startSeason(*inputs.info, m_askedSeason);
  const bool first = !m_state;
  if (m_state) {
    // A refresh keeps the season and the episode in focus.
    inputs.plan.seasonNumber = m_state->selectedSeasonNumber();
    inputs.plan.episodeId = m_state->focusedEpisodeId();
  } else {
    // The banner's entry is taken once, from the first plan; a refresh does not replace it.
    m_resumeEntry = inputs.plan.resumeEntry;
  }
  m_state = std::make_unique<TvSeriesEpisodesBrowseState>(std::move(inputs));
  const auto index = m_state->positionInSeason(m_state->focusedEpisodeId());
  // On a refresh, -1 says that the focused episode is not in the shown season. The first build
  // uses 0 instead.
  m_focusedIndex = index.value_or(first ? 0 : -1);
  // When the plan's episode is not in the season, the state is moved to the first one, so index 0
  // and the focused id mean the same episode.
  if (first && !index && !m_state->seasonEpisodes().empty()) {
    m_state->setFocusedEpisode(m_state->seasonEpisodes().front().id);
  }
  syncSeasons();
  syncEpisodes();
  syncNarrowRows();
  emit focusChanged();
  emit progressChanged();
  // The view may have been shown before the load ended. Its call then found no state, so it is
  // repeated here with the extent it gave.
  if (m_shown) viewShown(m_gridMaxExtent);
}

// Changes the progress alone and keeps season, focus and information. Watched shares, statuses and
// resume places all come from this map, so all three row models are filled again.
void SeriesDetailScreenViewModel::updateProgressMap(EpisodeProgressMap progress) {
  if (!m_state) return;
  auto inputs = m_state->inputs();
  inputs.progress = std::make_shared<const EpisodeProgressMap>(std::move(progress));
  m_state->updateInputs(std::move(inputs));
  syncSeasons();
  syncEpisodes();
  syncNarrowRows();
  emit focusChanged();
  emit progressChanged();
}

// Without a browse state the model is emptied.
void SeriesDetailScreenViewModel::syncSeasons() {
  std::vector<SeriesSeasonRow> rows;
  if (m_state) {
    const auto& info = *m_state->inputs().info;
    for (const auto& season : m_seasonList) {
      const QString named = text(season.name);
      SeriesSeasonRow row;
      row.seasonNumber = static_cast<int>(season.seasonNumber);
      row.title = named.isEmpty() ? strings().seriesSeason().replace(
                                        QStringLiteral("%1"), QString::number(season.seasonNumber))
                                  : named;
      row.tabTitle =
          named.isEmpty() ? QStringLiteral("S") + QString::number(season.seasonNumber) : named;
      const auto node = m_state->seasonNodes().find(season.seasonNumber);
      if (node != m_state->seasonNodes().end()) row.focusLabel = node->second;
      row.selected = season.seasonNumber == m_state->selectedSeasonNumber();
      const auto* list = info.episodes.find(season.seasonNumber);
      // The episodes really listed are counted first; the season's own figure serves only when the
      // information has no list for it.
      row.episodeCount =
          list != nullptr ? static_cast<int>(list->size()) : static_cast<int>(season.episodeCount);
      row.countText = QString::number(row.episodeCount) + QStringLiteral(" episoade");
      // Guards the division below. With 3 of 12 watched the row gets 0.25 and "3/12 văzute"; with
      // no episodes both keep their defaults.
      if (row.episodeCount > 0) {
        const int watched = m_state->watchedInSeason(season.seasonNumber);
        row.watchedFraction = std::clamp(static_cast<double>(watched) / row.episodeCount, 0.0, 1.0);
        row.watchedText = QStringLiteral("%1/%2 văzute").arg(watched).arg(row.episodeCount);
      }
      rows.push_back(std::move(row));
    }
  }
  m_seasonRows.setRows(std::move(rows));
}

// Builds the row that the wide browser, the previews and the narrow page share. It reads m_state
// without a check, so callers must make sure there is one.
EpisodeTileRow SeriesDetailScreenViewModel::rowFor(const data::SeriesEpisode& episode) const {
  const auto& s = strings();
  EpisodeTileRow row;
  row.id = static_cast<double>(episode.id);
  row.title = QString::fromStdString(episode.title);
  row.displayTitle = SeriesEpisodeTexts::title(s, episode);
  row.shortLabel = SeriesEpisodeTexts::shortLabel(episode);
  row.episodeLabel = QString::fromStdString(episode.episodeLabel());
  const auto status = m_state->statusOf(episode);
  row.statusText = SeriesEpisodeTexts::status(s, status);
  row.statusKind = static_cast<int>(status);
  // These fields are filled only while the episode is under way; otherwise progress stays -1 and
  // the lines stay empty.
  if (const auto* entry = m_state->entryOf(episode.id);
      entry != nullptr && episodeFractionInProgress(entry->progressPct)) {
    row.progress = entry->progressPct;
    row.percent = SeriesEpisodeTexts::percent(entry->progressPct);
    row.percentLine = s.homeHeroProgress(row.percent);
    row.progressLine = row.percentLine;
    const QString left =
        SeriesEpisodeTexts::remainingMinutes(s, entry->durationSecs, entry->positionSecs);
    // With no remaining time to tell, the line is the percentage alone, without a trailing
    // separator.
    if (!left.isEmpty()) row.progressLine += QStringLiteral(" · ") + left;
  }
  row.movieImage = text(episode.movieImage);
  const QString seasonCover =
      text(m_state->seasonCoverFor(episode.seasonNumber).value_or(std::string()));
  row.listPicture = SeriesEpisodeTexts::listPicture(episode, seasonCover, cover());
  const auto node = m_state->episodeNodes().find(episode.id);
  if (node != m_state->episodeNodes().end()) row.focusLabel = node->second;
  row.numberText = QStringLiteral("E") + QString::number(episode.episodeNumber);
  row.durationText = SeriesEpisodeTexts::duration(s, episode);
  row.containerExtension = QString::fromStdString(episode.containerExtension);
  row.seriesId = static_cast<double>(episode.seriesId);
  row.seriesName = QString::fromStdString(episode.seriesName);
  row.seasonNumber = static_cast<int>(episode.seasonNumber);
  row.episodeNumber = static_cast<int>(episode.episodeNumber);
  row.rowTitle = SeriesEpisodeTexts::rowTitle(episode);
  // The narrow page's bar has a looser rule than progress above: any fraction over 0 draws it, and
  // one of 1.2 is cut to 1. The resume text depends on the position instead, so a bar can appear
  // without it.
  if (const auto* entry = m_state->entryOf(episode.id)) {
    if (entry->progressPct > 0) row.barFraction = std::clamp(entry->progressPct, 0.0, 1.0);
    if (entry->positionSecs >= 1) {
      row.resumeSecs = static_cast<double>(entry->positionSecs);
      row.resumeText = QStringLiteral("Continuă (") +
                       SeriesEpisodeTexts::minutesSeconds(entry->positionSecs) +
                       QStringLiteral(")");
    }
  }
  return row;
}

void SeriesDetailScreenViewModel::syncEpisodes() {
  std::vector<EpisodeTileRow> rows;
  if (m_state) {
    rows.reserve(m_state->seasonEpisodes().size());
    for (const auto& episode : m_state->seasonEpisodes()) rows.push_back(rowFor(episode));
  }
  m_episodeRows.setRows(std::move(rows));
}

QString SeriesDetailScreenViewModel::name() const { return text(m_item.name); }
QString SeriesDetailScreenViewModel::cover() const { return text(m_item.cover); }
QString SeriesDetailScreenViewModel::rating() const { return text(m_item.rating); }
QString SeriesDetailScreenViewModel::year() const {
  return QString::fromStdString(m_item.yearLabel()).trimmed();
}
QString SeriesDetailScreenViewModel::cast() const { return text(m_item.cast); }
bool SeriesDetailScreenViewModel::hasTrailer() const { return !trailerUrl().isEmpty(); }

QString SeriesDetailScreenViewModel::trailerUrl() const {
  // From the series' trailer text alone; the address is always one the launcher builds.
  const auto url = playback::resolveTrailerUrl(m_item.youtubeTrailer, {});
  return url ? QString::fromStdString(*url) : QString();
}

void SeriesDetailScreenViewModel::openTrailer(QQuickItem* from) { launchTrailer(from, true); }

void SeriesDetailScreenViewModel::openTrailerAsking(QQuickItem* from) {
  launchTrailer(from, false);
}

// Shared by both pages; direct decides whether the trailer opens at once. The launch is not
// awaited and may outlast the page or the button, so its callbacks hold guarded pointers.
void SeriesDetailScreenViewModel::launchTrailer(QQuickItem* from, bool direct) {
  const QString url = trailerUrl();
  if (url.isEmpty() || m_environment.container == nullptr) return;
  // The wide page opens it at once and gives the focus back to the button on return; the
  // narrow one asks first.
  QPointer<QQuickItem> button(from);
  if (direct && button) {
    playback::TrailerReturnCoordinator::arm([button] {
      // False tells the coordinator that the button no longer exists and took no focus.
      if (!button) return false;
      button->forceActiveFocus();
      return true;
    });
  }
  playback::TrailerLaunchContext context;
  QPointer<SeriesDetailScreenViewModel> self(this);
  context.mounted = [self] { return !self.isNull(); };
  context.confirm = [button]() { return ui::askTrailerLaunch(button); };
  context.showCannotOpen = [](std::chrono::milliseconds) {
    qCInfo(lcSeriesDetail) << "the trailer could not be opened";
  };
  context.urls = m_environment.container->read(frame::urlLauncherProvider);
  context.lifecycle = std::make_shared<playback::GuiAppLifecycle>();
  [[maybe_unused]] auto launching =
      playback::launchTrailerWithConfirmation(std::move(context), direct, url.toStdString());
}

// Gives 0 both for the first season and when nothing matches, so callers that need a real season
// must check the list as well.
int SeriesDetailScreenViewModel::seasonIndex() const {
  if (!m_state) return 0;
  for (std::size_t i = 0; i < m_seasonList.size(); ++i) {
    if (m_seasonList[i].seasonNumber == m_state->selectedSeasonNumber()) return static_cast<int>(i);
  }
  return 0;
}

// Compares the id as well as the index, because after a season change the focused episode may
// belong to another season. The bound comes from the rows and the read from the state's list, so
// syncEpisodes() must follow a change of season.
bool SeriesDetailScreenViewModel::focusedInSeason() const {
  return m_state && m_focusedIndex >= 0 &&
         m_focusedIndex < static_cast<int>(m_episodeRows.rows().size()) &&
         m_state->seasonEpisodes()[static_cast<std::size_t>(m_focusedIndex)].id ==
             m_state->focusedEpisodeId();
}

bool SeriesDetailScreenViewModel::hasFocusedEpisode() const {
  return focusedInSeason() ||
         (m_state && m_state->positionInOrdered(m_state->focusedEpisodeId()) >= 0);
}

EpisodeTileRow SeriesDetailScreenViewModel::focusedEpisode() const {
  // In the shown season; after a season change, the episode focused before in the series.
  if (focusedInSeason()) return m_episodeRows.rows()[static_cast<std::size_t>(m_focusedIndex)];
  // No prepared row exists for an episode outside the shown season, so one is built on the spot
  // from the series' ordered list.
  if (!m_state) return {};
  const int at = m_state->positionInOrdered(m_state->focusedEpisodeId());
  if (at < 0) return {};
  return rowFor(m_state->orderedSeries()[static_cast<std::size_t>(at)]);
}

QString SeriesDetailScreenViewModel::focusedLabel() const {
  if (!m_state) return {};
  switch (m_focusArea) {
    case FocusArea::Seasons: {
      const auto node = m_state->seasonNodes().find(m_state->selectedSeasonNumber());
      return node == m_state->seasonNodes().end() ? QString() : node->second;
    }
    case FocusArea::InfoButton:
      return QStringLiteral("series_info_btn");
    case FocusArea::Banner:
      return QStringLiteral("series_continue_banner");
    case FocusArea::LayoutChips:
      // Only the Carousel chip carries a name.
      return m_chipIndex == 0 ? QStringLiteral("series_display_mode") : QString();
    case FocusArea::Episodes:
      break;
  }
  // Reached for the episode area alone. The name is empty while the focused episode is not in the
  // shown season, since no tile there carries it.
  return focusedInSeason() ? focusedEpisode().focusLabel : QString();
}

void SeriesDetailScreenViewModel::setScreenWidth(double width) {
  if (width == m_screenWidth) return;
  m_screenWidth = width;
  emit screenWidthChanged();
}

double SeriesDetailScreenViewModel::carouselPreviewWidthFor(double screenWidth) {
  // A width of 1000 gives 360; 800 would give 288 and is raised to 300, and 1920 would give about
  // 691 and is cut to 420.
  return std::clamp(screenWidth * 0.36, 300.0, 420.0);
}

double SeriesDetailScreenViewModel::stripOffsetFor(int index, double maxExtent) {
  // A strip shorter than its view could give a negative extent. Raising it to 0 keeps the upper
  // bound from falling below the lower one, which std::clamp does not allow.
  return std::clamp(index * kStripChipStep, 0.0, std::max(0.0, maxExtent));
}

SeriesDetailScreenViewModel::Layout SeriesDetailScreenViewModel::chipLayout(int chip) {
  const int i = std::clamp(chip, 0, kLayoutChips - 1);
  return fromData(data::kSeriesBrowseLayoutToggleOrder[i]);
}

// The repository's list covers more than one series, so others are filtered out. If an episode
// appears twice, the later entry replaces the earlier.
EpisodeProgressMap SeriesDetailScreenViewModel::progressOf(
    const std::vector<data::EpisodeContinueEntry>& entries) const {
  EpisodeProgressMap progress;
  for (const auto& entry : entries) {
    if (entry.seriesId == m_seriesId) progress.insert_or_assign(entry.contentId, entry);
  }
  return progress;
}

void SeriesDetailScreenViewModel::setFocusArea(FocusArea area) {
  if (area == m_focusArea) return;
  m_focusArea = area;
  emit focusChanged();
}

// The one place that moves the focus to an episode of the shown season: it keeps the index, the
// state's focused id and the focus area in step, then asks for the scroll. An empty season changes
// nothing.
void SeriesDetailScreenViewModel::setFocusedIndex(int index) {
  if (!m_state || m_state->seasonEpisodes().empty()) return;
  // Out-of-range moves end on the nearest episode: index 15 among 12 gives 11, and -1 gives 0.
  index = std::clamp(index, 0, static_cast<int>(m_state->seasonEpisodes().size()) - 1);
  const auto id = m_state->seasonEpisodes()[static_cast<std::size_t>(index)].id;
  // Compared before both are overwritten. If neither changed, the rows are not rebuilt, though the
  // focus area and the scroll still are renewed.
  const bool moved = index != m_focusedIndex || id != m_state->focusedEpisodeId();
  m_focusedIndex = index;
  m_state->setFocusedEpisode(id);
  if (moved) {
    // The statuses are relative to the focused episode.
    syncEpisodes();
    restartPrefetch();
  }
  m_focusArea = FocusArea::Episodes;
  emit focusChanged();
  scrollFocusedIntoView(m_gridMaxExtent);
}

void SeriesDetailScreenViewModel::restartPrefetch() { m_episodePrefetch.start(); }

void SeriesDetailScreenViewModel::focusEpisodeAt(int index) { setFocusedIndex(index); }

// Ignores an index outside the list, which lets applyMove() pass the current index plus or minus
// one without checking the ends.
void SeriesDetailScreenViewModel::selectSeasonAt(int index) {
  if (!m_state || index < 0 || index >= static_cast<int>(m_seasonList.size())) return;
  const auto number = m_seasonList[static_cast<std::size_t>(index)].seasonNumber;
  if (number != m_state->selectedSeasonNumber()) {
    // The focused episode stays (the previews keep it) until one of this season is focused.
    m_state->selectSeason(number);
    m_focusedIndex = m_state->positionInSeason(m_state->focusedEpisodeId()).value_or(-1);
    syncSeasons();
    syncEpisodes();
    // A new season starts from the top at once, without animation.
    emit scrollRequested(0, false, 0);
  }
  // Runs for the season already shown too, so choosing it again still brings the focus to the
  // seasons.
  m_focusArea = FocusArea::Seasons;
  emit focusChanged();
}

bool SeriesDetailScreenViewModel::bannerShown() const {
  return m_resumeEntry && continueBannerShown(*m_resumeEntry);
}

QString SeriesDetailScreenViewModel::bannerLine() const {
  return bannerShown() ? SeriesEpisodeTexts::continueLine(strings(), *m_resumeEntry) : QString();
}

void SeriesDetailScreenViewModel::focusSeasonEpisode() {
  if (!m_state || m_state->seasonEpisodes().empty()) return;
  // The focused episode when it is in the shown season, else the season's first.
  setFocusedIndex(m_state->positionInSeason(m_state->focusedEpisodeId()).value_or(0));
}

// Carries out the move a key table decided on. The result says whether the key was used, not
// whether anything changed: a step past the last season does nothing and still counts as used.
// Only pass lets the key travel on.
bool SeriesDetailScreenViewModel::applyMove(const StudioKeyMove& move) {
  using Target = StudioKeyMove::Target;
  const int seasons = static_cast<int>(m_seasonList.size());
  switch (move.target) {
    case Target::pass:
      return false;
    case Target::stay:
      return true;
    case Target::episode:
      setFocusedIndex(move.index);
      return true;
    case Target::seasonEpisode:
      focusSeasonEpisode();
      return true;
    case Target::seasons:
      if (seasons > 0) setFocusArea(FocusArea::Seasons);
      return true;
    case Target::previousSeason:
      selectSeasonAt(seasonIndex() - 1);
      return true;
    case Target::nextSeason:
      selectSeasonAt(seasonIndex() + 1);
      return true;
    case Target::lastSeason:
      // With no seasons this asks for -1, which selectSeasonAt() ignores.
      selectSeasonAt(seasons - 1);
      return true;
    case Target::banner:
      if (bannerShown()) setFocusArea(FocusArea::Banner);
      return true;
    case Target::infoButton:
      setFocusArea(FocusArea::InfoButton);
      return true;
    case Target::play:
      // playFocused() plays whatever m_focusedIndex points to, so the focus has to move first.
      if (move.index != m_focusedIndex) setFocusedIndex(move.index);
      playFocused();
      return true;
    case Target::playContinue:
      playContinue();
      return true;
    case Target::openInfo:
      openInfo();
      return true;
    case Target::displayMode:
      focusChip(0);
      return true;
    case Target::chip:
      focusChip(move.index);
      return true;
    case Target::setLayout:
      setLayout(chipLayout(move.index));
      return true;
    case Target::seasonAt:
      selectSeasonAt(move.index);
      return true;
  }
  return false;
}

// Each layout has its own key table, fed with the focus and the counts. Before the load ends the
// count is 0. Studio leaves the switch for the grid table, which also needs the number of columns.
bool SeriesDetailScreenViewModel::episodeKey(int qtKey) {
  const int count = m_state ? static_cast<int>(m_state->seasonEpisodes().size()) : 0;
  const int seasons = static_cast<int>(m_seasonList.size());
  switch (m_layout) {
    case Layout::List:
      return applyMove(
          TvSeriesBrowseKeys::listRow(qtKey, m_focusedIndex, count, seasonIndex(), seasons));
    case Layout::Carousel:
      return applyMove(TvSeriesBrowseKeys::carouselCard(qtKey, m_focusedIndex, count));
    case Layout::Studio:
      break;
  }
  return applyMove(
      TvSeriesStudioKeys::grid(qtKey, m_focusedIndex, count, columns(), bannerShown()));
}

bool SeriesDetailScreenViewModel::seasonKey(int qtKey) {
  // Tells the table whether there are episodes to move to from the season column.
  const bool hasEpisodes = m_state && !m_state->seasonEpisodes().empty();
  const int seasons = static_cast<int>(m_seasonList.size());
  if (m_layout != Layout::Studio) {
    return applyMove(TvSeriesBrowseKeys::seasonTab(qtKey, seasonIndex(), seasons, bannerShown()));
  }
  const auto move =
      TvSeriesStudioKeys::season(qtKey, seasonIndex(), seasons, hasEpisodes, bannerShown());
  // Above the first entry without the banner, the ordinary move up reaches the layout toggle.
  if (move.target == StudioKeyMove::Target::pass && qtKey == Qt::Key_Up && seasonIndex() == 0) {
    return applyMove({StudioKeyMove::Target::displayMode});
  }
  return applyMove(move);
}

bool SeriesDetailScreenViewModel::infoButtonKey(int qtKey) {
  if (m_layout != Layout::Studio) return applyMove(TvSeriesBrowseKeys::tabbedInfoButton(qtKey));
  return applyMove(TvSeriesStudioKeys::infoButton(qtKey, static_cast<int>(m_seasonList.size())));
}

bool SeriesDetailScreenViewModel::chipKey(int qtKey) {
  return applyMove(TvSeriesBrowseKeys::layoutChip(qtKey, m_chipIndex, kLayoutChips, bannerShown()));
}

void SeriesDetailScreenViewModel::focusChip(int chip) {
  // Clamped because chipLayout() turns this number into a position in the toggle order.
  m_chipIndex = std::clamp(chip, 0, kLayoutChips - 1);
  m_focusArea = FocusArea::LayoutChips;
  emit focusChanged();
}

// The user's own choice: shown first, then stored. When the stored setting comes back through the
// listener, applyLayout() finds it equal and stops, so there is no loop.
void SeriesDetailScreenViewModel::setLayout(Layout layout) {
  if (layout == m_layout) return;
  applyLayout(layout);
  if (m_environment.container == nullptr) return;
  // Stored for the account; the save runs on its own, the layout is already shown.
  auto& notifier = m_environment.container->notifier(frame::tvSettingsProvider);
  // The whole settings record is copied and one field changed, so the account's other settings are
  // saved as they were.
  data::TvExperienceSettings settings = notifier.state().settings;
  settings.seriesBrowseLayout = toData(layout);
  [[maybe_unused]] auto saving = notifier.update(settings);
}

// Shows a layout without storing it, so a change that came from the account is not written back to
// it.
void SeriesDetailScreenViewModel::applyLayout(Layout layout) {
  if (layout == m_layout) return;
  m_layout = layout;
  if (m_state) {
    // The state works out its scroll requests from its own inputs, so it must learn of the new
    // layout before the view is told.
    auto inputs = m_state->inputs();
    inputs.layout = toData(layout);
    m_state->updateInputs(std::move(inputs));
  }
  // The view scrolls the focused episode into view in the new layout after its next frame.
  emit layoutChanged();
}

bool SeriesDetailScreenViewModel::bannerKey(int qtKey) {
  return applyMove(TvSeriesStudioKeys::banner(qtKey));
}

// The open information panel takes the first back; the next one leaves the page. False means that
// no page was popped, although closed has been sent by then.
bool SeriesDetailScreenViewModel::back() {
  if (m_infoOpen) {
    closeInfo();
    return true;
  }
  emit closed();
  if (m_environment.container == nullptr) return false;
  const auto router = m_environment.container->read(frame::appRouterProvider);
  if (!router || !router->canPop()) return false;
  router->pop();
  return true;
}

void SeriesDetailScreenViewModel::openInfo() {
  // A second call while open would overwrite the remembered area, and closing would then bring the
  // focus back to the wrong place.
  if (m_infoOpen) return;
  m_focusBeforeInfo = m_focusArea;
  m_infoOpen = true;
  emit infoOpenChanged();
}

void SeriesDetailScreenViewModel::closeInfo() {
  if (!m_infoOpen) return;
  m_infoOpen = false;
  emit infoOpenChanged();
  // The focus returns to the area that was active when the panel opened.
  m_focusArea = m_focusBeforeInfo;
  emit focusChanged();
}

void SeriesDetailScreenViewModel::refresh() {
  if (m_environment.container != nullptr) load(true);
}

void SeriesDetailScreenViewModel::toggleFavorite() {
  if (m_environment.container == nullptr) return;
  const auto toggle = m_environment.container->read(frame::seriesFavoriteToggleProvider);
  if (!toggle) return;
  // The shown state flips at once, before the toggle has finished, and only when there is a toggle
  // to run.
  m_favorite = !m_favorite;
  emit favoriteChanged();
  [[maybe_unused]] auto toggling = toggle(m_item);
}

// Plays the tile in focus, and does nothing while the focused episode lies outside the shown
// season.
void SeriesDetailScreenViewModel::playFocused() {
  if (!focusedInSeason() || m_environment.container == nullptr) return;
  const auto episode = m_state->seasonEpisodes()[static_cast<std::size_t>(m_focusedIndex)];
  // Resumed from a saved place of at least a second that is under way.
  const auto* entry = m_state->entryOf(episode.id);
  // A finished episode, or one with less than a second saved, starts from the beginning.
  const bool resume =
      entry != nullptr && entry->positionSecs >= 1 && episodeFractionInProgress(entry->progressPct);
  playEpisode(episode, resume, resume ? entry->positionSecs : 0);
}

void SeriesDetailScreenViewModel::playContinue() {
  if (!m_resumeEntry || m_environment.container == nullptr) return;
  // The position may be 0; since resume is true, playEpisode() then looks the saved place up
  // itself.
  playEpisode(m_resumeEntry->toEpisode(m_item.name), true, m_resumeEntry->positionSecs);
}

// The one way into the player from this page. In order it asks the adult gate, finds the start
// position, stops the other players, sets the session and pushes the player's page. The episode
// comes by value because the caller's copy may be gone after the first wait.
QCoro::Task<void> SeriesDetailScreenViewModel::playEpisode(data::SeriesEpisode episode, bool resume,
                                                           std::int64_t startPositionSecs) {
  const auto life = m_life.watch();
  auto& c = *m_environment.container;
  const auto repository = c.read(frame::seriesRepositoryProvider);
  if (!repository || !m_state) co_return;
  // Item and information are taken before the first wait, since a refresh during the question can
  // replace both. The shared pointer keeps the old information readable.
  const data::SeriesListItem item = m_item;
  const auto info = m_state->inputs().info;

  auto asking = frame::requestAdultAccess(c, "series_episode:" + std::to_string(episode.id),
                                          item.isAdult, item.categoryName, frame::GateCaller(this));
  const bool allowed = co_await std::move(asking);
  if (!allowed || !life.alive()) co_return;

  std::int64_t start = startPositionSecs;
  // Looked up only for a resume without a known position. If the read fails or finds nothing, the
  // episode starts at 0.
  if (resume && start == 0) {
    try {
      auto reading = support::holding(repository, repository->getEpisodeProgress(episode.id));
      const auto saved = co_await std::move(reading);
      if (saved) start = saved->positionSecs;
    } catch (const std::exception& error) {
      qCInfo(lcSeriesDetail) << "the saved place was not read:" << error.what();
    }
    if (!life.alive()) co_return;
  }

  auto stopping = m_environment.runtime.playbackGate().stopAll(playback::ActivePlayerKind::vod);
  // The other players have stopped before the new session is set below.
  co_await std::move(stopping);
  if (!life.alive()) co_return;

  // The season's episodes are the player's list, the played one marked.
  frame::EpisodePlaybackRequest request;
  std::vector<data::VodStream> list;
  // A season missing from the information leaves the list empty and the index 0.
  if (const auto* season = info->episodes.find(episode.seasonNumber)) {
    list.reserve(season->size());
    for (const auto& other : *season) {
      list.push_back(frame::seriesEpisodeToVodStream(other.copyWith(m_seriesId, item.name)));
    }
  }
  const auto at = std::find_if(list.begin(), list.end(), [&](const data::VodStream& stream) {
    // This relies on seriesEpisodeToVodStream() carrying the episode's id as the stream's id.
    // Without a match the first entry is marked.
    return stream.streamId == episode.id;
  });
  const int index = at == list.end() ? 0 : static_cast<int>(at - list.begin());
  request.startPositionSecs = start;
  // An unknown length is left unset rather than passed on as 0.
  if (episode.durationSecs >= 1) request.durationSecs = episode.durationSecs;
  request.nextEpisode = info->nextEpisodeAfter(episode);
  request.browsePlaylist = std::move(list);
  request.browsePlaylistIndex = index;
  request.browseListTitle = text(item.name).isEmpty() ? std::string(kEpisodesTitle) : item.name;
  // The session is set before the push, so the player's page finds its episode and list when it
  // opens.
  frame::setEpisodePlaybackSession(c, episode, frame::seriesEpisodeToVodStream(episode),
                                   std::move(request));
  if (const auto router = c.read(frame::appRouterProvider)) {
    router->push("/vod-player");
    // Counted after the push, so the depth includes the player: with 3 pages now, 2 means that it
    // has closed.
    watchPlayerClose(router->pages().size());
  }
  // Recorded after the player's page is pushed, so it delays nothing, and a failure is just
  // logged. No member is used after this wait, so life is not checked again.
  auto recording = support::holding(repository, repository->recordRecentEpisode(episode));
  try {
    co_await std::move(recording);
  } catch (const std::exception& error) {
    qCInfo(lcSeriesDetail) << "the recent episode was not recorded:" << error.what();
  }
}

// Any earlier watch is dropped first, because a single listener number is kept and a second would
// leave the first one registered for good.
void SeriesDetailScreenViewModel::watchPlayerClose(std::size_t depth) {
  stopWatchingPlayer();
  const auto router = m_environment.container->read(frame::appRouterProvider);
  if (!router) return;
  m_playerRouter = router;
  m_routerListener = router->addListener([this, depth] {
    const auto r = m_playerRouter.lock();
    // The router may report several changes before the timer fires; the active check keeps them to
    // one reload.
    if (!r || r->pages().size() >= depth || m_playerGone.isActive()) return;
    // The player's page has gone: the listener ends a moment later (not inside its own call)
    // and the progress is read again.
    m_playerGone.start();
  });
}

// May be called at any time, also twice: the router is held weakly and may be gone, and a listener
// number of 0 means there is nothing to remove.
void SeriesDetailScreenViewModel::stopWatchingPlayer() {
  m_playerGone.stop();
  if (const auto router = m_playerRouter.lock(); router && m_routerListener != 0) {
    router->removeListener(m_routerListener);
  }
  m_routerListener = 0;
  m_playerRouter.reset();
}

// Brings the rows up to date with what was just watched. Both answers are read before either is
// used, so a failure leaves the page's earlier progress as it was.
QCoro::Task<void> SeriesDetailScreenViewModel::reloadProgressAfterPlayback() {
  const auto life = m_life.watch();
  const auto repository = m_environment.container->read(frame::seriesRepositoryProvider);
  if (!repository) co_return;
  const std::int64_t id = m_seriesId;
  try {
    auto reading = support::holding(repository, repository->getContinueWatchingEpisodes());
    const auto entries = co_await std::move(reading);
    if (!life.alive()) co_return;
    auto latest = support::holding(repository, repository->latestContinueForSeries(id));
    auto found = co_await std::move(latest);
    if (!life.alive()) co_return;
    m_latestContinue = std::move(found);
    updateProgressMap(progressOf(entries));
  } catch (const std::exception& error) {
    qCInfo(lcSeriesDetail) << "the progress was not read again:" << error.what();
  }
}

// The view may call this before the load has ended. The flag and the extent are then kept, and
// build() calls it again once there is a state.
void SeriesDetailScreenViewModel::viewShown(double gridMaxExtent) {
  m_shown = true;
  m_gridMaxExtent = gridMaxExtent;
  if (!m_state) return;
  if (m_state->applyInitialEpisodeFocus(true)) {
    m_focusArea = FocusArea::Episodes;
    emit focusChanged();
  }
  scrollFocusedIntoView(gridMaxExtent);
}

// Nothing is sent before the view is shown, and the state may decide that no scroll is needed. The
// extent is stored for later moves that come without one.
void SeriesDetailScreenViewModel::scrollFocusedIntoView(double gridMaxExtent) {
  m_gridMaxExtent = gridMaxExtent;
  if (!m_state || !m_shown) return;
  const auto request = m_state->scrollEpisodeIntoView(m_state->focusedEpisodeId(),
                                                      {true, gridMaxExtent, m_screenWidth});
  if (request) emit scrollRequested(request->offset, request->animated, request->durationMs);
}

// ---- the narrow page ---------------------------------------------------------------------------

QString SeriesDetailScreenViewModel::appBarTitle() const {
  return m_hasListItem ? text(m_item.name) : QString::fromLatin1(kSeriesTitle);
}

// Empty parts drop out with their separators, giving for instance "2019 · Drama · ★ 8.1" or just
// "Drama".
QString SeriesDetailScreenViewModel::metaLine() const {
  QStringList parts;
  for (const QString& part : {year(), m_genre}) {
    if (!part.isEmpty()) parts << part;
  }
  if (!rating().isEmpty()) parts << QStringLiteral("★ ") + rating();
  return parts.join(QStringLiteral(" · "));
}

QString SeriesDetailScreenViewModel::director() const { return text(m_item.director); }

bool SeriesDetailScreenViewModel::canPlayFirst() const {
  return m_state && !m_state->orderedSeries().empty();
}

// An empty text also means that there is nothing to resume; narrowActions() leaves the button out
// on that sign.
QString SeriesDetailScreenViewModel::continueAction() const {
  if (!m_latestContinue || m_latestContinue->positionSecs <= 0) return {};
  return QStringLiteral("Continuă (") + QString::fromStdString(m_latestContinue->episodeLabel()) +
         QStringLiteral(")");
}

// The order here is the order of the focus stops. With no place to resume, Play is stop 0 and
// Trailer 1; the season strip is then 2 and the first episode 3.
std::vector<SeriesDetailScreenViewModel::NarrowAction> SeriesDetailScreenViewModel::narrowActions()
    const {
  std::vector<NarrowAction> actions;
  if (canPlayFirst()) actions.push_back(NarrowAction::Play);
  if (!continueAction().isEmpty()) actions.push_back(NarrowAction::Resume);
  if (hasTrailer()) actions.push_back(NarrowAction::Trailer);
  return actions;
}

// Positions outside the list answer Play, so a caller that acts on the result must check the range
// first, as activateNarrow() does.
SeriesDetailScreenViewModel::NarrowAction SeriesDetailScreenViewModel::narrowActionAt(int i) const {
  const auto actions = narrowActions();
  if (i < 0 || i >= static_cast<int>(actions.size())) return NarrowAction::Play;
  return actions[static_cast<std::size_t>(i)];
}

int SeriesDetailScreenViewModel::narrowSeasonIndex() const {
  for (std::size_t i = 0; i < m_seasonList.size(); ++i) {
    if (m_seasonList[i].seasonNumber == m_narrowSeason) return static_cast<int>(i);
  }
  return 0;
}

// Filled from the narrow page's own season, not the browser's. The rows keep the order of the
// information's list, which playNarrowRow() needs to find the episode by index.
void SeriesDetailScreenViewModel::syncNarrowRows() {
  std::vector<EpisodeTileRow> rows;
  if (m_state) {
    const auto& info = *m_state->inputs().info;
    if (const auto* list = info.episodes.find(m_narrowSeason)) {
      rows.reserve(list->size());
      for (const auto& episode : *list)
        rows.push_back(rowFor(episode.copyWith(m_seriesId, m_item.name)));
    }
  }
  m_narrowRows.setRows(std::move(rows));
}

void SeriesDetailScreenViewModel::selectNarrowSeasonAt(int index) {
  // Left and Right pass the neighbouring index unchecked, so a step past either end stops here.
  if (index < 0 || index >= static_cast<int>(m_seasonList.size())) return;
  m_narrowSeason = m_seasonList[static_cast<std::size_t>(index)].seasonNumber;
  syncNarrowRows();
  emit narrowSeasonChanged();
  // The view eases the strip to the chip once it has laid the chips out.
  emit stripScrollRequested(index, kStripScrollMs);
}

// Stops run over the actions, the strip and the episodes: with 2 actions and 10 episodes they are
// 0 to 12, and the strip is 2.
void SeriesDetailScreenViewModel::setNarrowFocus(int stop) {
  const int last = narrowActionCount() + static_cast<int>(m_narrowRows.rows().size());
  stop = std::clamp(stop, 0, std::max(0, last));
  if (stop == m_narrowFocus) return;
  m_narrowFocus = stop;
  emit narrowFocusChanged();
}

// Walks one line of stops. Up on the first is not used, so the key can leave the page's content,
// while Down on the last is swallowed.
bool SeriesDetailScreenViewModel::narrowKey(int qtKey) {
  const int actions = narrowActionCount();
  const int strip = actions;
  const int rows = static_cast<int>(m_narrowRows.rows().size());
  switch (qtKey) {
    case Qt::Key_Up:
      if (m_narrowFocus == 0) return false;
      setNarrowFocus(m_narrowFocus - 1);
      return true;
    case Qt::Key_Down:
      if (m_narrowFocus >= strip + rows) return true;
      setNarrowFocus(m_narrowFocus + 1);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // On the strip the selection moves, counted from the selected season; used either way.
      if (m_narrowFocus != strip) return false;
      selectNarrowSeasonAt(narrowSeasonIndex() + (qtKey == Qt::Key_Left ? -1 : 1));
      return true;
    default:
      if (!TvSeriesStudioKeys::isActivate(qtKey)) return false;
      activateNarrow(m_narrowFocus);
      return true;
  }
}

// The stop decides what happens: below the action count it is a button, equal to it the strip,
// which merely takes the focus, and above it an episode. With 2 actions, stop 5 plays row 2.
void SeriesDetailScreenViewModel::activateNarrow(int stop) {
  const int actions = narrowActionCount();
  if (stop < 0) return;
  setNarrowFocus(stop);
  if (stop < actions) {
    switch (narrowActionAt(stop)) {
      case NarrowAction::Play:
        playFirst();
        break;
      case NarrowAction::Resume:
        if (m_latestContinue && m_environment.container != nullptr) {
          // This takes the latest saved entry of the series, which is read again after playback,
          // and not the banner's.
          playEpisode(m_latestContinue->toEpisode(m_item.name), true,
                      m_latestContinue->positionSecs);
        }
        break;
      case NarrowAction::Trailer:
        emit trailerAsked();
        break;
    }
    return;
  }
  if (stop > actions) playNarrowRow(stop - actions - 1, false);
}

void SeriesDetailScreenViewModel::playFirst() {
  // The first episode in the order of the whole series, played from the start whatever place is
  // saved.
  if (!canPlayFirst() || m_environment.container == nullptr) return;
  playEpisode(m_state->orderedSeries().front(), false, 0);
}

// The row gives the saved place and the information's list gives the episode, both by the same
// index, so each is checked for length. fromStart passes over the saved place.
void SeriesDetailScreenViewModel::playNarrowRow(int index, bool fromStart) {
  if (index < 0 || index >= static_cast<int>(m_narrowRows.rows().size()) ||
      m_environment.container == nullptr || !m_state) {
    return;
  }
  const auto& row = m_narrowRows.rows()[static_cast<std::size_t>(index)];
  const auto* list = m_state->inputs().info->episodes.find(m_narrowSeason);
  if (list == nullptr || index >= static_cast<int>(list->size())) return;
  const auto episode = (*list)[static_cast<std::size_t>(index)].copyWith(m_seriesId, m_item.name);
  // A row without a saved place of at least a second holds 0 here and so starts from the
  // beginning.
  const auto at = static_cast<std::int64_t>(row.resumeSecs);
  if (!fromStart && at >= 1) {
    playEpisode(episode, true, at);
  } else {
    playEpisode(episode, false, 0);
  }
}

}  // namespace tarvio::vod

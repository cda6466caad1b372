#include "vod/series_detail_screen_view_model.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "catalogue/resolved_metadata.h"
#include "data/errors/user_facing_error.h"
#include "data/records/series_info_parser.h"
#include "frame/catalogue/series_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "support/state/provider_container.h"
#include "ui/qml_app_strings.h"
#include "vod/series_detail_opening.h"
#include "vod/series_episode_texts.h"

namespace tarvio::vod {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value).trimmed(); }

const ui::AppStrings& strings() { return ui::QmlAppStrings::instance()->strings(); }

}  // namespace

SeriesDetailScreenViewModel::SeriesDetailScreenViewModel(QObject* parent)
    : SeriesDetailScreenViewModel(Environment{}, parent) {}

SeriesDetailScreenViewModel::SeriesDetailScreenViewModel(Environment environment, QObject* parent)
    : ScopedViewModel(environment.container, parent),
      m_environment(std::move(environment)),
      m_seasonRows(this),
      m_episodeRows(this) {
  m_episodePrefetch.setSingleShot(true);
  m_episodePrefetch.setInterval(kEpisodePrefetchMs);
  connect(ui::QmlAppStrings::instance(), &ui::QmlAppStrings::languageChanged, this, [this] {
    syncSeasons();
    syncEpisodes();
    emit focusChanged();
  });
  if (container() != nullptr) attach();
}

SeriesDetailScreenViewModel::~SeriesDetailScreenViewModel() {
  m_life.end();
  m_episodePrefetch.stop();
  SeriesDetailOpening::release();
}

void SeriesDetailScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_environment.container = &container;
  attach();
}

void SeriesDetailScreenViewModel::attach() {
  SeriesDetailOpening::silencePlayers(m_environment.runtime.playbackGate());
  const auto router = m_environment.container->read(frame::appRouterProvider);
  if (router && !router->pages().empty()) {
    const auto detail = frame::AppRoutes::seriesDetail(router->top());
    m_seriesId = detail.id;
    if (detail.season) m_askedSeason = *detail.season;
    if (detail.series) m_item = *detail.series;
  }
  if (m_item.seriesId == 0) m_item.seriesId = m_seriesId;
  load(false);
}

QCoro::Task<void> SeriesDetailScreenViewModel::load(bool forceRefresh) {
  const auto life = m_life.watch();
  auto& c = *m_environment.container;
  const std::int64_t id = m_seriesId;
  // A later load (a refresh) makes this one's answers stale.
  const int generation = ++m_loadGeneration;
  const auto stale = [&] { return life.expired() || generation != m_loadGeneration; };
  if (!m_loading) {
    m_loading = true;
    emit loadedChanged();
  }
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
  if (!info) info = data::seriesInfoResponseFromListItem(m_item);

  std::optional<catalogue::ResolvedMetadata> metadata;
  if (warning.isEmpty()) {
    try {
      auto resolving = c.future(frame::seriesMetadataProvider(id));
      metadata = co_await std::move(resolving);
    } catch (...) {
      // The panel's own plot and genre stay.
    }
    if (stale()) co_return;
  }
  auto progress = std::make_shared<EpisodeProgressMap>();
  if (const auto repository = c.read(frame::seriesRepositoryProvider)) {
    try {
      auto reading = repository->getContinueWatchingEpisodes();
      const auto entries = co_await std::move(reading);
      if (stale()) co_return;
      for (const auto& entry : entries) {
        if (entry.seriesId == id) progress->insert_or_assign(entry.contentId, entry);
      }
    } catch (...) {
      if (stale()) co_return;
    }
  }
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
  const auto take = [](std::string& mine, const std::string& theirs) {
    if (!text(theirs).isEmpty()) mine = theirs;
  };
  const auto& block = info->info;
  take(m_item.name, block.name);
  take(m_item.cover, block.cover);
  take(m_item.plot, block.plot);
  take(m_item.genre, block.genre);
  take(m_item.rating, block.rating);
  take(m_item.cast, block.cast);
  take(m_item.releaseDate, block.releaseDate);
  take(m_item.youtubeTrailer, block.youtubeTrailer);
  m_item.seriesId = id;
  info->info.name = m_item.name;
  m_plot = text(metadata && !metadata->plot.empty() ? metadata->plot : m_item.plot);
  m_genre = text(metadata && !metadata->genre.empty() ? metadata->genre : m_item.genre);
  m_metadataSource = metadata ? QString::fromLatin1(data::toStored(metadata->source)) : QString();
  m_metadataLanguage = metadata ? text(metadata->displayLanguageLabel()) : QString();
  m_loadWarning = warning;
  m_favorite = favorite;
  m_loading = false;
  build(std::make_shared<const data::SeriesInfoResponse>(std::move(*info)), std::move(progress));
  m_loadedOnce = true;
  emit loadedChanged();
  emit favoriteChanged();
}

void SeriesDetailScreenViewModel::build(std::shared_ptr<const data::SeriesInfoResponse> info,
                                        std::shared_ptr<const EpisodeProgressMap> progress) {
  m_seasonList = data::SeriesInfoParser::seasonsWithEpisodes(*info);
  TvSeriesEpisodesBrowseState::Inputs inputs;
  inputs.seriesId = m_seriesId;
  inputs.plan = SeriesDetailOpening::seasonPlan(*info, m_seriesId, m_askedSeason);
  inputs.info = std::move(info);
  inputs.progress = std::move(progress);
  inputs.seasons = std::make_shared<const std::vector<data::SeriesSeason>>(m_seasonList);
  if (m_state) {
    // A refresh keeps the season and the episode in focus.
    inputs.plan.startSeason = m_state->selectedSeasonNumber();
    inputs.plan.startEpisodeId = m_state->focusedEpisodeId();
  }
  m_state = std::make_unique<TvSeriesEpisodesBrowseState>(std::move(inputs));
  const auto index = m_state->positionInSeason(m_state->focusedEpisodeId());
  m_focusedIndex = index.value_or(0);
  if (!index && !m_state->seasonEpisodes().empty()) {
    m_state->setFocusedEpisode(m_state->seasonEpisodes().front().id);
  }
  syncSeasons();
  syncEpisodes();
  emit focusChanged();
  if (m_shown) viewShown(m_gridMaxExtent);
}

void SeriesDetailScreenViewModel::syncSeasons() {
  std::vector<SeriesSeasonRow> rows;
  if (m_state) {
    for (const auto& season : m_seasonList) {
      const QString named = text(season.name);
      rows.push_back({static_cast<int>(season.seasonNumber),
                      named.isEmpty()
                          ? strings().seriesSeason().replace(QStringLiteral("%1"),
                                                             QString::number(season.seasonNumber))
                          : named,
                      m_state->seasonNodes().count(season.seasonNumber)
                          ? m_state->seasonNodes().at(season.seasonNumber)
                          : QString(),
                      season.seasonNumber == m_state->selectedSeasonNumber()});
    }
  }
  m_seasonRows.setRows(std::move(rows));
}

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
  if (const auto* entry = m_state->entryOf(episode.id);
      entry != nullptr && episodeFractionInProgress(entry->progressPct)) {
    row.progress = entry->progressPct;
    row.percent = SeriesEpisodeTexts::percent(entry->progressPct);
    row.percentLine = s.homeHeroProgress(row.percent);
    row.progressLine = row.percentLine;
    const QString left =
        SeriesEpisodeTexts::remainingMinutes(s, entry->durationSecs, entry->positionSecs);
    if (!left.isEmpty()) row.progressLine += QStringLiteral(" · ") + left;
  }
  row.movieImage = text(episode.movieImage);
  QString seasonCover;
  for (const auto& season : m_seasonList) {
    if (season.seasonNumber == episode.seasonNumber) seasonCover = text(season.cover);
  }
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
bool SeriesDetailScreenViewModel::hasTrailer() const {
  return !text(m_item.youtubeTrailer).isEmpty();
}

int SeriesDetailScreenViewModel::seasonIndex() const {
  if (!m_state) return 0;
  for (std::size_t i = 0; i < m_seasonList.size(); ++i) {
    if (m_seasonList[i].seasonNumber == m_state->selectedSeasonNumber()) return static_cast<int>(i);
  }
  return 0;
}

bool SeriesDetailScreenViewModel::hasFocusedEpisode() const {
  return m_state && m_focusedIndex >= 0 &&
         m_focusedIndex < static_cast<int>(m_state->seasonEpisodes().size());
}

EpisodeTileRow SeriesDetailScreenViewModel::focusedEpisode() const {
  if (!hasFocusedEpisode()) return {};
  return m_episodeRows.rows()[static_cast<std::size_t>(m_focusedIndex)];
}

QString SeriesDetailScreenViewModel::focusedLabel() const {
  if (!m_state) return {};
  switch (m_focusArea) {
    case FocusArea::Seasons: {
      const auto node = m_state->seasonNodes().find(m_state->selectedSeasonNumber());
      return node == m_state->seasonNodes().end() ? QString() : node->second;
    }
    case FocusArea::InfoButton:
      return QStringLiteral("info");
    case FocusArea::Episodes:
      break;
  }
  return hasFocusedEpisode() ? focusedEpisode().focusLabel : QString();
}

void SeriesDetailScreenViewModel::setScreenWidth(double width) {
  if (width == m_screenWidth) return;
  m_screenWidth = width;
  emit screenWidthChanged();
}

void SeriesDetailScreenViewModel::setFocusArea(FocusArea area) {
  if (area == m_focusArea) return;
  m_focusArea = area;
  emit focusChanged();
}

void SeriesDetailScreenViewModel::setFocusedIndex(int index) {
  if (!m_state || m_state->seasonEpisodes().empty()) return;
  index = std::clamp(index, 0, static_cast<int>(m_state->seasonEpisodes().size()) - 1);
  const auto id = m_state->seasonEpisodes()[static_cast<std::size_t>(index)].id;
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

void SeriesDetailScreenViewModel::selectSeasonAt(int index) {
  if (!m_state || index < 0 || index >= static_cast<int>(m_seasonList.size())) return;
  const auto number = m_seasonList[static_cast<std::size_t>(index)].seasonNumber;
  if (number != m_state->selectedSeasonNumber()) {
    m_state->selectSeason(number);
    m_focusedIndex = 0;
    if (!m_state->seasonEpisodes().empty()) {
      m_state->setFocusedEpisode(m_state->seasonEpisodes().front().id);
    }
    syncSeasons();
    syncEpisodes();
    emit scrollRequested(0, false, 0);
  }
  m_focusArea = FocusArea::Seasons;
  emit focusChanged();
}

bool SeriesDetailScreenViewModel::episodeKey(int qtKey) {
  if (!m_state || m_state->seasonEpisodes().empty()) {
    if (qtKey == Qt::Key_Left) {
      setFocusArea(FocusArea::Seasons);
      return true;
    }
    return false;
  }
  const int cols = columns();
  const int count = static_cast<int>(m_state->seasonEpisodes().size());
  const int column = m_focusedIndex % cols;
  switch (qtKey) {
    case Qt::Key_Right:
      if (column + 1 < cols && m_focusedIndex + 1 < count) setFocusedIndex(m_focusedIndex + 1);
      return true;
    case Qt::Key_Left:
      if (column == 0) {
        setFocusArea(FocusArea::Seasons);
      } else {
        setFocusedIndex(m_focusedIndex - 1);
      }
      return true;
    case Qt::Key_Down:
      if (m_focusedIndex + cols < count) {
        setFocusedIndex(m_focusedIndex + cols);
      } else if (m_focusedIndex / cols < (count - 1) / cols) {
        setFocusedIndex(count - 1);  // the last row is shorter
      }
      return true;
    case Qt::Key_Up:
      if (m_focusedIndex < cols) {
        setFocusArea(FocusArea::InfoButton);
      } else {
        setFocusedIndex(m_focusedIndex - cols);
      }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      playFocused();
      return true;
    default:
      return false;
  }
}

bool SeriesDetailScreenViewModel::seasonKey(int qtKey) {
  const int index = seasonIndex();
  switch (qtKey) {
    case Qt::Key_Up:
      if (index == 0) {
        setFocusArea(FocusArea::InfoButton);
      } else {
        selectSeasonAt(index - 1);
      }
      return true;
    case Qt::Key_Down:
      if (index + 1 < static_cast<int>(m_seasonList.size())) selectSeasonAt(index + 1);
      return true;
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (hasFocusedEpisode()) setFocusedIndex(m_focusedIndex);
      return true;
    default:
      return false;
  }
}

bool SeriesDetailScreenViewModel::infoButtonKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Down:
      if (hasFocusedEpisode()) {
        setFocusedIndex(m_focusedIndex);
      } else if (!m_seasonList.empty()) {
        setFocusArea(FocusArea::Seasons);
      }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      openInfo();
      return true;
    default:
      return false;
  }
}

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
  if (m_infoOpen) return;
  m_focusBeforeInfo = m_focusArea;
  m_infoOpen = true;
  emit infoOpenChanged();
}

void SeriesDetailScreenViewModel::closeInfo() {
  if (!m_infoOpen) return;
  m_infoOpen = false;
  emit infoOpenChanged();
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
  m_favorite = !m_favorite;
  emit favoriteChanged();
  [[maybe_unused]] auto toggling = toggle(m_item);
}

void SeriesDetailScreenViewModel::playFocused() {
  if (!hasFocusedEpisode() || m_environment.container == nullptr) return;
  auto& c = *m_environment.container;
  const auto& episode = m_state->seasonEpisodes()[static_cast<std::size_t>(m_focusedIndex)];
  frame::EpisodePlaybackRequest request;
  if (const auto* entry = m_state->entryOf(episode.id);
      entry != nullptr && episodeEntryInProgress(*entry)) {
    request.startPositionSecs = entry->positionSecs;
    if (entry->durationSecs >= 1) request.durationSecs = entry->durationSecs;
  }
  request.nextEpisode = m_state->inputs().info->nextEpisodeAfter(episode);
  request.browseListTitle = episode.seriesName;
  frame::setEpisodePlaybackSession(c, episode, frame::seriesEpisodeToVodStream(episode),
                                   std::move(request));
  if (const auto router = c.read(frame::appRouterProvider)) router->push("/vod-player");
}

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

void SeriesDetailScreenViewModel::scrollFocusedIntoView(double gridMaxExtent) {
  m_gridMaxExtent = gridMaxExtent;
  if (!m_state || !m_shown) return;
  const auto request = m_state->scrollEpisodeIntoView(m_state->focusedEpisodeId(),
                                                      {true, gridMaxExtent, m_screenWidth});
  if (request) emit scrollRequested(request->offset, request->animated, request->durationMs);
}

}  // namespace tarvio::vod

/*
 * Keeps two views of a series' episodes, the whole series in viewing order and the season on show,
 * and answers focus, scroll and watch queries from them. The constructor and updateInputs() build
 * both from the shared info object. Focus is held as an episode id plus its place in the whole
 * series, while scrolling uses the place in the season shown. Scroll requests and the initial
 * focus label are returned for the caller to carry out.
 */
#include "vod/tv_series_episodes_browse_state.h"

#include <algorithm>
#include <utility>

#include "support/text/text_functions.h"

namespace tarvio::vod {

TvSeriesEpisodesBrowseState::TvSeriesEpisodesBrowseState(Inputs inputs)
    : m_inputs(std::move(inputs)) {
  // An empty info stands in for null, so every later read of m_inputs.info can skip the check.
  if (!m_inputs.info) m_inputs.info = std::make_shared<const data::SeriesInfoResponse>();
  // The order comes first: indexInOrdered() and ensureFocusNodes() both read what it builds.
  // rebuildSeason() in turn needs the selected season to be set.
  rebuildOrder();
  m_selectedSeasonNumber = m_inputs.plan.seasonNumber;
  m_focusedEpisodeId = m_inputs.plan.episodeId;
  m_focusEpisodeIndexInSeries = indexInOrdered(m_focusedEpisodeId);
  m_activeLayout = m_inputs.layout;
  if (m_inputs.progress) m_progress = *m_inputs.progress;
  rebuildSeason();
  ensureFocusNodes();
}

void TvSeriesEpisodesBrowseState::rebuildOrder() {
  m_ordered = m_inputs.info->orderedEpisodes(m_inputs.seriesId, m_inputs.info->info.name);
  m_orderedIndex.clear();
  m_orderedIndex.reserve(m_ordered.size());
  for (std::size_t i = 0; i < m_ordered.size(); ++i) {
    // emplace keeps the first entry, so an id that occurs twice maps to its earliest place.
    m_orderedIndex.emplace(m_ordered[i].id, static_cast<int>(i));
  }
}

void TvSeriesEpisodesBrowseState::rebuildSeason() {
  m_seasonEpisodes.clear();
  const auto* list = m_inputs.info->episodes.find(m_selectedSeasonNumber);
  if (list == nullptr) return;
  m_seasonEpisodes.reserve(list->size());
  for (const auto& episode : *list) {
    m_seasonEpisodes.push_back(episode.copyWith(m_inputs.seriesId, m_inputs.info->info.name));
  }
}

int TvSeriesEpisodesBrowseState::indexInOrdered(std::int64_t episodeId) const {
  return std::max(0, positionInOrdered(episodeId));
}

int TvSeriesEpisodesBrowseState::positionInOrdered(std::int64_t episodeId) const {
  const auto found = m_orderedIndex.find(episodeId);
  return found == m_orderedIndex.end() ? -1 : found->second;
}

std::optional<int> TvSeriesEpisodesBrowseState::positionInSeason(std::int64_t episodeId) const {
  const auto found = std::find_if(m_seasonEpisodes.begin(), m_seasonEpisodes.end(),
                                  [episodeId](const auto& e) { return e.id == episodeId; });
  if (found == m_seasonEpisodes.end()) return std::nullopt;
  return static_cast<int>(found - m_seasonEpisodes.begin());
}

// Can run again after any input change: a label depends on its number or id alone, so those
// already handed out stay valid.
void TvSeriesEpisodesBrowseState::ensureFocusNodes() {
  if (m_inputs.seasons) {
    for (const auto& season : *m_inputs.seasons) {
      m_seasonNodes.try_emplace(season.seasonNumber,
                                QStringLiteral("season_") + QString::number(season.seasonNumber));
    }
  }
  for (const auto& episode : m_ordered) {
    m_episodeNodes.try_emplace(episode.id,
                               QStringLiteral("episode_") + QString::number(episode.id));
  }
}

std::optional<QString> TvSeriesEpisodesBrowseState::applyInitialEpisodeFocus(bool shown) {
  if (m_initialFocusApplied || !shown) return std::nullopt;
  // Marked before the lookup: an episode without a node uses up the one attempt too, whereas a
  // call while hidden leaves it for later.
  m_initialFocusApplied = true;
  const auto node = m_episodeNodes.find(m_focusedEpisodeId);
  if (node == m_episodeNodes.end()) return std::nullopt;
  return node->second;
}

std::optional<EpisodeScrollRequest> TvSeriesEpisodesBrowseState::scrollEpisodeIntoView(
    std::int64_t episodeId, const EpisodeScrollArea& area) const {
  switch (m_activeLayout) {
    case SeriesBrowseLayout::list:
      return scrollListEpisodeIntoView(episodeId, area);
    case SeriesBrowseLayout::carousel:
      return scrollCarouselEpisodeIntoView(episodeId, area);
    case SeriesBrowseLayout::studio:
      break;
  }
  return scrollStudioEpisodeIntoView(episodeId, area);
}

std::optional<EpisodeScrollRequest> TvSeriesEpisodesBrowseState::scrollStudioEpisodeIntoView(
    std::int64_t episodeId, const EpisodeScrollArea& area) const {
  const auto index = positionInSeason(episodeId);
  if (!index || !area.attached) return std::nullopt;
  // Integer division turns the place into a row. At width 1080 there are three columns, so place 7
  // is in row 2 at offset 184; with two columns it is in row 3 at 276. The upper bound is kept at
  // 0 or more because std::clamp needs low <= high.
  const int row = *index / studioColumns(area.screenWidth);
  return EpisodeScrollRequest{
      std::clamp(row * kStudioRowExtent, 0.0, std::max(0.0, area.maxExtent)), false, 0};
}

std::optional<EpisodeScrollRequest> TvSeriesEpisodesBrowseState::scrollListEpisodeIntoView(
    std::int64_t episodeId, const EpisodeScrollArea& area) const {
  return animatedTo(episodeId, kListRowExtent, area);
}

std::optional<EpisodeScrollRequest> TvSeriesEpisodesBrowseState::scrollCarouselEpisodeIntoView(
    std::int64_t episodeId, const EpisodeScrollArea& area) const {
  return animatedTo(episodeId, kCarouselCardExtent, area);
}

std::optional<EpisodeScrollRequest> TvSeriesEpisodesBrowseState::animatedTo(
    std::int64_t episodeId, double extent, const EpisodeScrollArea& area) const {
  const auto index = positionInSeason(episodeId);
  if (!index || !area.attached) return std::nullopt;
  // Each item is one step here, with no columns: carousel place 5 asks for 840, or for maxExtent
  // when the content ends sooner.
  return EpisodeScrollRequest{std::clamp(*index * extent, 0.0, std::max(0.0, area.maxExtent)), true,
                              kScrollAnimationMs};
}

bool TvSeriesEpisodesBrowseState::updateInputs(Inputs next) {
  // A null info keeps the current one, which then counts as unchanged below.
  if (!next.info) next.info = m_inputs.info;
  // The comparisons run before the move, since the old inputs are gone afterwards. Shared pointers
  // are compared, not contents, so an equal map in a new object still counts as a change.
  const bool progressChanged = next.progress != m_inputs.progress;
  const bool nodesChanged = next.seasons != m_inputs.seasons ||
                            next.plan.episodeId != m_inputs.plan.episodeId ||
                            next.info != m_inputs.info;
  const bool layoutChanged = next.layout != m_inputs.layout;
  const bool infoChanged = next.info != m_inputs.info;
  m_inputs = std::move(next);
  if (progressChanged) m_progress = m_inputs.progress ? *m_inputs.progress : EpisodeProgressMap{};
  // The focused episode keeps its id, but its place can shift in the new order, so it is looked up
  // again after rebuildOrder(). A new plan does not move the focus or the selected season.
  if (infoChanged) {
    rebuildOrder();
    m_focusEpisodeIndexInSeries = indexInOrdered(m_focusedEpisodeId);
    rebuildSeason();
  }
  if (nodesChanged) ensureFocusNodes();
  if (layoutChanged) m_activeLayout = m_inputs.layout;
  return layoutChanged;
}

void TvSeriesEpisodesBrowseState::setFocusedEpisode(std::int64_t episodeId) {
  m_focusedEpisodeId = episodeId;
  m_focusEpisodeIndexInSeries = indexInOrdered(episodeId);
}

void TvSeriesEpisodesBrowseState::selectSeason(std::int64_t seasonNumber) {
  if (seasonNumber == m_selectedSeasonNumber) return;
  m_selectedSeasonNumber = seasonNumber;
  rebuildSeason();
}

// The episode's own place may be -1 here, while an unknown focused episode counts as place 0.
TvEpisodeWatchStatus TvSeriesEpisodesBrowseState::statusOf(
    const data::SeriesEpisode& episode) const {
  return tvEpisodeWatchStatus(episode, positionInOrdered(episode.id), m_focusEpisodeIndexInSeries,
                              m_progress);
}

int TvSeriesEpisodesBrowseState::watchedInSeason(std::int64_t seasonNumber) const {
  const auto* list = m_inputs.info->episodes.find(seasonNumber);
  if (list == nullptr) return 0;
  // Reads the info's own list, not m_seasonEpisodes, so it also works for seasons not on show. An
  // episode without saved progress is not counted.
  return static_cast<int>(std::count_if(list->begin(), list->end(), [this](const auto& episode) {
    const auto* entry = entryOf(episode.id);
    return entry != nullptr && entry->progressPct >= kEpisodeFinishedFraction;
  }));
}

std::optional<std::string> TvSeriesEpisodesBrowseState::seasonCoverFor(
    std::int64_t seasonNumber) const {
  if (!m_inputs.seasons) return std::nullopt;
  for (const auto& season : *m_inputs.seasons) {
    if (season.seasonNumber == seasonNumber && !support::text::trimmed(season.cover).empty()) {
      return season.cover;
    }
  }
  return std::nullopt;
}

// The pointer leads into m_progress and must not be kept across an updateInputs() that replaces
// the progress.
const data::EpisodeContinueEntry* TvSeriesEpisodesBrowseState::entryOf(
    std::int64_t episodeId) const {
  const auto found = m_progress.find(episodeId);
  return found == m_progress.end() ? nullptr : &found->second;
}

}  // namespace tarvio::vod

/*
 * Chooses the season and episode the series page focuses on opening. It tries three sources in
 * order: the latest entry if it is in progress, then the episode after a finished one from the
 * recent list, then the plan for the start season. Only the first attaches a resume entry through
 * `planFor`. No episodes, or no episode in the last plan, gives no result.
 */
#include "vod/tv_series_episode_focus_plan.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/series_repository.h"
#include "vod/series_detail_opening.h"
#include "vod/tv_episode_watch_status.h"

namespace tarvio::vod {
namespace {

// The season number and id are read before the episode is moved into the plan; the order matters.
TvSeriesEpisodeFocusPlan planFor(data::SeriesEpisode episode,
                                 std::optional<data::EpisodeContinueEntry> resume = {}) {
  TvSeriesEpisodeFocusPlan plan;
  plan.seasonNumber = episode.seasonNumber;
  plan.episodeId = episode.id;
  plan.episode = std::move(episode);
  plan.resumeEntry = std::move(resume);
  return plan;
}

}  // namespace

// `repository` is held by reference and used across the waits, so it must outlive the task.
// `startSeason` counts only when neither saved source decides.
QCoro::Task<std::optional<TvSeriesEpisodeFocusPlan>> resolveTvSeriesEpisodeFocusPlan(
    const data::SeriesInfoResponse& info, std::optional<std::int64_t> startSeason,
    catalogue::SeriesRepository& repository, std::int64_t seriesId) {
  // The caller's object may go while this waits: everything read after a wait is a copy.
  const data::SeriesInfoResponse series = info;
  const std::string name = series.info.name;
  const auto ordered = series.orderedEpisodes(seriesId, name);
  if (ordered.empty()) co_return std::nullopt;
  const auto find = [&ordered](std::int64_t id) {
    return std::find_if(ordered.begin(), ordered.end(), [id](const auto& e) { return e.id == id; });
  };

  auto latest = co_await repository.latestContinueForSeries(seriesId);
  if (latest && episodeEntryInProgress(*latest)) {
    const auto found = find(latest->contentId);
    // An entry whose episode is not in the series list can still be resumed, through an episode
    // built from the entry itself. This must come before `latest` is moved.
    auto episode = found != ordered.end() ? *found : latest->toEpisode(name);
    co_return planFor(std::move(episode), std::move(latest));
  }

  const auto recent = co_await repository.getRecentSeries();
  for (const auto& entry : recent) {
    if (entry.seriesId != seriesId) continue;
    const auto found = find(entry.contentId);
    // Entries for unlisted episodes are passed over; the first listed one settles the search,
    // whatever its outcome.
    if (found == ordered.end()) continue;
    const auto progress = co_await repository.getEpisodeProgress(found->id);
    // Missing progress or a position under 1 s counts as done, as does 0.95 and above. At 600 s
    // and 0.5 it is not done, and the season plan takes over.
    const bool done = !progress || progress->positionSecs < 1 ||
                      progress->progressPct >= kEpisodeFinishedFraction;
    if (done) {
      // Without a next episode, the search also ends in the season plan.
      if (auto next = series.nextEpisodeAfter(*found)) {
        co_return planFor(next->copyWith(seriesId, name));
      }
    }
    break;
  }

  auto plan = SeriesDetailOpening::seasonPlan(series, seriesId, startSeason);
  if (!plan.episode) co_return std::nullopt;
  co_return plan;
}

}  // namespace tarvio::vod

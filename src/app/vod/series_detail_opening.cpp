/*
 * Holds the steps a series page takes around its own layout: quieting the players and dropping a
 * prepared start, and choosing the season and episode to begin with. seasonPlan() builds on
 * startSeason(), so both agree on the season.
 */
#include "vod/series_detail_opening.h"

#include <exception>

#include <QCoro/QCoroTask>

#include <QLoggingCategory>

#include "data/records/series_info_parser.h"
#include "playback/global_playback_gate.h"
#include "playback/vod_playback_prefetch_service.h"

namespace tarvio::vod {
namespace {

Q_LOGGING_CATEGORY(lcSeriesPage, "tarvio.vod.series")

// Left to itself, it runs to its end and frees itself; a failing stop is logged.
QCoro::Task<void> stopEveryPlayer(playback::GlobalPlaybackGate& gate) {
  // Nobody awaits this task, so an exception let out here would reach no one. The gate is held by
  // reference across the wait and must outlive the task.
  try {
    co_await gate.stopAll();
  } catch (const std::exception& error) {
    qCWarning(lcSeriesPage) << "stopping the players failed:" << error.what();
  }
}

}  // namespace

void SeriesDetailOpening::silencePlayers(playback::GlobalPlaybackGate& gate) {
  [[maybe_unused]] auto stopping = stopEveryPlayer(gate);
  playback::VodPlaybackPrefetchService::instance().cancel();
}

void SeriesDetailOpening::release() { playback::VodPlaybackPrefetchService::instance().cancel(); }

std::int64_t SeriesDetailOpening::startSeason(const data::SeriesInfoResponse& info,
                                              std::optional<std::int64_t> asked) {
  // An asked season that is missing or has an empty list is passed over: asking for 4 when 2 is
  // the first with episodes gives 2.
  if (asked) {
    const auto* list = info.episodes.find(*asked);
    if (list != nullptr && !list->empty()) return *asked;
  }
  return data::SeriesInfoParser::firstSeasonWithEpisodes(info).value_or(1);
}

TvSeriesEpisodeFocusPlan SeriesDetailOpening::seasonPlan(const data::SeriesInfoResponse& info,
                                                         std::int64_t seriesId,
                                                         std::optional<std::int64_t> asked) {
  TvSeriesEpisodeFocusPlan plan;
  plan.seasonNumber = startSeason(info, asked);
  const auto episodes = data::SeriesInfoParser::episodesForSeason(info, plan.seasonNumber);
  if (!episodes.empty()) {
    // The series' id and name are put on the copied episode.
    plan.episodeId = episodes.front().id;
    plan.episode = episodes.front().copyWith(seriesId, info.info.name);
  }
  return plan;
}

}  // namespace tarvio::vod

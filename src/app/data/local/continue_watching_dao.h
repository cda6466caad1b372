#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/continue_watching_entry.h"
#include "data/records/episode_continue_entry.h"
#include "data/records/series_episode.h"
#include "data/records/vod_stream.h"
#include "support/time/clock.h"

namespace tarvio::data {

// Where the user stopped in each started and unfinished movie and episode, per account (table
// continue_watching, no cap). A title watched to 95 % counts as finished and leaves the store.
// Every change marks the sync section "continue_watching" after it succeeded; database errors
// reach the caller. Lists are newest first.
class ContinueWatchingDao {
 public:
  // Progress at or above this fraction of the duration counts as watched.
  static constexpr double kWatchedFraction = 0.95;

  explicit ContinueWatchingDao(DatabaseHelper& helper,
                               const support::Clock& clock = support::Clock::system());

  // A duration of 0 or less stores, deletes and marks nothing. A finished movie's row goes;
  // otherwise the movie's row is replaced whole.
  QCoro::Task<void> saveProgress(std::int64_t accountId, std::int64_t durationSecs,
                                 std::int64_t positionSecs, VodStream movie);
  QCoro::Task<void> clearProgress(std::int64_t accountId, std::int64_t movieId);
  // As saveProgress; the episode carries its series id and name.
  QCoro::Task<void> saveEpisodeProgress(std::int64_t accountId, std::int64_t durationSecs,
                                        std::int64_t positionSecs, SeriesEpisode episode);
  QCoro::Task<void> clearEpisodeProgress(std::int64_t accountId, std::int64_t episodeId);

  QCoro::Task<std::vector<ContinueWatchingEntry>> getMovies(std::int64_t accountId);
  QCoro::Task<std::vector<EpisodeContinueEntry>> getEpisodes(std::int64_t accountId);
  QCoro::Task<std::optional<ContinueWatchingEntry>> getProgress(std::int64_t accountId,
                                                                std::int64_t movieId);
  QCoro::Task<std::optional<EpisodeContinueEntry>> getEpisodeProgress(std::int64_t accountId,
                                                                      std::int64_t episodeId);
  QCoro::Task<std::int64_t> countMovies(std::int64_t accountId);
  QCoro::Task<std::int64_t> countEpisodes(std::int64_t accountId);

  // The stored progress of a position: position / duration clamped to 0.0..1.0.
  static double progressOf(std::int64_t durationSecs, std::int64_t positionSecs);

 private:
  struct ProgressRow;

  QCoro::Task<void> save(std::int64_t accountId, std::int64_t durationSecs,
                         std::int64_t positionSecs, ProgressRow row);
  QCoro::Task<void> clear(std::int64_t accountId, const char* kind, std::int64_t contentId);
  QCoro::Task<std::int64_t> countKind(std::int64_t accountId, const char* kind);
  QCoro::Task<std::vector<EpisodeContinueEntry>> readRows(std::int64_t accountId, const char* kind,
                                                          std::optional<std::int64_t> contentId);

  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

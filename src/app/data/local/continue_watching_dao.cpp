/*
 * Stores the playback position of unfinished movies and episodes in one table, told apart by
 * content_type. The public methods pick the kind and hand over to a shared save, clear, readRows
 * or countKind. A save either replaces the title's row or, once enough has been watched, turns
 * into a clear. Both ways of changing the table notify the sync listener after their statement,
 * and reads go through one query whose rows have the episode shape, from which movies are cut
 * down.
 */
#include "data/local/continue_watching_dao.h"

#include <algorithm>

#include "data/local/synced_table_listener.h"

namespace tarvio::data {

namespace {

constexpr const char* kSyncSection = "continue_watching";
// These two texts must match the CHECK on content_type in the continue_watching table, or the
// insert fails.
constexpr const char* kMovie = "vod";
constexpr const char* kEpisode = "series_episode";

// Drops the series, season, episode and update time of the shared row shape. The row is taken by
// value so that its strings can be moved out.
ContinueWatchingEntry movieEntryOf(EpisodeContinueEntry row) {
  return ContinueWatchingEntry{
      .contentId = row.contentId,
      .title = std::move(row.title),
      .posterUrl = std::move(row.posterUrl),
      .containerExtension = std::move(row.containerExtension),
      .durationSecs = row.durationSecs,
      .positionSecs = row.positionSecs,
      .progressPct = row.progressPct,
  };
}

}  // namespace

// The columns of one title's row that come from the title itself.
struct ContinueWatchingDao::ProgressRow {
  // Points to one of the constants above, which live as long as the program, so it stays valid
  // while save is suspended.
  const char* kind;
  std::int64_t contentId;
  // This and the next two are empty for a movie and are stored as NULL.
  std::optional<std::int64_t> seriesId;
  std::optional<std::int64_t> seasonNumber;
  std::optional<std::int64_t> episodeNumber;
  std::string title;
  std::string posterUrl;
  std::string containerExtension;
};

ContinueWatchingDao::ContinueWatchingDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

// 1350 of 5400 seconds gives 0.25, 6000 of 5400 gives 1.0 and a negative position gives 0.0. The
// early return avoids a division by zero.
double ContinueWatchingDao::progressOf(std::int64_t durationSecs, std::int64_t positionSecs) {
  if (durationSecs <= 0) return 0.0;
  return std::clamp(static_cast<double>(positionSecs) / static_cast<double>(durationSecs), 0.0,
                    1.0);
}

QCoro::Task<void> ContinueWatchingDao::saveProgress(std::int64_t accountId,
                                                    std::int64_t durationSecs,
                                                    std::int64_t positionSecs, VodStream movie) {
  // No coroutine itself: the row owns copies of the strings and passes into save by value, so the
  // task needs nothing from movie after this returns.
  return save(accountId, durationSecs, positionSecs,
              ProgressRow{kMovie, movie.streamId, std::nullopt, std::nullopt, std::nullopt,
                          movie.name, movie.streamIcon, movie.containerExtension});
}

QCoro::Task<void> ContinueWatchingDao::saveEpisodeProgress(std::int64_t accountId,
                                                           std::int64_t durationSecs,
                                                           std::int64_t positionSecs,
                                                           SeriesEpisode episode) {
  // The series name goes into the title because the table has no column of its own for it.
  return save(accountId, durationSecs, positionSecs,
              ProgressRow{kEpisode, episode.id, episode.seriesId, episode.seasonNumber,
                          episode.episodeNumber, episode.seriesName + " " + episode.episodeLabel(),
                          episode.movieImage, episode.containerExtension});
}

// The kind is part of the key, so a movie and an episode with the same number do not clear each
// other.
QCoro::Task<void> ContinueWatchingDao::clearProgress(std::int64_t accountId, std::int64_t movieId) {
  return clear(accountId, kMovie, movieId);
}

QCoro::Task<void> ContinueWatchingDao::clearEpisodeProgress(std::int64_t accountId,
                                                            std::int64_t episodeId) {
  return clear(accountId, kEpisode, episodeId);
}

QCoro::Task<void> ContinueWatchingDao::save(std::int64_t accountId, std::int64_t durationSecs,
                                            std::int64_t positionSecs, ProgressRow row) {
  // Without this exit progressOf would return 0.0 and the row saved earlier would be overwritten
  // with no progress.
  if (durationSecs <= 0) co_return;  // a stream that reports no length
  const double progress = progressOf(durationSecs, positionSecs);
  // Of 6000 seconds, position 5700 gives exactly the limit and removes the row, while 5699 still
  // stores it. The clear sends the notification itself, hence the return.
  if (progress >= kWatchedFraction) {
    co_await clear(accountId, row.kind, row.contentId);
    co_return;
  }
  auto db = co_await m_helper.database();
  // OR REPLACE works through the unique key on account, type and content id: the old row is
  // deleted and a new one inserted. A column left out of the list would therefore fall back to its
  // default instead of keeping its value, and the row's id changes with each save.
  db->execute(
      "INSERT OR REPLACE INTO continue_watching (account_id, content_type, content_id, "
      "series_id, season_number, episode_number, title, poster_url, duration_secs, "
      "position_secs, progress_pct, container_extension, updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      accountId, row.kind, row.contentId, row.seriesId, row.seasonNumber, row.episodeNumber,
      row.title, row.posterUrl, durationSecs, positionSecs, progress, row.containerExtension,
      m_clock.nowMs());
  SyncedTableListener::notify(kSyncSection);
}

// Deleting a row that does not exist is no error, and the listener is notified in that case too.
QCoro::Task<void> ContinueWatchingDao::clear(std::int64_t accountId, const char* kind,
                                             std::int64_t contentId) {
  auto db = co_await m_helper.database();
  db->execute(
      "DELETE FROM continue_watching WHERE account_id = ? AND content_type = ? AND content_id = ?",
      accountId, kind, contentId);
  SyncedTableListener::notify(kSyncSection);
}

QCoro::Task<std::vector<EpisodeContinueEntry>> ContinueWatchingDao::readRows(
    std::int64_t accountId, const char* kind, std::optional<std::int64_t> contentId) {
  auto db = co_await m_helper.database();
  // The plain placeholders take numbers 1 and 2, and ?3 is used twice but bound once. An absent
  // contentId makes the first half of the OR true, so each row of the kind is returned.
  auto stmt = db->prepare(
      "SELECT content_id, series_id, season_number, episode_number, title, poster_url, "
      "container_extension, duration_secs, position_secs, progress_pct, updated_at "
      "FROM continue_watching WHERE account_id = ? AND content_type = ? "
      "AND (?3 IS NULL OR content_id = ?3) ORDER BY updated_at DESC, id DESC");
  stmt.bindAll(accountId, kind, contentId);
  std::vector<EpisodeContinueEntry> rows;
  while (stmt.step()) {
    // Indexes follow the column list of the SELECT, so both must change together. NULL columns get
    // defaults: a movie's series, season and episode numbers read as 0, and a missing container
    // extension reads as "mkv".
    rows.push_back(EpisodeContinueEntry{
        .contentId = stmt.columnOptionalInt(0).value_or(0),
        .seriesId = stmt.columnOptionalInt(1).value_or(0),
        .seasonNumber = stmt.columnOptionalInt(2).value_or(0),
        .episodeNumber = stmt.columnOptionalInt(3).value_or(0),
        .title = stmt.columnOptionalText(4).value_or(""),
        .posterUrl = stmt.columnOptionalText(5).value_or(""),
        .containerExtension = stmt.columnOptionalText(6).value_or("mkv"),
        .durationSecs = stmt.columnOptionalInt(7).value_or(0),
        .positionSecs = stmt.columnOptionalInt(8).value_or(0),
        .progressPct = stmt.columnOptionalDouble(9).value_or(0.0),
        .updatedAt = stmt.columnOptionalInt(10).value_or(0),
    });
  }
  co_return rows;
}

QCoro::Task<std::vector<ContinueWatchingEntry>> ContinueWatchingDao::getMovies(
    std::int64_t accountId) {
  auto rows = co_await readRows(accountId, kMovie, std::nullopt);
  std::vector<ContinueWatchingEntry> movies;
  movies.reserve(rows.size());
  for (auto& row : rows) movies.push_back(movieEntryOf(std::move(row)));
  co_return movies;
}

QCoro::Task<std::vector<EpisodeContinueEntry>> ContinueWatchingDao::getEpisodes(
    std::int64_t accountId) {
  return readRows(accountId, kEpisode, std::nullopt);
}

QCoro::Task<std::optional<ContinueWatchingEntry>> ContinueWatchingDao::getProgress(
    std::int64_t accountId, std::int64_t movieId) {
  // The table's unique key allows at most one row here, so the front is the only one.
  auto rows = co_await readRows(accountId, kMovie, movieId);
  if (rows.empty()) co_return std::nullopt;
  co_return movieEntryOf(std::move(rows.front()));
}

QCoro::Task<std::optional<EpisodeContinueEntry>> ContinueWatchingDao::getEpisodeProgress(
    std::int64_t accountId, std::int64_t episodeId) {
  auto rows = co_await readRows(accountId, kEpisode, episodeId);
  if (rows.empty()) co_return std::nullopt;
  co_return std::move(rows.front());
}

QCoro::Task<std::int64_t> ContinueWatchingDao::countMovies(std::int64_t accountId) {
  return countKind(accountId, kMovie);
}

QCoro::Task<std::int64_t> ContinueWatchingDao::countEpisodes(std::int64_t accountId) {
  return countKind(accountId, kEpisode);
}

QCoro::Task<std::int64_t> ContinueWatchingDao::countKind(std::int64_t accountId, const char* kind) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT COUNT(*) FROM continue_watching WHERE account_id = ? AND content_type = ?");
  stmt.bindAll(accountId, kind);
  // COUNT yields one row even when nothing matches, so an account without entries gets 0 from the
  // query itself.
  co_return stmt.step() ? stmt.columnOptionalInt(0).value_or(0) : 0;
}

}  // namespace tarvio::data

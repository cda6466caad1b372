/*
 * Records watched movies and series episodes in one table and reads the episodes back. Both public
 * record methods turn their argument into an Entry, and the shared record method replaces the
 * earlier row, stamps the time, trims that kind and notifies the sync listener after the commit.
 * Only the series path may need a second lookup, for a poster.
 */
#include "data/local/recent_content_dao.h"

#include <QString>

#include "data/local/history_rows.h"
#include "data/local/series_cache_dao.h"
#include "data/local/synced_table_listener.h"
#include "support/sqlite/transaction.h"
#include "support/text/text_functions.h"

namespace tarvio::data {

using support::sqlite::Database;
using support::sqlite::Transaction;
using support::sqlite::TransactionKind;

namespace {

// These two strings are stored in content_type and used to select rows, so changing one would cut
// off the rows already written with it.
constexpr const char* kMovie = "vod";
constexpr const char* kSeries = "series";

}  // namespace

// One row of recent_content before its time is stamped.
struct RecentContentDao::Entry {
  // Points to one of the two constants above, so nothing is owned here.
  const char* kind;
  // The stream id for a movie, the episode's own id for a series; the series id is kept separately
  // below.
  std::int64_t contentId;
  std::string title;
  std::string posterUrl;
  std::string containerExtension;
  // This and the next two are empty for movies and are then stored as NULL.
  std::optional<std::int64_t> seriesId;
  std::optional<std::int64_t> seasonNumber;
  std::optional<std::int64_t> episodeNumber;
};

RecentContentDao::RecentContentDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<void> RecentContentDao::recordMovie(std::int64_t accountId, VodStream movie) {
  auto db = co_await m_helper.database();
  record(*db, accountId,
         Entry{kMovie, movie.streamId, movie.name, movie.streamIcon, movie.containerExtension,
               std::nullopt, std::nullopt, std::nullopt});
}

QCoro::Task<void> RecentContentDao::recordSeries(std::int64_t accountId, SeriesEpisode episode) {
  std::string poster = support::text::trimmed(episode.movieImage);
  // The cover lookup runs only when the trimmed still is blank and the series id is positive; a
  // cover that is not found leaves the poster empty.
  if (poster.empty() && episode.seriesId > 0) {
    SeriesCacheDao seriesCache(m_helper);
    poster = (co_await seriesCache.getSeriesCover(accountId, episode.seriesId)).value_or("");
  }
  // No await between here and the write: the record cannot interleave with another.
  auto db = co_await m_helper.database();
  record(*db, accountId,
         Entry{kSeries, episode.id, episode.seriesName + " " + episode.episodeLabel(),
               std::move(poster), episode.containerExtension, episode.seriesId,
               episode.seasonNumber, episode.episodeNumber});
}

void RecentContentDao::record(Database& db, std::int64_t accountId, const Entry& entry) {
  Transaction tx(db, TransactionKind::immediate);
  // The kind is part of the match because movie and episode ids may coincide: recording episode 7
  // leaves movie 7 in place.
  db.execute(
      "DELETE FROM recent_content WHERE account_id = ? AND content_type = ? "
      "AND content_id = ?",
      accountId, entry.kind, entry.contentId);
  db.execute(
      "INSERT INTO recent_content (account_id, content_type, content_id, title, poster_url, "
      "container_extension, series_id, season_number, episode_number, watched_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      accountId, entry.kind, entry.contentId, entry.title, entry.posterUrl,
      entry.containerExtension, entry.seriesId, entry.seasonNumber, entry.episodeNumber,
      m_clock.nowMs());
  // Trims within the entry's kind, so a 21st movie pushes out the oldest movie and no episode.
  keepNewestRows(db, "recent_content", "watched_at", accountId, std::string_view(entry.kind),
                 kCapPerKind);
  tx.commit();
  SyncedTableListener::notify("recent_content");
}

QCoro::Task<std::vector<RecentSeriesEntry>> RecentContentDao::getRecentSeries(
    std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // Equal times fall back to the higher id. The column numbers used below follow the order of this
  // SELECT list, so the two must change together.
  auto stmt = db->prepare(
      "SELECT series_id, content_id, title, poster_url, season_number, episode_number, "
      "container_extension FROM recent_content WHERE account_id = ? AND content_type = ? "
      "ORDER BY watched_at DESC, id DESC LIMIT ?");
  stmt.bindAll(accountId, kSeries, kCapPerKind);
  std::vector<RecentSeriesEntry> entries;
  while (stmt.step()) {
    // NULL columns turn into 0 or empty text, but a NULL extension becomes "mkv"; an extension
    // stored as empty text stays empty.
    entries.push_back(RecentSeriesEntry{
        .seriesId = stmt.columnOptionalInt(0).value_or(0),
        .contentId = stmt.columnOptionalInt(1).value_or(0),
        .title = stmt.columnOptionalText(2).value_or(""),
        .posterUrl = stmt.columnOptionalText(3).value_or(""),
        .seasonNumber = stmt.columnOptionalInt(4).value_or(0),
        .episodeNumber = stmt.columnOptionalInt(5).value_or(0),
        .containerExtension = stmt.columnOptionalText(6).value_or("mkv"),
    });
  }
  co_return entries;
}

}  // namespace tarvio::data

/*
 * Holds a local copy of the intro marker catalogue and answers where an episode's intro lies. A
 * refresh swaps all markers and the version together. A lookup tries the episode's own row, then
 * the season-wide one, and both pass through the same helper, which checks and shortens the
 * window.
 */
#include "data/local/intro_catalog_dao.h"

#include "support/sqlite/transaction.h"

namespace tarvio::data {

using support::sqlite::Database;
using support::sqlite::Transaction;

namespace {

// Stored for a marker without an episode number. It is a number and not null because `episode_num
// = ?` never matches null in SQL.
constexpr std::int64_t kSeasonWide = -1;

// A row's window, or none when it is disabled or empty after the duration limit.
std::optional<IntroWindow> rowWindow(Database& db, std::int64_t tmdbId, std::int64_t season,
                                     std::int64_t episodeNum, std::int64_t durationSecs) {
  auto stmt = db.prepare(
      "SELECT enabled, intro_start_sec, intro_end_sec FROM cache_intro_markers "
      "WHERE tmdb_id = ? AND season = ? AND episode_num = ? LIMIT 1");
  stmt.bindAll(tmdbId, season, episodeNum);
  if (!stmt.step()) return std::nullopt;
  // A null flag counts as enabled.
  if (stmt.columnOptionalInt(0).value_or(1) != 1) return std::nullopt;
  const std::int64_t start = stmt.columnOptionalInt(1).value_or(0);
  std::int64_t end = stmt.columnOptionalInt(2).value_or(0);
  // Tested before the limits below, which would otherwise turn a reversed window such as 90 to 40
  // into 90 to 91.
  if (start >= end) return std::nullopt;
  if (durationSecs > 0) {
    if (end < start + 1) end = start + 1;
    // For a length of 100, a window of 20 to 99 becomes 20 to 97, while one starting at 98 is left
    // empty and gives none.
    if (end > durationSecs - 3) end = durationSecs - 3;
  }
  if (start >= end) return std::nullopt;
  return IntroWindow{.introStartSec = start, .introEndSec = end};
}

}  // namespace

IntroCatalogDao::IntroCatalogDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<std::int64_t> IntroCatalogDao::localVersion() {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare("SELECT catalog_version FROM intro_catalog_meta WHERE id = 1");
  if (!stmt.step()) co_return 0;
  co_return stmt.columnOptionalInt(0).value_or(0);
}

QCoro::Task<void> IntroCatalogDao::replaceAll(std::int64_t catalogVersion,
                                              std::vector<IntroCatalogMarker> markers) {
  const std::int64_t syncedAt = m_clock.nowMs();
  auto db = co_await m_helper.database();
  Transaction tx(*db);
  db->exec("DELETE FROM cache_intro_markers");
  auto insert = db->prepare(
      "INSERT INTO cache_intro_markers (tmdb_id, season, episode_num, intro_start_sec, "
      "intro_end_sec, enabled, catalog_version, synced_at) VALUES (?, ?, ?, ?, ?, 1, ?, ?)");
  for (const auto& m : markers) {
    // Disabled markers are not stored, so an episode whose own marker is disabled gets its
    // season's window.
    if (!m.enabled) continue;
    insert.reset();
    insert.bindAll(m.tmdbId, m.season, m.episodeNum.value_or(kSeasonWide), m.introStartSec,
                   m.introEndSec, catalogVersion, syncedAt);
    insert.run();
  }
  // Written even when no marker was enabled, so that localVersion still reports the new catalogue.
  db->execute(
      "INSERT OR REPLACE INTO intro_catalog_meta (id, catalog_version, synced_at) VALUES (1, ?, ?)",
      catalogVersion, syncedAt);
  tx.commit();
}

QCoro::Task<std::optional<IntroWindow>> IntroCatalogDao::lookup(IntroLookup e) {
  if (e.tmdbId <= 0 || e.season <= 0) co_return std::nullopt;
  auto db = co_await m_helper.database();
  if (e.episodeNum > 0) {
    // An own row that yields no usable window also leads on to the season's row.
    if (auto own = rowWindow(*db, e.tmdbId, e.season, e.episodeNum, e.durationSecs)) co_return own;
  }
  co_return rowWindow(*db, e.tmdbId, e.season, kSeasonWide, e.durationSecs);
}

}  // namespace tarvio::data

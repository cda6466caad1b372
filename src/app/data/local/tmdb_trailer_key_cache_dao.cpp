/*
 * Keeps trailer keys in one SQLite table, looked up by trimmed id and the movie-or-series flag.
 * Reading and writing trim the id and check the key's length alike, so a short key already in the
 * table also reads as none. The write stamps the row, and the read judges its age from that stamp.
 */
#include "data/local/tmdb_trailer_key_cache_dao.h"

#include <QString>

#include "support/text/text_functions.h"

namespace tarvio::data {

namespace {

// Counts UTF-16 units of the decoded text, not bytes: four two-byte letters fill 8 bytes but have
// size 4, so they are too short.
bool longEnough(const std::string& key) {
  return QString::fromStdString(key).size() >= TmdbTrailerKeyCacheDao::kMinKeyLength;
}

}  // namespace

TmdbTrailerKeyCacheDao::TmdbTrailerKeyCacheDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<std::optional<std::string>> TmdbTrailerKeyCacheDao::getYoutubeKey(bool isTv,
                                                                              std::string tmdbId) {
  const std::string id = support::text::trimmed(tmdbId);
  if (id.empty()) co_return std::nullopt;
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT youtube_key, fetched_at FROM cache_tmdb_trailer_keys WHERE tmdb_id = ? AND is_tv = ? "
      "LIMIT 1");
  stmt.bindAll(id, isTv);
  if (!stmt.step()) co_return std::nullopt;
  const auto fetchedAt = stmt.columnOptionalInt(1);
  // A NULL fetched_at never expires. A row aged exactly 1,209,600,000 ms is still given; one
  // millisecond more hides it.
  if (fetchedAt && m_clock.nowMs() - *fetchedAt > kLifetimeMs) co_return std::nullopt;
  auto key = stmt.columnOptionalText(0);
  if (!key || !longEnough(*key)) co_return std::nullopt;
  co_return key;
}

QCoro::Task<void> TmdbTrailerKeyCacheDao::putYoutubeKey(bool isTv, std::string tmdbId,
                                                        std::string key) {
  const std::string id = support::text::trimmed(tmdbId);
  if (id.empty() || !longEnough(key)) co_return;
  auto db = co_await m_helper.database();
  db->execute(
      "INSERT OR REPLACE INTO cache_tmdb_trailer_keys (tmdb_id, is_tv, youtube_key, fetched_at) "
      "VALUES (?, ?, ?, ?)",
      id, isTv, key, m_clock.nowMs());
}

}  // namespace tarvio::data

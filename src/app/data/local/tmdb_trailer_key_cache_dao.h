#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The YouTube trailer key of a TMDB movie or series as the operator panel gave it, kept 14 days
// in cache_tmdb_trailer_keys. Expired rows stay until a newer key replaces them. Database
// errors reach the caller.
class TmdbTrailerKeyCacheDao {
 public:
  static constexpr std::int64_t kLifetimeMs = 14LL * 24 * 60 * 60 * 1000;  // 1,209,600,000
  static constexpr int kMinKeyLength = 8;

  explicit TmdbTrailerKeyCacheDao(DatabaseHelper& helper,
                                  const support::Clock& clock = support::Clock::system());

  // The key stored for the trimmed id, when not older than the lifetime and long enough. A
  // blank id touches no database.
  QCoro::Task<std::optional<std::string>> getYoutubeKey(bool isTv, std::string tmdbId);
  // Stores the key for the trimmed id; a blank id or a key shorter than 8 characters stores
  // nothing.
  QCoro::Task<void> putYoutubeKey(bool isTv, std::string tmdbId, std::string key);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

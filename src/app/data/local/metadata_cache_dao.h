#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/local/metadata_cache_entry.h"
#include "data/options/metadata_content_type.h"
#include "data/options/metadata_language.h"
#include "support/time/clock.h"

namespace tarvio::data {

// Resolved plots and genres per account, content type, content id and metadata language. The
// entries have no lifetime (the metadata service decides what is still good) and are not
// deleted with their account; clearAccount removes them.
class MetadataCacheDao {
 public:
  explicit MetadataCacheDao(DatabaseHelper& helper,
                            const support::Clock& clock = support::Clock::system());

  // Inserts or replaces the entry of these four keys, stamped now.
  QCoro::Task<void> save(std::int64_t accountId, std::int64_t contentId,
                         MetadataContentType contentType, MetadataLanguage language,
                         MetadataCacheEntry entry);
  // The entry of exactly these four keys; none without one (another language's entry does not
  // count) or when it cannot be read. A missing source reads as "original".
  QCoro::Task<std::optional<MetadataCacheEntry>> get(std::int64_t accountId, std::int64_t contentId,
                                                     MetadataContentType contentType,
                                                     MetadataLanguage language);

  // Id → genre of every entry of the ids with a non-empty genre (untrimmed), in any language;
  // when several languages hold one, any of them. An empty list reads nothing.
  QCoro::Task<std::map<std::int64_t, std::string>> getVodGenresBatch(std::int64_t accountId,
                                                                     std::vector<std::int64_t> ids);
  QCoro::Task<std::map<std::int64_t, std::string>> getSeriesGenresBatch(
      std::int64_t accountId, std::vector<std::int64_t> ids);
  // The same, only from entries whose source is "tmdb" or "tvmaze".
  QCoro::Task<std::map<std::int64_t, std::string>> getTrustedVodGenresBatch(
      std::int64_t accountId, std::vector<std::int64_t> ids);
  QCoro::Task<std::map<std::int64_t, std::string>> getTrustedSeriesGenresBatch(
      std::int64_t accountId, std::vector<std::int64_t> ids);

  // Deletes every entry of the account.
  QCoro::Task<void> clearAccount(std::int64_t accountId);

 private:
  QCoro::Task<std::map<std::int64_t, std::string>> getGenresBatch(std::int64_t accountId,
                                                                  std::vector<std::int64_t> ids,
                                                                  MetadataContentType contentType,
                                                                  bool trustedOnly);

  DatabaseHelper& m_helper;  // borrowed: it owns the database
  const support::Clock& m_clock;
};

}  // namespace tarvio::data

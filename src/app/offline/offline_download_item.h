#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/options/offline_content_type.h"
#include "data/options/offline_download_status.h"
#include "support/sqlite/statement.h"

namespace tarvio::offline {

// One row of offline_download_items: a movie or episode download job of one account.
struct OfflineDownloadItem {
  std::int64_t id = 0;
  std::int64_t accountId = 0;
  data::OfflineContentType contentType = data::OfflineContentType::vod;
  std::int64_t contentId = 0;
  std::optional<std::int64_t> seriesId{};
  std::optional<std::int64_t> seasonNumber{};
  std::optional<std::int64_t> episodeNumber{};
  std::string title{};
  std::optional<std::string> posterUrl{};
  std::optional<std::string> containerExtension{};
  std::optional<std::string> sourceStreamUrl{};  // never read: the address is built per transfer
  data::OfflineDownloadStatus status = data::OfflineDownloadStatus::queued;
  double progressPct = 0.0;
  std::int64_t bytesDownloaded = 0;
  std::int64_t bytesTotal = 0;
  std::optional<std::string> errorMessage{};

  // id, account_id and content_id must be integers (SqliteTypeError otherwise); an unknown
  // content type reads as a movie, an unknown status as queued; NULL title, progress and byte
  // counts read as "", 0.0 and 0.
  static OfflineDownloadItem fromMap(const support::sqlite::Row& row);

  bool operator==(const OfflineDownloadItem&) const = default;
};

}  // namespace tarvio::offline

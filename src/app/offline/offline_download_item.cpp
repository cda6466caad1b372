/*
 * Turns a row of offline_download_items into an OfflineDownloadItem. fromMap first checks the
 * types of columns the struct does not carry, then fills the fields: the three keys go through
 * requiredInt, which throws when there is no integer, while the other columns fall back to an
 * empty optional or a default. An error leaves by exception, so no half-filled job reaches the
 * caller.
 */
#include "offline/offline_download_item.h"

#include "data/local/row_fields.h"
#include "support/sqlite/sqlite_error.h"

namespace tarvio::offline {

namespace {

std::int64_t requiredInt(const support::sqlite::Row& row, const char* column) {
  // A missing value must not become 0 here, because 0 would pass for a real key.
  if (const auto value = data::rowInt(row, column)) return *value;
  throw support::sqlite::SqliteTypeError(std::string("offline_download_items.") + column +
                                         " is not an integer");
}

}  // namespace

OfflineDownloadItem OfflineDownloadItem::fromMap(const support::sqlite::Row& row) {
  using data::rowInt;
  using data::rowText;
  // Read for their type only: a row whose time columns hold text is as broken as any other.
  (void)rowText(row, "quality_label");
  for (const char* column :
       {"expires_at", "requested_at", "started_at", "completed_at", "updated_at"}) {
    (void)rowInt(row, column);
  }
  OfflineDownloadItem item;
  item.id = requiredInt(row, "id");
  item.accountId = requiredInt(row, "account_id");
  // parseStored gives nothing for an unknown text, so the fallback is stated here; for the status
  // it is left to fromStored.
  item.contentType = data::rowTextAs(row, "content_type", [](auto text) {
    return data::parseStored<data::OfflineContentType>(text).value_or(
        data::OfflineContentType::vod);
  });
  item.contentId = requiredInt(row, "content_id");
  item.seriesId = rowInt(row, "series_id");
  item.seasonNumber = rowInt(row, "season_number");
  item.episodeNumber = rowInt(row, "episode_number");
  item.title = rowText(row, "title").value_or("");
  item.posterUrl = rowText(row, "poster_url");
  item.containerExtension = rowText(row, "container_extension");
  item.sourceStreamUrl = rowText(row, "source_stream_url");
  item.status = data::rowTextAs(
      row, "status", [](auto text) { return data::fromStored<data::OfflineDownloadStatus>(text); });
  item.progressPct = data::rowReal(row, "progress_pct").value_or(0.0);
  item.bytesDownloaded = rowInt(row, "bytes_downloaded").value_or(0);
  item.bytesTotal = rowInt(row, "bytes_total").value_or(0);
  item.errorMessage = rowText(row, "error_message");
  return item;
}

}  // namespace tarvio::offline

/*
 * Builds the SQL shared by the capped history lists, with table and column names spliced into the
 * text and values bound, and turns five neighbouring columns back into a channel.
 */
#include "data/local/history_rows.h"

namespace tarvio::data {

void keepNewestRows(support::sqlite::Database& db, std::string_view table,
                    std::string_view timeColumn, std::int64_t accountId,
                    std::optional<std::string_view> kind, int keep) {
  const std::string t(table);
  const std::string order = std::string(timeColumn) + " DESC, id DESC";
  // Left out without a kind, so the SQL then names no content_type column. ?3 still makes SQLite
  // count three parameters, which keeps all three bindings in range.
  const char* kindTest = " AND (?2 IS NULL OR content_type = ?2)";
  // The inner query picks the ids to keep, and the outer one deletes the account's others. With
  // keep 2 and rows of id 1, 2, 3 at times 10, 20, 20, ids 3 and 2 stay and 1 goes. The same
  // account and kind tests must stand in both.
  db.execute("DELETE FROM " + t + " WHERE account_id = ?1" + (kind ? kindTest : "") +
                 " AND id NOT IN (SELECT id FROM " + t + " WHERE account_id = ?1" +
                 (kind ? kindTest : "") + " ORDER BY " + order + " LIMIT ?3)",
             accountId, kind, keep);
}

void insertChannelRow(support::sqlite::Database& db, std::string_view table,
                      std::string_view timeColumn, bool replace, std::int64_t accountId,
                      const LiveStream& channel, std::int64_t nowMs) {
  db.execute(std::string(replace ? "INSERT OR REPLACE" : "INSERT") + " INTO " + std::string(table) +
                 " (account_id, stream_id, channel_name, stream_icon, epg_channel_id, "
                 "category_id, " +
                 std::string(timeColumn) + ") VALUES (?, ?, ?, ?, ?, ?, ?)",
             accountId, channel.streamId, channel.name, channel.streamIcon, channel.epgChannelId,
             channel.categoryId, nowMs);
}

LiveStream channelFromRow(const support::sqlite::Statement& stmt, int first,
                          std::optional<std::string> categoryName) {
  // With first = 2, the id comes from column 2 and the category id from column 6.
  return LiveStream{
      .name = stmt.columnOptionalText(first + 1).value_or(""),
      .streamType = "live",
      .streamId = stmt.columnOptionalInt(first).value_or(0),
      .streamIcon = stmt.columnOptionalText(first + 2).value_or(""),
      .epgChannelId = stmt.columnOptionalText(first + 3).value_or(""),
      .categoryId = stmt.columnOptionalText(first + 4).value_or(""),
      .categoryName = std::move(categoryName),
  };
}

}  // namespace tarvio::data

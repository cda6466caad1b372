#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/records/live_stream.h"
#include "support/sqlite/database.h"

namespace tarvio::data {

// Shared by the capped history lists (recent channels, recent content, zap history).

// Deletes the account's rows (of one content kind when `kind` is given) beyond the `keep`
// newest by `timeColumn`; equal times keep the later row. Table and column are our own fixed
// identifiers.
void keepNewestRows(support::sqlite::Database& db, std::string_view table,
                    std::string_view timeColumn, std::int64_t accountId,
                    std::optional<std::string_view> kind, int keep);

// Stores a channel row of recent_channels or channel_zap_history (the same columns, with the
// time in `timeColumn`); `replace` uses the conflict rule REPLACE on the table's unique key.
void insertChannelRow(support::sqlite::Database& db, std::string_view table,
                      std::string_view timeColumn, bool replace, std::int64_t accountId,
                      const LiveStream& channel, std::int64_t nowMs);

// A channel read from five columns from `first` on: stream_id, channel_name, stream_icon,
// epg_channel_id, category_id. Null texts read as "", a null id as 0.
LiveStream channelFromRow(const support::sqlite::Statement& stmt, int first,
                          std::optional<std::string> categoryName);

}  // namespace tarvio::data

#pragma once

#include <cstdint>
#include <string_view>

#include "data/records/vod_stream.h"
#include "support/sqlite/statement.h"

namespace tarvio::data {

// How a movie is one row of cache_vod_items. The row keeps the category it was saved under, not
// the movie's own; read back, a movie has stream type "movie", no category ids and no custom sid.
class VodRowCodec {
 public:
  using Item = VodStream;

  static constexpr std::string_view kItemsTable = "cache_vod_items";
  // The columns every read selects, in the order read() takes them.
  static constexpr std::string_view kColumns =
      "stream_id, num, name, stream_icon, rating, rating_5based, tmdb, trailer, added, is_adult, "
      "category_id, container_extension, direct_source, category_name";
  // Replaces the row of the same movie, as INSERT OR REPLACE would; written as an upsert so
  // that SQLite needs no statement journal per row.
  static constexpr std::string_view kInsertSql =
      "INSERT INTO cache_vod_items (account_id, category_id, stream_id, num, name, "
      "stream_icon, rating, rating_5based, tmdb, trailer, added, is_adult, container_extension, "
      "direct_source, category_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (account_id, stream_id) DO UPDATE SET category_id = excluded.category_id, "
      "num = excluded.num, name = excluded.name, stream_icon = excluded.stream_icon, "
      "rating = excluded.rating, rating_5based = excluded.rating_5based, tmdb = excluded.tmdb, "
      "trailer = excluded.trailer, added = excluded.added, is_adult = excluded.is_adult, "
      "container_extension = excluded.container_extension, direct_source = excluded.direct_source, "
      "category_name = excluded.category_name";

  static std::int64_t idOf(const Item& item) { return item.streamId; }
  // The texts are bound borrowed: `movie` and `categoryId` must outlive the statement's step.
  static void bind(support::sqlite::Statement& insert, std::int64_t accountId,
                   std::string_view categoryId, const VodStream& movie);
  // Missing values read as the record's defaults; a column of another kind throws
  // SqliteTypeError.
  static VodStream read(const support::sqlite::Statement& row);
};

}  // namespace tarvio::data

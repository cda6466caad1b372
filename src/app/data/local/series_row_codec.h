#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/series_list_item.h"
#include "support/sqlite/statement.h"

namespace tarvio::data {

// How a series is one row of cache_series_items. The row keeps the category it was saved under,
// the category ids joined by ",", the backdrops joined by "|", and as last_modified the series'
// time when it has one (1 or more), else its number, so the newest-first order falls back to the
// panel's numbering. Read back, the resume fields are absent.
class SeriesRowCodec {
 public:
  using Item = SeriesListItem;

  static constexpr std::string_view kItemsTable = "cache_series_items";
  // The columns every read selects, in the order read() takes them.
  static constexpr std::string_view kColumns =
      "series_id, num, name, cover, plot, genre, rating, rating_5based, category_id, "
      "category_ids, backdrop_path, youtube_trailer, tmdb, \"cast\", director, release_date, "
      "last_modified, is_adult, category_name";
  // Replaces the row of the same series, as INSERT OR REPLACE would; written as an upsert so
  // that SQLite needs no statement journal per row.
  static constexpr std::string_view kInsertSql =
      "INSERT INTO cache_series_items (account_id, category_id, series_id, num, name, cover, "
      "plot, genre, rating, rating_5based, category_ids, backdrop_path, youtube_trailer, tmdb, "
      "\"cast\", director, release_date, last_modified, is_adult, category_name) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (account_id, series_id) DO UPDATE SET category_id = excluded.category_id, "
      "num = excluded.num, name = excluded.name, cover = excluded.cover, plot = excluded.plot, "
      "genre = excluded.genre, rating = excluded.rating, rating_5based = excluded.rating_5based, "
      "category_ids = excluded.category_ids, backdrop_path = excluded.backdrop_path, "
      "youtube_trailer = excluded.youtube_trailer, tmdb = excluded.tmdb, "
      "\"cast\" = excluded.\"cast\", director = excluded.director, "
      "release_date = excluded.release_date, last_modified = excluded.last_modified, "
      "is_adult = excluded.is_adult, category_name = excluded.category_name";

  static std::int64_t idOf(const Item& item) { return item.seriesId; }
  static void bind(support::sqlite::Statement& insert, std::int64_t accountId,
                   std::string_view categoryId, const SeriesListItem& series);
  // Missing texts read as "", missing numbers as 0; a column of another kind throws
  // SqliteTypeError.
  static SeriesListItem read(const support::sqlite::Statement& row);

  // 12, 7 → "12,7".
  static std::string joinCategoryIds(const std::vector<std::int64_t>& ids);
  // Split at ","; parts that are not integers are dropped ("12,x,7" → 12, 7; "" → none).
  static std::vector<std::int64_t> splitCategoryIds(std::string_view text);
  static std::string joinBackdrops(const std::vector<std::string>& paths);
  // Split at "|"; empty parts are dropped, the others kept untrimmed.
  static std::vector<std::string> splitBackdrops(std::string_view text);
  // The last_modified column's value for `series`.
  static std::int64_t storedLastModified(const SeriesListItem& series);
};

}  // namespace tarvio::data

/*
 * Keeps the favourites of three record types in one table, told apart by content_type. Each
 * operation is written once as a template and asks FavoriteKind for the kind's name and for the
 * conversion between a record and the four stored fields. Adding turns a record into a row, and
 * listing builds reduced records back from rows. Adding and removing notify the sync listener only
 * after their statement, so one that throws announces nothing.
 */
#include "data/local/favorite_dao.h"

#include <string>

#include "data/local/synced_table_listener.h"
#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"

namespace tarvio::data {

namespace {

// One section for all three kinds: a change to a favourite movie marks the live channels and
// series as well.
constexpr const char* kSyncSection = "favorites";
// Shown in place of the item's own category name, which the insert does not store; the category id
// is kept.
constexpr const char* kCategoryName = "Favorite";

// The stored fields of a favourite, whatever its kind.
struct FavoriteRow {
  std::int64_t contentId = 0;
  std::string title{};
  std::string iconUrl{};
  std::string categoryId{};
};

// Declared without a body, so that a record type lacking a specialisation fails to compile.
template <class Record>
struct FavoriteKind;

template <>
struct FavoriteKind<LiveStream> {
  static constexpr const char* name = "live";
  // The values fill FavoriteRow by position. Title, icon and category are all strings, so a
  // swapped pair would still compile.
  static FavoriteRow row(const LiveStream& s) {
    return {s.streamId, s.name, s.streamIcon, s.categoryId};
  }
  static LiveStream record(FavoriteRow r) {
    // Designated initialisers must keep the member order of the record; members left out take its
    // defaults.
    return LiveStream{.name = std::move(r.title),
                      .streamType = "live",
                      .streamId = r.contentId,
                      .streamIcon = std::move(r.iconUrl),
                      .categoryId = std::move(r.categoryId),
                      .categoryName = kCategoryName};
  }
};

template <>
struct FavoriteKind<VodStream> {
  static constexpr const char* name = "vod";
  static FavoriteRow row(const VodStream& s) {
    return {s.streamId, s.name, s.streamIcon, s.categoryId};
  }
  // The table keeps no container, so every favourite movie reads as "mkv".
  static VodStream record(FavoriteRow r) {
    return VodStream{.name = std::move(r.title),
                     .streamType = "movie",
                     .streamId = r.contentId,
                     .streamIcon = std::move(r.iconUrl),
                     .categoryId = std::move(r.categoryId),
                     .containerExtension = "mkv",
                     .categoryName = kCategoryName};
  }
};

template <>
struct FavoriteKind<SeriesListItem> {
  static constexpr const char* name = "series";
  static FavoriteRow row(const SeriesListItem& s) {
    // A series has its id in seriesId and its picture in cover; both go into the same columns as a
    // stream's id and icon.
    return {s.seriesId, s.name, s.cover, s.categoryId};
  }
  static SeriesListItem record(FavoriteRow r) {
    return SeriesListItem{.name = std::move(r.title),
                          .seriesId = r.contentId,
                          .cover = std::move(r.iconUrl),
                          .categoryId = std::move(r.categoryId),
                          .categoryName = kCategoryName};
  }
};

}  // namespace

template <class Record>
FavoriteDao<Record>::FavoriteDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

template <class Record>
QCoro::Task<void> FavoriteDao<Record>::addFavorite(std::int64_t accountId, Record item) {
  const FavoriteRow row = FavoriteKind<Record>::row(item);
  auto db = co_await m_helper.database();
  // REPLACE deletes the old row and inserts a new one. Adding an item again therefore gives it a
  // new created_at, and a column not listed here, such as sort_order, falls back to its default.
  db->execute(
      "INSERT OR REPLACE INTO favorites "
      "(account_id, content_type, content_id, title, icon_url, category_id, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      accountId, FavoriteKind<Record>::name, row.contentId, row.title, row.iconUrl, row.categoryId,
      m_clock.nowMs());
  SyncedTableListener::notify(kSyncSection);
}

template <class Record>
QCoro::Task<void> FavoriteDao<Record>::removeFavorite(std::int64_t accountId,
                                                      std::int64_t contentId) {
  auto db = co_await m_helper.database();
  // The kind is part of the key: a movie 7 and a series 7 of one account are separate favourites,
  // and removing one leaves the other.
  db->execute("DELETE FROM favorites WHERE account_id = ? AND content_type = ? AND content_id = ?",
              accountId, FavoriteKind<Record>::name, contentId);
  SyncedTableListener::notify(kSyncSection);
}

template <class Record>
QCoro::Task<bool> FavoriteDao<Record>::isFavorite(std::int64_t accountId, std::int64_t contentId) {
  auto db = co_await m_helper.database();
  // Selects a constant, so a value comes back exactly when a matching row exists.
  const auto found = db->queryValue(
      "SELECT 1 FROM favorites WHERE account_id = ? AND content_type = ? AND content_id = ? "
      "LIMIT 1",
      accountId, FavoriteKind<Record>::name, contentId);
  co_return found.has_value();
}

template <class Record>
QCoro::Task<std::int64_t> FavoriteDao<Record>::count(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  auto stmt =
      db->prepare("SELECT COUNT(*) FROM favorites WHERE account_id = ? AND content_type = ?");
  stmt.bindAll(accountId, FavoriteKind<Record>::name);
  // COUNT(*) without grouping yields one row even for an empty table; the zeros are mere
  // fallbacks.
  co_return stmt.step() ? stmt.columnOptionalInt(0).value_or(0) : 0;
}

template <class Record>
QCoro::Task<std::vector<Record>> FavoriteDao<Record>::getFavorites(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // The id settles the order of favourites with equal sort order that were added in the same
  // millisecond.
  auto stmt = db->prepare(
      "SELECT content_id, title, icon_url, category_id FROM favorites "
      "WHERE account_id = ? AND content_type = ? ORDER BY sort_order ASC, created_at ASC, id ASC");
  stmt.bindAll(accountId, FavoriteKind<Record>::name);
  std::vector<Record> items;
  while (stmt.step()) {
    // Null columns read as 0 or an empty string, so such a row still yields a record instead of
    // ending the list.
    items.push_back(FavoriteKind<Record>::record(FavoriteRow{
        .contentId = stmt.columnOptionalInt(0).value_or(0),
        .title = stmt.columnOptionalText(1).value_or(""),
        .iconUrl = stmt.columnOptionalText(2).value_or(""),
        .categoryId = stmt.columnOptionalText(3).value_or(""),
    }));
  }
  co_return items;
}

// The member bodies are visible only in this source, so the linker finds them just for the types
// instantiated here. A further kind needs its own line besides its FavoriteKind.
template class FavoriteDao<LiveStream>;
template class FavoriteDao<VodStream>;
template class FavoriteDao<SeriesListItem>;

}  // namespace tarvio::data

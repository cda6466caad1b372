#include "data/local/live_cache_dao.h"

#include <algorithm>

#include "data/local/cache_lifetime.h"
#include "data/local/category_counts.h"
#include "data/local/live_stream_list_checks.h"
#include "data/local/skipped_cache_rows.h"
#include "support/json/writer.h"
#include "support/sqlite/sqlite_error.h"
#include "support/sqlite/transaction.h"

namespace tarvio::data {

namespace {

using support::json::Writer;
using support::sqlite::SqliteTypeError;

constexpr std::string_view kCategoriesTable = "cache_live_categories";
constexpr std::string_view kStreamsTable = "cache_live_streams";

// The cached form of a category: its id, name and parent, and its image only when it has one.
// Counts are not stored here.
void writeCategory(Writer& w, const LiveCategory& category) {
  w.beginObject()
      .field("category_id", category.categoryId)
      .field("category_name", category.categoryName)
      .field("parent_id", category.parentId);
  if (category.categoryImage && !category.categoryImage->empty()) {
    w.field("category_image", *category.categoryImage);
  }
  w.endObject();
}

std::string encodeStreams(const std::vector<LiveStream>& streams) {
  Writer w;
  w.beginArray();
  for (const auto& stream : streams) stream.toJson(w);
  w.endArray();
  return w.take();
}

std::int64_t catchupCount(const std::vector<LiveStream>& streams) {
  return std::count_if(streams.begin(), streams.end(),
                       [](const LiveStream& s) { return s.tvArchive; });
}

// A stored list: none when the text is not JSON (counted as skipped); a value that is not a
// list reads as an empty list.
template <class Record>
std::optional<std::vector<Record>> decodeList(
    std::string_view text, SkippedCacheRows& skipped,
    std::vector<Record> (*read)(const support::json::Value&)) {
  const auto document = skipped.parse(text);
  if (!document) return std::nullopt;
  const auto root = document->root();
  return root.isArray() ? read(root) : std::vector<Record>{};
}

std::optional<std::vector<LiveCategory>> decodeLiveCategoriesJson(std::string_view text,
                                                                  SkippedCacheRows& skipped) {
  return decodeList<LiveCategory>(text, skipped, &liveCategoryListFromJson);
}

std::optional<std::vector<LiveStream>> decodeLiveStreamsJson(std::string_view text,
                                                             SkippedCacheRows& skipped) {
  return decodeList<LiveStream>(text, skipped, &liveStreamListFromJson);
}

}  // namespace

LiveCacheDao::LiveCacheDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<void> LiveCacheDao::saveCategories(std::int64_t accountId,
                                               std::vector<LiveCategory> categories) {
  auto db = co_await m_helper.database();
  Writer w;
  w.beginArray();
  for (const auto& category : categories) writeCategory(w, category);
  w.endArray();
  db->execute(
      "INSERT OR REPLACE INTO cache_live_categories (account_id, categories_json, fetched_at) "
      "VALUES (?, ?, ?)",
      accountId, w.text(), m_clock.nowMs());
}

QCoro::Task<std::optional<std::vector<LiveCategory>>> LiveCacheDao::getCategories(
    std::int64_t accountId, bool allowStale) {
  auto db = co_await m_helper.database();
  auto select = db->prepare(
      "SELECT categories_json, fetched_at FROM cache_live_categories WHERE account_id = ? "
      "LIMIT 1");
  select.bind(1, accountId);
  if (!select.step()) co_return std::nullopt;
  SkippedCacheRows skipped(kCategoriesTable, accountId);
  try {
    // A missing fetch time counts as 0.
    const auto fetchedAt = select.columnOptionalInt(1).value_or(0);
    if (!allowStale && isCacheRowStale(fetchedAt, kCategoryCacheLifetimeMs, m_clock.nowMs())) {
      co_return std::nullopt;
    }
    co_return decodeLiveCategoriesJson(select.columnText(0), skipped);
  } catch (const SqliteTypeError& e) {
    skipped.add(e.what());
    co_return std::nullopt;
  }
}

QCoro::Task<void> LiveCacheDao::saveStreams(std::int64_t accountId, std::string categoryId,
                                            std::vector<LiveStream> streams) {
  auto db = co_await m_helper.database();
  db->execute(
      "INSERT OR REPLACE INTO cache_live_streams (account_id, category_id, streams_json, "
      "stream_count, catchup_count, fetched_at) VALUES (?, ?, ?, ?, ?, ?)",
      accountId, categoryId, encodeStreams(streams), static_cast<std::int64_t>(streams.size()),
      catchupCount(streams), m_clock.nowMs());
}

QCoro::Task<std::optional<std::vector<LiveStream>>> LiveCacheDao::getStreams(
    std::int64_t accountId, std::string categoryId) {
  auto db = co_await m_helper.database();
  auto select = db->prepare(
      "SELECT streams_json FROM cache_live_streams WHERE account_id = ? AND category_id = ? "
      "LIMIT 1");
  select.bindAll(accountId, categoryId);
  if (!select.step()) co_return std::nullopt;
  SkippedCacheRows skipped(kStreamsTable, accountId);
  try {
    co_return decodeLiveStreamsJson(select.columnText(0), skipped);
  } catch (const SqliteTypeError& e) {
    skipped.add(e.what());
    co_return std::nullopt;
  }
}

QCoro::Task<void> LiveCacheDao::saveStreamCounts(std::int64_t accountId,
                                                 CategoryItemLists<LiveStream> lists) {
  auto db = co_await m_helper.database();
  const std::int64_t now = m_clock.nowMs();
  support::sqlite::Transaction transaction(*db, support::sqlite::TransactionKind::immediate);
  auto exists = db->prepare(
      "SELECT 1 FROM cache_live_streams WHERE account_id = ? AND category_id = ? LIMIT 1");
  auto updateCounts = db->prepare(
      "UPDATE cache_live_streams SET stream_count = ?, catchup_count = ?, fetched_at = ? "
      "WHERE account_id = ? AND category_id = ?");
  auto insert = db->prepare(
      "INSERT OR REPLACE INTO cache_live_streams (account_id, category_id, streams_json, "
      "stream_count, catchup_count, fetched_at) VALUES (?, ?, ?, ?, ?, ?)");
  for (const auto& [categoryId, streams] : lists) {
    const auto count = static_cast<std::int64_t>(streams.size());
    const auto catchup = catchupCount(streams);
    exists.reset();
    exists.bindAll(accountId, categoryId);
    const bool hasRow = exists.step();
    exists.reset();
    if (hasRow) {
      updateCounts.reset();
      updateCounts.bindAll(count, catchup, now, accountId, categoryId);
      updateCounts.run();
    } else {
      insert.reset();
      insert.bindAll(accountId, categoryId, encodeStreams(streams), count, catchup, now);
      insert.run();
    }
  }
  transaction.commit();
}

QCoro::Task<std::map<std::string, std::int64_t>> LiveCacheDao::countColumn(std::int64_t accountId,
                                                                           std::string_view sql) {
  auto db = co_await m_helper.database();
  auto select = db->prepare(sql);
  select.bind(1, accountId);
  co_return readCategoryCounts(select, kStreamsTable, accountId);
}

QCoro::Task<std::map<std::string, std::int64_t>> LiveCacheDao::getAllStreamCounts(
    std::int64_t accountId) {
  return countColumn(accountId,
                     "SELECT category_id, stream_count FROM cache_live_streams "
                     "WHERE account_id = ?");
}

QCoro::Task<std::map<std::string, std::int64_t>> LiveCacheDao::getAllCatchupCounts(
    std::int64_t accountId) {
  return countColumn(accountId,
                     "SELECT category_id, catchup_count FROM cache_live_streams "
                     "WHERE account_id = ?");
}

QCoro::Task<void> LiveCacheDao::clearPoisonedStreamLists(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  support::sqlite::Transaction transaction(*db, support::sqlite::TransactionKind::immediate);
  std::vector<std::string> poisoned;
  {
    auto select = db->prepare(
        "SELECT category_id, streams_json FROM cache_live_streams WHERE account_id = ?");
    select.bind(1, accountId);
    SkippedCacheRows skipped(kStreamsTable, accountId);
    while (select.step()) {
      try {
        const auto streams = decodeLiveStreamsJson(select.columnText(1), skipped);
        if (streams && looksLikeBulkNumCache(*streams)) poisoned.push_back(select.columnText(0));
      } catch (const SqliteTypeError& e) {
        skipped.add(e.what());
      }
    }
  }
  auto clear = db->prepare(
      "UPDATE cache_live_streams SET streams_json = '[]' WHERE account_id = ? AND category_id = ?");
  for (const auto& categoryId : poisoned) {
    clear.reset();
    clear.bindAll(accountId, categoryId);
    clear.run();
  }
  transaction.commit();
}

QCoro::Task<void> LiveCacheDao::clearAccount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  support::sqlite::Transaction transaction(*db, support::sqlite::TransactionKind::immediate);
  db->execute("DELETE FROM cache_live_categories WHERE account_id = ?", accountId);
  db->execute("DELETE FROM cache_live_streams WHERE account_id = ?", accountId);
  transaction.commit();
}

}  // namespace tarvio::data

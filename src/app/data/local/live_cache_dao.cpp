#include "data/local/live_cache_dao.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/local/cache_lifetime.h"
#include "data/local/category_counts.h"
#include "data/local/live_stream_list_checks.h"
#include "data/local/skipped_cache_rows.h"
#include "support/coro/off_loop.h"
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

// Lists from this many channels on are written and read as JSON on a worker: the lists of a
// panel of hundreds of thousands of channels take seconds, which the UI loop must not wait for.
// The statements stay on the UI thread, which owns the connection.
constexpr std::size_t kOffLoopStreams = 2000;
constexpr std::size_t kOffLoopTextBytes = 512 * 1024;

QCoro::Task<std::string> encodedStreams(std::vector<LiveStream> streams) {
  if (streams.size() < kOffLoopStreams) co_return encodeStreams(streams);
  auto encoding =
      support::offLoop([streams = std::move(streams)] { return encodeStreams(streams); });
  co_return co_await std::move(encoding);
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
  const auto count = static_cast<std::int64_t>(streams.size());
  const auto catchup = catchupCount(streams);
  auto encoding = encodedStreams(std::move(streams));
  const std::string text = co_await std::move(encoding);
  auto db = co_await m_helper.database();
  db->execute(
      "INSERT OR REPLACE INTO cache_live_streams (account_id, category_id, streams_json, "
      "stream_count, catchup_count, fetched_at) VALUES (?, ?, ?, ?, ?, ?)",
      accountId, categoryId, text, count, catchup, m_clock.nowMs());
}

QCoro::Task<std::optional<std::vector<LiveStream>>> LiveCacheDao::getStreams(
    std::int64_t accountId, std::string categoryId) {
  auto db = co_await m_helper.database();
  auto select = db->prepare(
      "SELECT streams_json FROM cache_live_streams WHERE account_id = ? AND category_id = ? "
      "LIMIT 1");
  select.bindAll(accountId, categoryId);
  if (!select.step()) co_return std::nullopt;
  std::string text;
  {
    SkippedCacheRows skipped(kStreamsTable, accountId);
    try {
      text = select.columnText(0);
    } catch (const SqliteTypeError& e) {
      skipped.add(e.what());
      co_return std::nullopt;
    }
    if (text.size() < kOffLoopTextBytes) co_return decodeLiveStreamsJson(text, skipped);
  }
  auto decoding = support::offLoop([text = std::move(text), accountId] {
    SkippedCacheRows skipped(kStreamsTable, accountId);
    return decodeLiveStreamsJson(text, skipped);
  });
  co_return co_await std::move(decoding);
}

QCoro::Task<void> LiveCacheDao::saveStreamCounts(std::int64_t accountId,
                                                 CategoryItemLists<LiveStream> lists) {
  struct Row {
    std::int64_t count;
    std::int64_t catchup;
    std::optional<std::string> text;  // the list to store, when the category had no row
  };
  std::vector<Row> rows;
  rows.reserve(lists.size());
  for (const auto& [categoryId, streams] : lists) {
    rows.push_back({static_cast<std::int64_t>(streams.size()), catchupCount(streams), {}});
  }
  auto db = co_await m_helper.database();
  const auto hasRow = [&](support::sqlite::Statement& exists, const std::string& categoryId) {
    exists.reset();
    exists.bindAll(accountId, categoryId);
    const bool found = exists.step();
    exists.reset();
    return found;
  };
  // The lists of categories without a row are encoded first, on a worker when large; the
  // transaction checks again, so a row stored meanwhile keeps its own list.
  std::vector<std::size_t> unstored;
  {
    auto exists = db->prepare(
        "SELECT 1 FROM cache_live_streams WHERE account_id = ? AND category_id = ? LIMIT 1");
    for (std::size_t k = 0; k < lists.size(); ++k) {
      if (!hasRow(exists, lists[k].first)) unstored.push_back(k);
    }
  }
  for (const std::size_t k : unstored) {
    auto encoding = encodedStreams(std::move(lists[k].second));
    rows[k].text = co_await std::move(encoding);
  }
  db = co_await m_helper.database();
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
  for (std::size_t k = 0; k < lists.size(); ++k) {
    const std::string& categoryId = lists[k].first;
    const Row& row = rows[k];
    if (hasRow(exists, categoryId)) {
      updateCounts.reset();
      updateCounts.bindAll(row.count, row.catchup, now, accountId, categoryId);
      updateCounts.run();
    } else {
      // A row gone meanwhile: its list was not moved out, so it is encoded here.
      insert.reset();
      insert.bindAll(accountId, categoryId, row.text ? *row.text : encodeStreams(lists[k].second),
                     row.count, row.catchup, now);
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
  using Rows = std::vector<std::pair<std::string, std::string>>;  // category id, stored text
  Rows rows;
  std::size_t bytes = 0;
  {
    SkippedCacheRows skipped(kStreamsTable, accountId);
    auto select = db->prepare(
        "SELECT category_id, streams_json FROM cache_live_streams WHERE account_id = ?");
    select.bind(1, accountId);
    while (select.step()) {
      try {
        rows.emplace_back(select.columnText(0), select.columnText(1));
        bytes += rows.back().second.size();
      } catch (const SqliteTypeError& e) {
        skipped.add(e.what());
      }
    }
  }
  const auto poisonedOf = [accountId](const Rows& stored) {
    SkippedCacheRows skipped(kStreamsTable, accountId);
    std::vector<std::size_t> poisoned;
    for (std::size_t k = 0; k < stored.size(); ++k) {
      const auto streams = decodeLiveStreamsJson(stored[k].second, skipped);
      if (streams && looksLikeBulkNumCache(*streams)) poisoned.push_back(k);
    }
    return poisoned;
  };
  // Large lists are read on a worker; a list stored anew meanwhile is not the one judged, so
  // only a row that still holds the judged text is emptied.
  std::vector<std::size_t> poisoned;
  std::shared_ptr<const Rows> held;
  if (bytes < kOffLoopTextBytes) {
    poisoned = poisonedOf(rows);
  } else {
    held = std::make_shared<const Rows>(std::move(rows));
    auto judging = support::offLoop([held, poisonedOf] { return poisonedOf(*held); });
    poisoned = co_await std::move(judging);
    db = co_await m_helper.database();
  }
  const Rows& judged = held ? *held : rows;
  if (poisoned.empty()) co_return;
  support::sqlite::Transaction transaction(*db, support::sqlite::TransactionKind::immediate);
  auto clear = db->prepare(
      "UPDATE cache_live_streams SET streams_json = '[]' "
      "WHERE account_id = ? AND category_id = ? AND streams_json = ?");
  for (const std::size_t k : poisoned) {
    clear.reset();
    clear.bindAll(accountId, judged[k].first, judged[k].second);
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

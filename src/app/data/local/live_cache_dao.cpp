/*
 * Caches an account's live categories as one JSON text and its channels as one JSON text per
 * category. Channel and catch-up counts have their own columns, so they can be read without
 * decoding a list. Large channel lists are encoded, decoded and judged on a worker, while the
 * statements run in the coroutine itself. Other tasks may change a row during such a wait, so
 * saveStreamCounts looks for the row again and clearPoisonedStreamLists compares its text before
 * writing. A damaged value is reported through SkippedCacheRows.
 */
#include "data/local/live_cache_dao.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/local/cache_lifetime.h"
#include "data/local/category_counts.h"
#include "data/local/live_stream_list_checks.h"
#include "data/local/skipped_cache_rows.h"
#include "support/coro/next_turn.h"
#include "support/coro/off_loop.h"
#include "support/json/writer.h"
#include "support/sqlite/sqlite_error.h"
#include "support/sqlite/transaction.h"

namespace tarvio::data {

namespace {

using support::json::Writer;
using support::sqlite::SqliteTypeError;

// These names only label the reports on skipped rows and the counts; the SQL spells the tables out
// itself, so a rename has to touch both.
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

// Rows stored earlier are read back through liveStreamListFromJson, so what toJson writes has to
// stay readable there.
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
// Reading goes by text size, because the number of channels is not known until the text is
// decoded.
constexpr std::size_t kOffLoopTextBytes = 512 * 1024;

QCoro::Task<std::string> encodedStreams(std::vector<LiveStream> streams) {
  if (streams.size() < kOffLoopStreams) co_return encodeStreams(streams);
  // The closure owns the list, so the worker depends on nothing in this coroutine's frame. A list
  // of 1999 channels is still encoded above, one of 2000 here.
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

// Asks only whether the row exists, without loading its possibly very large JSON text.
bool hasStreamsRow(support::sqlite::Database& db, std::int64_t accountId,
                   const std::string& categoryId) {
  return db
      .queryValue(
          "SELECT 1 FROM cache_live_streams WHERE account_id = ? AND category_id = ? "
          "LIMIT 1",
          accountId, categoryId)
      .has_value();
}

}  // namespace

LiveCacheDao::LiveCacheDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

// An empty list is stored as an empty array, so a later read gives an empty list and not none.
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
    // With allowStale the age does not matter, but the row must still exist and be readable.
    if (!allowStale && isCacheRowStale(fetchedAt, kCategoryCacheLifetimeMs, m_clock.nowMs())) {
      co_return std::nullopt;
    }
    co_return decodeLiveCategoriesJson(select.columnText(0), skipped);
  } catch (const SqliteTypeError& e) {
    // Only a value of the wrong type becomes a cache miss; other database errors pass on to the
    // caller.
    skipped.add(e.what());
    co_return std::nullopt;
  }
}

QCoro::Task<void> LiveCacheDao::saveStreams(std::int64_t accountId, std::string categoryId,
                                            std::vector<LiveStream> streams) {
  // Both counts are taken here because the list is moved away into the encoding below.
  const auto count = static_cast<std::int64_t>(streams.size());
  const auto catchup = catchupCount(streams);
  auto encoding = encodedStreams(std::move(streams));
  const std::string text = co_await std::move(encoding);
  auto db = co_await m_helper.database();
  // Replaces whatever was stored during the encoding: of two overlapping saves, the one reaching
  // this statement last wins.
  db->execute(
      "INSERT OR REPLACE INTO cache_live_streams (account_id, category_id, streams_json, "
      "stream_count, catchup_count, fetched_at) VALUES (?, ?, ?, ?, ?, ?)",
      accountId, categoryId, text, count, catchup, m_clock.nowMs());
}

QCoro::Task<std::optional<std::vector<LiveStream>>> LiveCacheDao::getStreams(
    std::int64_t accountId, std::string categoryId) {
  auto db = co_await m_helper.database();
  // The fetch time is not read: unlike categories, a channel list is returned at any age.
  auto select = db->prepare(
      "SELECT streams_json FROM cache_live_streams WHERE account_id = ? AND category_id = ? "
      "LIMIT 1");
  select.bindAll(accountId, categoryId);
  if (!select.step()) co_return std::nullopt;
  std::string text;
  {
    // Lives only within this block, so it is finished before the wait below; the worker makes its
    // own instead of sharing this one across threads.
    SkippedCacheRows skipped(kStreamsTable, accountId);
    try {
      text = select.columnText(0);
    } catch (const SqliteTypeError& e) {
      skipped.add(e.what());
      co_return std::nullopt;
    }
    if (text.size() < kOffLoopTextBytes) co_return decodeLiveStreamsJson(text, skipped);
  }
  // Text and account id are held by the closure itself, so the worker needs nothing from this
  // frame.
  auto decoding = support::offLoop([text = std::move(text), accountId] {
    SkippedCacheRows skipped(kStreamsTable, accountId);
    return decodeLiveStreamsJson(text, skipped);
  });
  co_return co_await std::move(decoding);
}

QCoro::Task<void> LiveCacheDao::saveStreamCounts(std::int64_t accountId,
                                                 CategoryItemLists<LiveStream> lists) {
  // One time for all categories, even when the loop pauses between them.
  const std::int64_t now = m_clock.nowMs();
  std::size_t sinceTurn = 0;
  for (auto& [categoryId, streams] : lists) {
    // A row of a large list is rewritten whole even for its counts: statement by statement, with
    // a turn of the loop after about a large list's worth of channels.
    if (sinceTurn >= kOffLoopStreams) {
      // The sum is tested before a list is added: with lists of 900 channels, three are handled
      // (2700 in all) and the pause comes before the fourth.
      co_await support::nextTurn();
      sinceTurn = 0;
    }
    sinceTurn += streams.size();
    // Must precede the encoding, which empties `streams`.
    const auto count = static_cast<std::int64_t>(streams.size());
    const auto catchup = catchupCount(streams);
    auto db = co_await m_helper.database();
    // When the row is already there, the costly encoding is skipped and only the update below
    // runs.
    if (!hasStreamsRow(*db, accountId, categoryId)) {
      // Encoded first, on a worker when large; a row stored meanwhile keeps its own list.
      auto encoding = encodedStreams(std::move(streams));
      const std::string text = co_await std::move(encoding);
      db = co_await m_helper.database();
      if (!hasStreamsRow(*db, accountId, categoryId)) {
        db->execute(
            "INSERT OR REPLACE INTO cache_live_streams (account_id, category_id, streams_json, "
            "stream_count, catchup_count, fetched_at) VALUES (?, ?, ?, ?, ?, ?)",
            accountId, categoryId, text, count, catchup, now);
        // The insert has stored the counts already, so the update would only rewrite the row.
        continue;
      }
    }
    // Reached when the row existed from the start or appeared during the encoding. Its
    // streams_json stays as stored, so the counts can differ from the length of that list.
    db->execute(
        "UPDATE cache_live_streams SET stream_count = ?, catchup_count = ?, fetched_at = ? "
        "WHERE account_id = ? AND category_id = ?",
        count, catchup, now, accountId, categoryId);
  }
}

// `sql` takes the account id as its only parameter and selects the category id, then the count. It
// is a view held across a wait, so its text must outlive the task, as the string literals passed
// below do.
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
  // The ids are collected first, so that no select on the table stays open while the loop below
  // waits and updates it.
  std::vector<std::string> categoryIds;
  {
    auto db = co_await m_helper.database();
    SkippedCacheRows skipped(kStreamsTable, accountId);
    auto select = db->prepare("SELECT category_id FROM cache_live_streams WHERE account_id = ?");
    select.bind(1, accountId);
    while (select.step()) {
      try {
        categoryIds.push_back(select.columnText(0));
      } catch (const SqliteTypeError& e) {
        // A row whose category id is not text is left out and so is never judged.
        skipped.add(e.what());
      }
    }
  }
  // Captures just the account id by value, so it can be copied to the worker. Text that cannot be
  // decoded is not judged poisoned, and its row stays as it is.
  const auto poisoned = [accountId](const std::string& text) {
    SkippedCacheRows skipped(kStreamsTable, accountId);
    const auto streams = decodeLiveStreamsJson(text, skipped);
    return streams && looksLikeBulkNumCache(*streams);
  };
  // One list read at a time, a turn of the loop after about a large list's worth of text; large
  // lists are judged on a worker. A list stored anew meanwhile is not the one judged, so only a
  // row that still holds the judged text is emptied.
  std::size_t sinceTurn = 0;
  for (const auto& categoryId : categoryIds) {
    if (sinceTurn >= kOffLoopTextBytes) {
      co_await support::nextTurn();
      sinceTurn = 0;
    }
    auto db = co_await m_helper.database();
    // Shared, so that the worker can read the text while this coroutine keeps it for the
    // comparison in the update, without copying a large string. Nothing changes it once the worker
    // has it.
    auto text = std::make_shared<std::string>();
    {
      SkippedCacheRows skipped(kStreamsTable, accountId);
      auto select = db->prepare(
          "SELECT streams_json FROM cache_live_streams WHERE account_id = ? AND category_id = ? "
          "LIMIT 1");
      select.bindAll(accountId, categoryId);
      // The row may have been deleted since the ids were collected.
      if (!select.step()) continue;
      try {
        *text = select.columnText(0);
      } catch (const SqliteTypeError& e) {
        skipped.add(e.what());
        continue;
      }
    }
    sinceTurn += text->size();
    bool clear = false;
    if (text->size() < kOffLoopTextBytes) {
      clear = poisoned(*text);
    } else {
      auto judging = support::offLoop([judged = std::shared_ptr<const std::string>(text),
                                       poisoned] { return poisoned(*judged); });
      clear = co_await std::move(judging);
      db = co_await m_helper.database();
      // Waiting for the worker already gave the loop its turn, so the sum starts again.
      sinceTurn = 0;
    }
    if (!clear) continue;
    // Only the list is emptied. The row, its counts and its fetch time stay, so getStreams then
    // returns an empty list, not none.
    db->execute(
        "UPDATE cache_live_streams SET streams_json = '[]' "
        "WHERE account_id = ? AND category_id = ? AND streams_json = ?",
        accountId, categoryId, *text);
  }
}

QCoro::Task<void> LiveCacheDao::clearAccount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // Both deletes take effect together: if the second one fails, the categories stay as well.
  support::sqlite::Transaction transaction(*db, support::sqlite::TransactionKind::immediate);
  db->execute("DELETE FROM cache_live_categories WHERE account_id = ?", accountId);
  db->execute("DELETE FROM cache_live_streams WHERE account_id = ?", accountId);
  transaction.commit();
}

}  // namespace tarvio::data

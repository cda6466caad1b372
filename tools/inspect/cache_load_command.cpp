// inspect cache-load DIR FILE [ACCOUNT_ID]: reads a saved get_vod_streams or get_series answer
// (told apart by the first item's "series_id") and stores it as the whole movie or series cache
// of an account in DIR/tarvio.db (made when missing), grouped by each item's category, then
// prints what the cache holds as one JSON object.
#include <cstdio>
#include <map>
#include <string>

#include <QElapsedTimer>
#include <QFile>

#include "command.h"
#include "data/local/database_helper.h"
#include "data/local/series_cache_dao.h"
#include "data/local/vod_cache_dao.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"
#include "input_file.h"
#include "support/coro/blocking_wait.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"

namespace tarvio::inspect {

namespace {

using support::blockingWait;
using support::sqlite::Database;

// The given account, else the active one, else the first; with no account at all, a local
// placeholder account is added so the cache rows have an owner. None when ACCOUNT_ID is unknown.
std::optional<std::int64_t> chooseAccount(Database& db, const std::optional<std::int64_t>& given) {
  if (given) {
    if (!db.queryValue("SELECT id FROM accounts WHERE id = ?", *given)) return std::nullopt;
    return given;
  }
  if (const auto id =
          db.queryValue("SELECT id FROM accounts ORDER BY is_active DESC, id ASC LIMIT 1")) {
    return std::get<std::int64_t>(*id);
  }
  db.execute(
      "INSERT INTO accounts (server_url, username, password, display_name) "
      "VALUES ('http://127.0.0.1', 'inspect', '', 'inspect cache-load')");
  return db.lastInsertRowId();
}

// Categories in the order the answer first names them.
template <class Item>
data::CategoryItemLists<Item> byCategory(std::vector<Item> items) {
  data::CategoryItemLists<Item> lists;
  std::map<std::string, std::size_t> slot;
  for (auto& item : items) {
    const auto [it, added] = slot.emplace(item.categoryId, lists.size());
    if (added) lists.emplace_back(item.categoryId, std::vector<Item>{});
    lists[it->second].second.push_back(std::move(item));
  }
  return lists;
}

bool isSeriesAnswer(const support::json::Value& list) {
  if (!list.isArray()) return false;
  for (const auto item : list.elements()) {
    if (item.isObject()) return !item["series_id"].isMissing();
  }
  return false;
}

// Stores the lists with `save` and prints the counts under the kind's names.
template <class Dao, class Item, class Save, class Indexed, class Listed>
void storeAndReport(const data::DatabaseHelper& helper, std::int64_t account, Dao& dao,
                    std::vector<Item> items, const char* kind, Save save, Indexed indexed,
                    Listed listed) {
  const std::size_t read = items.size();
  auto lists = byCategory(std::move(items));
  QElapsedTimer timer;
  timer.start();
  blockingWait(save(dao, account, lists));
  const auto saveMs = timer.elapsed();
  const std::string k(kind);
  support::json::Writer w;
  w.beginObject()
      .field("path", helper.path().toStdString())
      .field("account_id", account)
      .field(k + "_read", read)
      .field("categories", lists.size())
      .field("indexed_" + k, blockingWait(indexed(dao, account)))
      .field("listed_" + k, blockingWait(listed(dao, account)))
      .field("save_ms", static_cast<std::int64_t>(saveMs))
      .endObject();
  std::printf("%s\n", w.text().c_str());
}

}  // namespace

int cacheLoadCommand(const QStringList& args) {
  std::optional<std::int64_t> givenAccount;
  if (args.size() == 3) {
    bool ok = false;
    givenAccount = args[2].toLongLong(&ok);
    if (!ok) givenAccount.reset();
  }
  if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !givenAccount)) {
    std::fprintf(stderr, "usage: inspect cache-load DIR FILE [ACCOUNT_ID]\n");
    return kExitBadInput;
  }
  QFile file;
  if (!openInputFile(args[1], file)) return kExitBadInput;
  std::vector<data::VodStream> movies;
  std::vector<data::SeriesListItem> series;
  bool isSeries = false;
  try {
    const auto doc = support::json::Document::parse(file.readAll().toStdString());
    isSeries = isSeriesAnswer(doc.root());
    if (isSeries) {
      series = data::seriesListFromJson(doc.root());
    } else {
      movies = data::vodStreamListFromJson(doc.root());
    }
  } catch (const support::json::JsonError& e) {
    std::fprintf(stderr, "inspect: %s: %s\n", qPrintable(args[1]), e.what());
    return kExitBadInput;
  }

  data::DatabaseHelper helper(args[0]);
  try {
    auto db = blockingWait(helper.database());
    const auto account = chooseAccount(*db, givenAccount);
    if (!account) {
      std::fprintf(stderr, "inspect: no account %s in %s\n", qPrintable(args[2]),
                   qPrintable(helper.path()));
      return kExitBadInput;
    }
    if (isSeries) {
      data::SeriesCacheDao dao(helper);
      storeAndReport(
          helper, *account, dao, std::move(series), "series",
          [](auto& d, std::int64_t a, const auto& lists) { return d.saveSeriesCounts(a, lists); },
          [](auto& d, std::int64_t a) { return d.getIndexedSeriesCount(a); },
          [](auto& d, std::int64_t a) { return d.getSeriesCount(a); });
    } else {
      data::VodCacheDao dao(helper);
      storeAndReport(
          helper, *account, dao, std::move(movies), "movies",
          [](auto& d, std::int64_t a, const auto& lists) { return d.saveStreamCounts(a, lists); },
          [](auto& d, std::int64_t a) { return d.getIndexedStreamCount(a); },
          [](auto& d, std::int64_t a) { return d.getStreamCount(a); });
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: cache-load into %s failed: %s\n", qPrintable(helper.path()),
                 e.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tarvio::inspect

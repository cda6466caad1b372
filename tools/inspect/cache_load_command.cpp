// inspect cache-load DIR FILE [ACCOUNT_ID]: reads a saved get_vod_streams answer and stores it
// as the whole movie cache of an account in DIR/tarvio.db (made when missing), grouped by each
// movie's category, then prints what the cache holds as one JSON object.
#include <cstdio>
#include <map>
#include <string>

#include <QElapsedTimer>
#include <QFile>

#include "command.h"
#include "data/local/database_helper.h"
#include "data/local/vod_cache_dao.h"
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
  try {
    const auto doc = support::json::Document::parse(file.readAll().toStdString());
    movies = data::vodStreamListFromJson(doc.root());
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
    // Categories in the order the answer first names them.
    data::CategoryItemLists<data::VodStream> lists;
    std::map<std::string, std::size_t> slot;
    for (auto& movie : movies) {
      const auto [it, added] = slot.emplace(movie.categoryId, lists.size());
      if (added) lists.emplace_back(movie.categoryId, std::vector<data::VodStream>{});
      lists[it->second].second.push_back(std::move(movie));
    }
    data::VodCacheDao dao(helper);
    QElapsedTimer timer;
    timer.start();
    blockingWait(dao.saveStreamCounts(*account, lists));
    const auto saveMs = timer.elapsed();

    support::json::Writer w;
    w.beginObject()
        .field("path", helper.path().toStdString())
        .field("account_id", *account)
        .field("movies_read", movies.size())
        .field("categories", lists.size())
        .field("indexed_movies", blockingWait(dao.getIndexedStreamCount(*account)))
        .field("listed_movies", blockingWait(dao.getStreamCount(*account)))
        .field("save_ms", static_cast<std::int64_t>(saveMs))
        .endObject();
    std::printf("%s\n", w.text().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: cache-load into %s failed: %s\n", qPrintable(helper.path()),
                 e.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tarvio::inspect

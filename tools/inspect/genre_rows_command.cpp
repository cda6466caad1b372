// inspect genre-rows DIR [ACCOUNT_ID]: the home genre rows that the catalogue cache in
// DIR/tarvio.db gives an account (the given one, else the active, else the first), as one JSON
// object: each row's label, item count and first titles, the recommendations row first.
#include <cstdio>
#include <optional>
#include <string>

#include "catalogue/home_genre_browse_repository.h"
#include "command.h"
#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"
#include "support/json/writer.h"

namespace tarvio::inspect {

namespace {

constexpr int kScanLimit = 3000;
constexpr std::size_t kFirstTitles = 5;

void writeRow(support::json::Writer& w, const data::HomeGenreBrowseRow& row) {
  w.beginObject().field("label", row.label).field("count", row.items.size());
  w.key("first").beginArray();
  for (std::size_t i = 0; i < row.items.size() && i < kFirstTitles; ++i) {
    const auto& item = row.items[i];
    w.value(item.movie ? "movie: " + item.movie->name : "series: " + item.series->name);
  }
  w.endArray().endObject();
}

}  // namespace

int genreRowsCommand(const QStringList& args) {
  // A plain id with a flag: GCC 12 at -O3 takes an optional's value for uninitialised here.
  std::int64_t givenAccountId = 0;
  bool accountGiven = false;
  if (args.size() == 2) givenAccountId = args[1].toLongLong(&accountGiven);
  if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && !accountGiven)) {
    std::fprintf(stderr, "usage: inspect genre-rows DIR [ACCOUNT_ID]\n");
    return kExitBadInput;
  }
  data::DatabaseHelper helper(args[0]);
  try {
    auto db = support::blockingWait(helper.database());
    std::optional<support::sqlite::Value> account =
        accountGiven
            ? db->queryValue("SELECT id FROM accounts WHERE id = ?", givenAccountId)
            : db->queryValue("SELECT id FROM accounts ORDER BY is_active DESC, id ASC LIMIT 1");
    if (!account) {
      std::fprintf(stderr, "inspect: no account in %s\n", qPrintable(helper.path()));
      return kExitBadInput;
    }
    const std::int64_t accountId = std::get<std::int64_t>(*account);
    catalogue::HomeGenreBrowseRepository repository(accountId, kScanLimit, helper);
    const auto data = support::blockingWait(repository.loadFromCache());

    support::json::Writer w;
    w.beginObject().field("path", helper.path().toStdString()).field("account_id", accountId);
    w.key("recommendations");
    if (data.recommendations) {
      writeRow(w, *data.recommendations);
    } else {
      w.null();
    }
    w.key("rows").beginArray();
    for (const auto& row : data.rows) writeRow(w, row);
    w.endArray().endObject();
    std::printf("%s\n", w.text().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: genre-rows from %s failed: %s\n", qPrintable(helper.path()),
                 e.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tarvio::inspect

// inspect catalogue URL USER PASS DIR: loads the live, movie and series catalogues of a panel
// the way the screens first ask for them (categories, then the first list of each kind), once
// on the cache in DIR/tarvio.db as it is (cold when new) and once more with new repositories on
// the cache the first load left (warm), and prints the counts and times of each.
#include <cstdio>
#include <exception>
#include <string>

#include <QElapsedTimer>

#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "command.h"
#include "data/local/database_helper.h"
#include "panel/xtream_credentials.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::inspect {

namespace {

using support::blockingWait;

struct Load {
  std::size_t categories = 0;
  std::size_t items = 0;
  std::int64_t total = 0;
  qint64 ms = 0;
};

void print(const char* pass, const char* kind, const Load& load) {
  std::printf("%s %-6s categories=%zu first_list=%zu total=%lld ms=%lld\n", pass, kind,
              load.categories, load.items, static_cast<long long>(load.total),
              static_cast<long long>(load.ms));
}

}  // namespace

int catalogueCommand(const QStringList& args) {
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: inspect catalogue URL USER PASS DIR\n");
    return kExitBadInput;
  }
  const panel::XtreamCredentials credentials{args[0].toStdString(), args[1].toStdString(),
                                             args[2].toStdString()};
  data::DatabaseHelper database(args[3]);
  try {
    auto db = blockingWait(database.database());
    db->execute(
        "INSERT INTO accounts (server_url, username, password, display_name) "
        "VALUES (?, ?, '', 'inspect catalogue')",
        credentials.serverUrl, credentials.username);
    const auto account = db->lastInsertRowId();
    const data::PlaybackUrls urls(credentials.serverUrl, credentials.username,
                                  credentials.password);
    for (const char* pass : {"cold", "warm"}) {
      QElapsedTimer timer;
      Load live;
      timer.start();
      {
        catalogue::LiveRepository repo(account, credentials, urls, false, database);
        const auto categories = blockingWait(repo.getCategories());
        live.categories = categories.size();
        for (const auto& category : categories) {
          if (category.isVirtual) continue;
          live.items =
              blockingWait(repo.getStreamsForCategory(category.categoryId, category.categoryName))
                  .size();
          live.total = category.channelCount;
          break;
        }
      }
      live.ms = timer.restart();
      print(pass, "live", live);

      Load vod;
      {
        catalogue::VodRepository repo(account, credentials, urls, false, database);
        vod.categories = blockingWait(repo.getCategories()).size();
        const auto page =
            blockingWait(repo.getMoviesPage(catalogue::VodRepository::kAllId, std::nullopt));
        vod.items = page.movies.size();
        vod.total = page.totalCount;
      }
      vod.ms = timer.restart();
      print(pass, "movies", vod);

      Load series;
      {
        catalogue::SeriesRepository repo(account, credentials, false, database);
        series.categories = blockingWait(repo.getCategories()).size();
        series.items = blockingWait(repo.getSeriesForCategory(catalogue::SeriesRepository::kAllId,
                                                              std::nullopt, false, 200))
                           .size();
        series.total =
            blockingWait(repo.countSeriesForCategory(catalogue::SeriesRepository::kAllId));
      }
      series.ms = timer.restart();
      print(pass, "series", series);
    }
  } catch (const std::exception& error) {
    // Panel errors carry no credentials; the text is the client's own.
    std::fprintf(stderr, "inspect: %s\n", error.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tarvio::inspect

// The home genre rows at catalogue size: a cache of 100,000 movies and 20,000 series, the newest
// 3,000 of each scanned, their genres in metadata rows (trusted and not) and in cached movie
// information. Prints loadFromCache beside its bare reads in the same run: the two scans and
// the genre batches. Target on the development machine: loadFromCache at most 300 ms (it runs
// on the UI loop after start-up); the scans take tens of milliseconds, so the rules (about 170
// synonyms, compiled once) must keep the rest small.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "catalogue/home_genre_browse_repository.h"
#include "data/local/database_helper.h"
#include "data/local/series_cache_dao.h"
#include "data/local/vod_cache_dao.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/database.h"
#include "support/sqlite/transaction.h"

namespace {

using tarvio::catalogue::HomeGenreBrowseRepository;
using tarvio::data::CategoryItemLists;
using tarvio::data::SeriesListItem;
using tarvio::data::VodStream;
using tarvio::support::blockingWait;
using Clock = std::chrono::steady_clock;

// Spread evenly, this gives 250 movies in each of the 400 categories and 200 series in each of the
// 100 series categories.
constexpr int kMovies = 100'000;
constexpr int kSeries = 20'000;
constexpr int kCategories = 400;
constexpr int kScan = 3'000;
constexpr int kRuns = 7;
constexpr double kTargetMs = 300;
// A fixed time instead of the real one makes the cached data the same in every run.
constexpr std::int64_t kNowSec = 1'773'144'000;

const char* const kGenres[] = {"Acțiune, Dramă",
                               "Sci-Fi & Fantasy",
                               "Komödie",
                               "Drama / Romance",
                               "Documentary",
                               "Horror, Thriller",
                               "Animation|Family",
                               "Crimă; Polițist",
                               "Action & Adventure",
                               "Biography, History",
                               "Comedy, Romance",
                               "Western",
                               "Music",
                               "Reality",
                               "War",
                               "Mystery, Suspense"};
const char* const kWords[] = {"Noapte",    "Drum",    "Ștefan", "Lumea",  "Casa",
                              "Vânătorul", "Ultimul", "Țara",   "Iubire", "Secret",
                              "Orașul",    "Sânge",   "Marea",  "Umbra"};
// The counts follow the arrays, so an entry can be added above without touching the modulo
// arithmetic.
constexpr int kGenreCount = sizeof kGenres / sizeof kGenres[0];
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

// Builds a repeatable name from the index alone. The second word advances once every five names,
// so the word pairs vary, and the tags fall on multiples of 9, 11 and 13. For example, 18 gives
// "Casa Lumea 2008 (DE)", and 0 gets all three tags.
std::string nameOf(int i) {
  std::string name = std::string(kWords[i % kWordCount]) + " " + kWords[(i / 5) % kWordCount] +
                     " " + std::to_string(1990 + i % 37);
  if (i % 9 == 0) name += " (DE)";
  if (i % 11 == 0) name += " [4K]";
  if (i % 13 == 0) name += " RO";
  return name;
}

// The call's result is dropped and only work finished before it returns is counted, so coroutines
// have to be waited for inside it.
template <class F>
double millis(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy, so the caller's list keeps its run order and its front is still the first run. The
// list must not be empty; with seven runs the fourth smallest value is returned.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.debug=false"));
  // Declared before the database, so the folder is removed only after the database object is gone.
  QTemporaryDir dir;
  tarvio::data::DatabaseHelper database(dir.path());
  const auto db = blockingWait(database.database());
  db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
              std::string("http://127.0.0.1:9"), std::string("bench"));
  // Read straight after the insert, before another one can change it. The cache rows below all
  // carry this id.
  const std::int64_t account = db->lastInsertRowId();

  // Each element pairs a category id with its items. The ids are "1" to "400" for movies and "1"
  // to "100" for series.
  CategoryItemLists<VodStream> movies(kCategories);
  CategoryItemLists<SeriesListItem> series(kCategories / 4);
  for (int c = 0; c < kCategories; ++c) movies[c].first = std::to_string(c + 1);
  for (std::size_t c = 0; c < series.size(); ++c) series[c].first = std::to_string(c + 1);
  for (int i = 0; i < kMovies; ++i) {
    VodStream m;
    m.streamId = i + 1;
    m.name = nameOf(i);
    // Each movie is a minute older than the one before, so the newest 3,000 are stream ids 1 to
    // 3000, the same ids that get genre rows below.
    m.added = kNowSec - i * 60;
    m.rating = std::to_string(5 + i % 5) + "." + std::to_string(i % 10);
    m.categoryId = movies[i % kCategories].first;
    m.categoryName = i % 17 == 0 ? "Filme DE" : "Filme";
    movies[i % kCategories].second.push_back(std::move(m));
  }
  for (int i = 0; i < kSeries; ++i) {
    SeriesListItem s;
    s.seriesId = i + 1;
    s.name = nameOf(i + 7);
    // Series carry a genre in their list entry, while the movies above get theirs only from the
    // rows written later.
    s.genre = kGenres[(i + 3) % kGenreCount];
    // Here too the lowest ids are the newest, five minutes apart.
    s.lastModified = kNowSec - i * 300;
    s.rating = std::to_string(6 + i % 4);
    s.categoryId = series[i % series.size()].first;
    s.categoryName = "Seriale";
    series[i % series.size()].second.push_back(std::move(s));
  }
  tarvio::data::VodCacheDao vod(database);
  tarvio::data::SeriesCacheDao seriesDao(database);
  // The lists are moved into the save calls and must not be used afterwards.
  blockingWait(vod.saveStreamCounts(account, std::move(movies)));
  blockingWait(seriesDao.saveSeriesCounts(account, std::move(series)));
  {
    // One transaction covers all 4,500 inserts; without it SQLite would commit each one
    // separately, which makes the set-up much slower. The block ends it before the timed runs
    // begin.
    tarvio::support::sqlite::Transaction transaction(*db);
    for (int i = 0; i < kScan; ++i) {
      const std::string genre = kGenres[i % kGenreCount];
      // A third in trusted metadata rows, a third in others, a third in movie information.
      if (i % 3 == 2) {
        // The genre is pasted into the JSON without escaping, so the genre texts must stay free of
        // quotes and backslashes.
        db->execute(
            "INSERT INTO cache_vod_info (account_id, stream_id, info_json, fetched_at) VALUES "
            "(?, ?, ?, 1)",
            account, std::int64_t{i + 1},
            R"({"info":{"genre":")" + genre + R"("},"movie_data":{}})");
      } else {
        // Remainder 0 gets the source "tvmaze" and remainder 1 "provider"; remainder 2 went to the
        // branch above.
        db->execute(
            "INSERT INTO metadata_cache (account_id, content_type, content_id, language, plot, "
            "genre, source, used_fallback, updated_at) VALUES (?, 'vod', ?, 'ro', 'p', ?, ?, 0, 1)",
            account, std::int64_t{i + 1}, genre, std::string(i % 3 ? "provider" : "tvmaze"));
      }
      // Every second scanned series also gets a metadata row, whose genre differs from its list
      // entry: series 1 has "Drama / Romance" in the list and "Horror, Thriller" here. The other
      // half has the list's genre alone.
      if (i % 2 == 0) {
        db->execute(
            "INSERT INTO metadata_cache (account_id, content_type, content_id, language, plot, "
            "genre, source, used_fallback, updated_at) VALUES (?, 'series', ?, 'en', 'p', ?, "
            "'tvmaze', 0, 1)",
            account, std::int64_t{i + 1}, std::string(kGenres[(i + 5) % kGenreCount]));
      }
    }
    transaction.commit();
  }

  std::vector<std::int64_t> movieIds;
  std::vector<std::int64_t> seriesIds;
  std::vector<double> scans;
  std::vector<double> batches;
  std::vector<double> loads;
  std::size_t rows = 0;
  std::size_t items = 0;
  for (int run = 0; run < kRuns; ++run) {
    // A new repository for each run keeps anything held in the object from carrying over, while
    // the database and its access objects are shared by all runs.
    HomeGenreBrowseRepository repository(account, kScan, database);
    scans.push_back(millis([&] {
      const auto s = blockingWait(
          seriesDao.getAllSeries(account, kScan, tarvio::data::SeriesOrder::byLastModified));
      const auto m =
          blockingWait(vod.getAllStreams(account, kScan, 0, tarvio::data::VodOrder::byAdded));
      // The ids are gathered afresh each time; without clearing, the batches would grow by 3,000
      // ids of each kind per run.
      movieIds.clear();
      seriesIds.clear();
      for (const auto& x : m) movieIds.push_back(x.streamId);
      for (const auto& x : s) seriesIds.push_back(x.seriesId);
    }));
    // Needs the ids the scan has just collected, so it has to come second.
    batches.push_back(millis([&] {
      blockingWait(repository._resolveMovieGenres(movieIds));
      blockingWait(repository._resolveSeriesGenres(seriesIds));
    }));
    // Runs last, after the bare reads have gone through the same tables, so the three figures of a
    // run are comparable. The row and item counts are overwritten each time, and those of the last
    // run are printed.
    loads.push_back(millis([&] {
      const auto data = blockingWait(repository.loadFromCache());
      rows = data.rows.size();
      items = 0;
      for (const auto& r : data.rows) items += r.items.size();
    }));
  }
  const double load = median(loads);
  std::printf("home genre rows: %d movies, %d series cached, %d + %d scanned, %d runs (median)\n",
              kMovies, kSeries, kScan, kScan, kRuns);
  std::printf("  the two scans          %8.1f ms\n", median(scans));
  std::printf("  the genre batches      %8.1f ms\n", median(batches));
  // The first run is shown apart because the median hides a slow start.
  std::printf("  loadFromCache          %8.1f ms  (first run %.1f ms; %zu rows, %zu items)\n", load,
              loads.front(), rows, items);
  // The verdict is text only; a missed target still exits with 0.
  std::printf("  target                 %8.1f ms  %s\n", kTargetMs,
              load <= kTargetMs ? "met" : "MISSED");
  return 0;
}

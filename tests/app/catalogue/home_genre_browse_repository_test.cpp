// The home genre rows built from a seeded catalogue cache in a real database, with the clock
// pinned and the calendar of Bucharest.
#include "catalogue/home_genre_browse_repository.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogue/genre_catalog.h"
#include "catalogue/home_metadata_enrichment_service.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/transaction.h"

using namespace tarvio;
using catalogue::HomeGenreBrowseRepository;
using data::HomeGenreBrowseData;
using data::HomeGenreBrowseItem;
using data::HomeGenreBrowseRow;
using data::SeriesListItem;
using data::VodStream;
using support::blockingWait;

namespace {

// 2026-03-10 12:00 UTC.
constexpr std::int64_t kNowSec = 1'773'144'000;
// Seconds, the unit of the added and lastModified times below, while the fixture's clock takes
// milliseconds.
constexpr std::int64_t kDay = 86'400;

// The category is the one saveMovies() writes under by default. A movie given no rating keeps an
// empty text, and the tests expect such movies to stay out of the best rated row.
VodStream movie(std::int64_t id, std::string name, std::int64_t added, std::string rating = "") {
  VodStream m;
  m.streamId = id;
  m.name = std::move(name);
  m.added = added;
  m.rating = std::move(rating);
  m.categoryId = "1";
  m.categoryName = "Filme";
  return m;
}

// Category 9 is the one saveSeries() writes under. Unless a time is given, the show was last
// changed 30 days before the pinned now, well outside the current week.
SeriesListItem show(std::int64_t id, std::string name, std::string genre,
                    std::int64_t modified = kNowSec - 30 * kDay) {
  SeriesListItem s;
  s.seriesId = id;
  s.name = std::move(name);
  s.genre = std::move(genre);
  s.lastModified = modified;
  s.categoryId = "9";
  s.categoryName = "Seriale";
  return s;
}

// Keeps the order of the row, so a comparison checks sorting as well as content. An item holds a
// movie or a series; the movie is tried first, and the series is read without a check, so an item
// with neither must not come here.
std::vector<std::string> names(const HomeGenreBrowseRow& row) {
  std::vector<std::string> out;
  for (const auto& item : row.items)
    out.push_back(item.movie ? item.movie->name : item.series->name);
  return out;
}

class HomeGenreBrowseRepositoryTest : public ::testing::Test {
 protected:
  // The time zone belongs to the whole process, so it is set once, before the first test of the
  // suite. tzset() makes the C library read the new value; calendar days then no longer depend on
  // the machine that runs the tests.
  static void SetUpTestSuite() {
    setenv("TZ", "Europe/Bucharest", 1);
    tzset();
  }

  // The cache rows below carry the account's id, so the account has to exist before a test seeds
  // anything. SQLite keeps the last insert id per connection, which means the insert and the query
  // after it must run on the same one.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    db()->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                  std::string("http://127.0.0.1:9"), std::string("ana"));
    account = db()->lastInsertRowId();
  }

  // The database is opened by a coroutine; waiting for it here lets the seeding helpers be plain
  // calls.
  std::shared_ptr<support::sqlite::Database> db() { return blockingWait(database.database()); }

  void saveMovies(std::vector<VodStream> movies, std::string category = "1") {
    blockingWait(vod.saveStreams(account, std::move(category), std::move(movies)));
  }
  void saveSeries(std::vector<SeriesListItem> list) {
    blockingWait(series.saveSeries(account, "9", std::move(list)));
  }
  // A metadata cache row: "vod" or "series", the source as the cache stores it.
  void metadataGenre(const char* type, std::int64_t id, std::string genre,
                     std::string source = "provider", std::string language = "ro") {
    // INSERT OR REPLACE lets a test write a row again without a constraint error. The language is
    // part of what a test chooses, as the repository weighs source and language together when one
    // title has several rows.
    db()->execute(
        "INSERT OR REPLACE INTO metadata_cache (account_id, content_type, content_id, language, "
        "plot, genre, source, used_fallback, updated_at) VALUES (?, ?, ?, ?, 'plot', ?, ?, 0, 1)",
        account, std::string(type), id, language, genre, source);
  }
  // Stores the genre the way the panel's own movie details carry it, inside a JSON text. The genre
  // is put between the quotes as it is, so it must hold no quote or backslash.
  void infoGenres(const std::map<std::int64_t, std::string>& genres) {
    const auto connection = db();
    // One transaction for the whole map: SQLite would otherwise commit after each insert, which is
    // slow for the 3000 rows of the largest test. The connection is held in a local so that it
    // outlives the transaction.
    support::sqlite::Transaction transaction(*connection);
    for (const auto& [id, genre] : genres) {
      connection->execute(
          "INSERT OR REPLACE INTO cache_vod_info (account_id, stream_id, info_json, fetched_at) "
          "VALUES (?, ?, ?, 1)",
          account, id, R"({"info":{"genre":")" + genre + R"("},"movie_data":{}})");
    }
    transaction.commit();
  }
  void enrichment(const char* type, std::int64_t id, std::string countries,
                  std::string keywords = "", int miniseries = 0) {
    // Countries and keywords are stored as one comma-separated text each, for example "fr, us";
    // splitting them is left to the code under test.
    db()->execute(
        "INSERT OR REPLACE INTO metadata_enrichment_cache (account_id, content_type, content_id, "
        "origin_countries, keywords, is_miniseries, updated_at) VALUES (?, ?, ?, ?, ?, ?, 1)",
        account, std::string(type), id, countries, keywords, miniseries);
  }

  // A new repository for each call, so two loads in one test share the database but no state of a
  // repository object. The default limit of 3000 is as large as the biggest seeded catalogue.
  HomeGenreBrowseData load(int scanLimit = 3000) {
    HomeGenreBrowseRepository repository(account, scanLimit, database, clock);
    return blockingWait(repository.loadFromCache());
  }
  // Gives null for a label that is not there, which is how the tests ask for a missing row. The
  // pointer leads into data.rows, so data must outlive it and stay unchanged.
  static const HomeGenreBrowseRow* row(const HomeGenreBrowseData& data, const std::string& label) {
    for (const auto& r : data.rows) {
      if (r.label == label) return &r;
    }
    return nullptr;
  }

  // The order of these members matters. The database needs the path of the directory, and the two
  // DAOs need the database and the clock, so each is declared after what it uses. Destruction runs
  // the other way, so the database goes before its directory is removed.
  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  support::ManualClock clock{kNowSec * 1000};
  data::VodCacheDao vod{database, clock};
  data::SeriesCacheDao series{database, clock};
  std::int64_t account = 0;
};

// Rows for the recommendation tests, where the ids are what counts: names and label stay empty.
HomeGenreBrowseRow rowOf(std::vector<std::int64_t> movieIds) {
  HomeGenreBrowseRow r;
  for (const auto id : movieIds) r.items.push_back(HomeGenreBrowseItem{.movie = movie(id, "", 0)});
  return r;
}

}  // namespace

TEST_F(HomeGenreBrowseRepositoryTest, AnEmptyCacheGivesTheEmptyResult) {
  const auto data = load();
  EXPECT_TRUE(data.isEmpty());
  EXPECT_EQ(data, HomeGenreBrowseData{});
  catalogue::HomeMetadataEnrichmentService enrichmentService(account, database);
  // With nothing cached there is nothing to enrich, so the count of the work done is 0 even though
  // the service is asked for up to 100 titles.
  EXPECT_EQ(blockingWait(enrichmentService.enrichForHomeBrowse(true, 100, 100)), 0);
}

// _buildRecommendations() walks the rows by position: the first title of each row, then the second
// of each, and so on. It gives no row at all when fewer than three different titles come out.
TEST(HomeGenreRecommendations, TakeTheRowsInTurnAndNeedThreeTitles) {
  const auto ids = [](const std::optional<HomeGenreBrowseRow>& r) {
    std::vector<std::int64_t> out;
    for (const auto& item : r->items) out.push_back(item.movie->streamId);
    return out;
  };
  // Position 0 gives 1 and 11. At position 1 the second row is already used up, so only 2 is
  // added, which makes exactly the three titles needed.
  const auto mixed = HomeGenreBrowseRepository::_buildRecommendations({rowOf({1, 2}), rowOf({11})});
  ASSERT_TRUE(mixed);
  EXPECT_EQ(ids(mixed), (std::vector<std::int64_t>{1, 11, 2}));
  EXPECT_EQ(mixed->label, "");
  EXPECT_FALSE(HomeGenreBrowseRepository::_buildRecommendations({rowOf({1}), rowOf({11})}));
  EXPECT_FALSE(HomeGenreBrowseRepository::_buildRecommendations({}));
  // A title shared by two rows is taken once; a position adding nothing ends the walk.
  EXPECT_EQ(
      ids(HomeGenreBrowseRepository::_buildRecommendations({rowOf({1, 2, 3}), rowOf({1, 2, 4})})),
      (std::vector<std::int64_t>{1, 2, 3, 4}));
  // Position 0 gives 1 and 2, position 1 offers the same two again and so ends the walk. Title 9
  // at position 2 is never reached, and two titles are too few.
  EXPECT_FALSE(HomeGenreBrowseRepository::_buildRecommendations({rowOf({1, 2}), rowOf({2, 1, 9})}));
}

TEST_F(HomeGenreBrowseRepositoryTest, TitlesFindTheirRowsFromEveryGenreSource) {
  // 400 days back, so that age alone puts no movie in a row for new titles; the small offsets
  // below give the movies an order among themselves.
  const std::int64_t old = kNowSec - 400 * kDay;
  // Movies 1 and 2 have the same kind of name, but only 1 gets a genre, and only 1 is expected in
  // the concert row. Movies 5 and 6, and 7 to 9, are copies that differ in their tags. Movies 10
  // to 12 have a rating but no genre, one of them written with a decimal comma.
  saveMovies({
      movie(1, "Symphony Live at the Arena", old),
      movie(2, "Orchestra Live at the Arena", old),
      movie(3, "Night Fright", old - 10),
      movie(4, "Laugh Out", old - 20),
      movie(5, "Film (DE)", old - 30),
      movie(6, "Film (DE) RO", old - 40),
      movie(7, "Ocean Story (2009)", old - 50),
      movie(8, "Ocean Story [4K]", old - 60),
      movie(9, "Ocean Story - RO", old - 70),
      movie(10, "Rated A", old, "7.25"),
      movie(11, "Rated B", old, "8"),
      movie(12, "Rated C", old, "7,3"),
  });
  // Shows 101 and 102 both name Family, yet only 102 is expected in the family row. Show 103 has
  // no genre text, so its place has to come from the enrichment row below.
  saveSeries({show(100, "Sunday Drama", "Drama"), show(101, "Junior Chef Academy", "Family"),
              show(102, "Island Life", "Reality, Family"), show(103, "Seoul Nights", "")});
  enrichment("series", 103, " kr ,");  // signals alone are enough for a row
  metadataGenre("vod", 1, "Music");
  metadataGenre("vod", 3, "Comedy");                  // any source, Romanian
  metadataGenre("vod", 3, "Horror", "tvmaze", "en");  // trusted wins
  metadataGenre("series", 100, "   ");                // blank: the series' own genre
  // These movies have no metadata row, so their genre can come only from the stored details.
  infoGenres({{4, "Comedy"},
              {5, "Drama"},
              {6, "Drama"},
              {7, "Adventure"},
              {8, "Adventure"},
              {9, "Adventure"}});
  const auto data = load();

  ASSERT_TRUE(row(data, "Concerte"));
  EXPECT_EQ(names(*row(data, "Concerte")),
            (std::vector<std::string>{"Symphony Live at the Arena"}));
  ASSERT_TRUE(row(data, "Horror"));
  EXPECT_EQ(names(*row(data, "Horror")), std::vector<std::string>{"Night Fright"});
  EXPECT_EQ(names(*row(data, "Comedie")), std::vector<std::string>{"Laugh Out"});
  // Movies and series share a genre row. Of the two copies, 5 and 6, only the one marked RO is
  // listed, and show 100 is there because its blank metadata genre was passed over.
  EXPECT_EQ(names(*row(data, "Dramă")), (std::vector<std::string>{"Film (DE) RO", "Sunday Drama"}));
  // Three copies of one title: the Romanian one only.
  EXPECT_EQ(names(*row(data, "Aventură")), std::vector<std::string>{"Ocean Story - RO"});
  EXPECT_EQ(names(*row(data, "Familie")), std::vector<std::string>{"Island Life"});
  EXPECT_EQ(names(*row(data, "K-Drama")), std::vector<std::string>{"Seoul Nights"});
  // Best rated, highest first; 7.25 sorts under 7250.
  ASSERT_TRUE(row(data, "⭐ Cele mai bine cotate (IMDb)"));
  // The ratings 8, 7.3 and 7.25 in falling order; 7,3 can stand in the middle only if its comma is
  // read as a decimal point.
  EXPECT_EQ(names(*row(data, "⭐ Cele mai bine cotate (IMDb)")),
            (std::vector<std::string>{"Rated B", "Rated C", "Rated A"}));
  // One awarded title is not a row.
  EXPECT_FALSE(row(data, "🏆 Premiate"));
  ASSERT_TRUE(data.recommendations);
  // The number of different titles checked above: three rated ones, two in the drama row and one
  // each in the six other genre rows.
  EXPECT_EQ(data.recommendations->items.size(), 11u);
}

TEST(HomeGenrePrimaryGenre, SignalsThenNamesThenTheGenreTextDecide) {
  // An id of nullopt means that neither signals, name nor genre text led to a genre.
  struct Case {
    const char* genre;
    const char* name;
    std::optional<data::GenreEnrichmentSignals> enrichment;
    std::optional<std::string> id;
  };
  const auto countries = [](std::vector<std::string> c) {
    return data::GenreEnrichmentSignals{.originCountries = std::move(c)};
  };
  const auto keywords = [](std::vector<std::string> k) {
    return data::GenreEnrichmentSignals{.keywords = std::move(k)};
  };
  const data::GenreEnrichmentSignals miniseries{.isMiniseries = true};
  // The pairs show where a signal or a name stops counting. KR turns Romance into kdrama but
  // leaves Comedy alone. The miniseries flag wins over an empty genre and over Drama, but not over
  // Action. A "Live at" name makes a concert of Music, not of Comedy, while "Unplugged Tour" is
  // enough without any genre. A name about the apocalypse wins over Sci-Fi and Action.
  const std::vector<Case> cases{
      {"Drama", "Film", keywords({"dystopia"}), "apocalyptic"},
      {"Romance", "Film", countries({"KR"}), "kdrama"},
      {"Comedy", "Film", countries({"KR"}), "comedy"},
      {"", "Film", miniseries, "miniseries"},
      {"Drama", "Film", miniseries, "miniseries"},
      {"Action", "Film", miniseries, "action"},
      {"Music", "Film", keywords({"Live Performance"}), "concert"},
      {"Music", "Live at Wembley", std::nullopt, "concert"},
      {"", "Unplugged Tour", std::nullopt, "concert"},
      {"Comedy", "Live at the Apollo", std::nullopt, "comedy"},
      {"Sci-Fi", "After the Apocalypse", std::nullopt, "apocalyptic"},
      {"Action", "Post-Apocalyptic Run", std::nullopt, "apocalyptic"},
      {"Sci-Fi", "Dune", std::nullopt, "sf"},
      {"", "End of the World", std::nullopt, "apocalyptic"},
      {"", "Nothing", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.genre) + " / " + c.name);
    EXPECT_EQ(HomeGenreBrowseRepository::_resolvePrimaryGenreId(c.genre, c.name, c.enrichment),
              c.id);
  }
}

TEST_F(HomeGenreBrowseRepositoryTest, OneCuratedRowPerTitleAndRowsStopAtTheirCaps) {
  // 28 genres × 60 movies; the curated rows all have enough titles of their own.
  const auto& ids = catalogue::GenreCatalog::displayCanonicalIds();
  std::vector<VodStream> movies;
  std::map<std::int64_t, std::string> genres;
  std::int64_t next = 1;
  for (std::size_t g = 0; g < ids.size(); ++g) {
    // 60 titles per genre is ten more than a row may hold, so the cap is what ends each row. The
    // 1680 movies together stay under the scan limit of 3000.
    for (int i = 0; i < 60; ++i, ++next) {
      const bool trueStory = ids[g] == "documentary" || ids[g] == "biography";
      const bool european = ids[g] == "western";
      // The newest and best rated fill the first curated rows; true stories and
      // European titles are older and rated lower, so they are left for their own
      // rows.
      const std::int64_t added = kNowSec - ((trueStory || european) ? 6 : 1) * kDay - next;
      // The number in the name keeps the titles apart; equal titles would be taken for copies and
      // reduced to one.
      movies.push_back(movie(next, "Title " + std::to_string(next) + " 2026", added,
                             (trueStory || european) ? "7.0" : "8"));
      // The canonical id with its underscores turned into spaces serves as genre text, which the
      // repository has to lead back to the same id.
      std::string text = ids[g];
      std::replace(text.begin(), text.end(), '_', ' ');
      genres[next] = text;
      if (european) enrichment("vod", next, "fr, us");
    }
  }
  saveMovies(std::move(movies));
  infoGenres(genres);
  const auto data = load();

  // Six curated rows and one row for each of the 28 genres.
  ASSERT_EQ(data.rows.size(), 34u);
  std::set<std::int64_t> curated;
  for (std::size_t r = 0; r < data.rows.size(); ++r) {
    SCOPED_TRACE(data.rows[r].label);
    EXPECT_EQ(data.rows[r].items.size(), 50u);
    // Only the six curated rows must not share titles. A genre row may repeat a title that a
    // curated row already shows, so it is left out of this check.
    if (r >= 6) continue;
    for (const auto& item : data.rows[r].items) {
      EXPECT_TRUE(curated.insert(item.movie->streamId).second) << "in two curated rows";
    }
  }
  // The first and last label of both groups: rows 0 and 5 bound the curated ones, rows 6 and 33
  // the genres.
  EXPECT_EQ(data.rows[0].label, "🔥 Populare săptămâna aceasta");
  EXPECT_EQ(data.rows[5].label, "🌍 Filme europene");
  EXPECT_EQ(data.rows[6].label, "Acțiune");
  EXPECT_EQ(data.rows[33].label, "Miniserii");
  ASSERT_TRUE(data.recommendations);
  EXPECT_EQ(data.recommendations->items.size(), 50u);
}

TEST_F(HomeGenreBrowseRepositoryTest, GenresComeInChunksFromEverySourceForAFullScan) {
  std::vector<VodStream> movies;
  std::map<std::int64_t, std::string> info;
  for (std::int64_t id = 1; id <= 3000; ++id) {
    // Each id is one second older than the one before, so id 1 is the newest. A scan of ten titles
    // therefore sees ids 1 to 10: 1 is Horror, the others alternate between Comedy and Drama, and
    // that makes three rows.
    movies.push_back(movie(id, "Movie " + std::to_string(id), kNowSec - 90 * kDay - id));
    info[id] = id % 2 ? "Drama" : "Comedy";
  }
  saveMovies(std::move(movies));
  infoGenres(info);
  // On both sides of each 400-id edge the metadata rows come first.
  for (const std::int64_t id : {1, 400, 401, 800, 801, 2800, 2801, 3000}) {
    metadataGenre("vod", id, "Horror", "tmdb", "en");
  }
  // 1200 and 1201 also lie on the two sides of a chunk edge, as 1200 is three times 400.
  metadataGenre("vod", 1200, "Western");
  metadataGenre("vod", 1201, "  ");

  HomeGenreBrowseRepository repository(account, 3000, database, clock);
  std::vector<std::int64_t> ids;
  for (std::int64_t id = 1; id <= 3000; ++id) ids.push_back(id);
  const auto genres = blockingWait(repository._resolveMovieGenres(ids));
  // One entry for each id asked for: no chunk is lost and none is read twice into extra entries.
  ASSERT_EQ(genres.size(), 3000u);
  EXPECT_EQ(genres.at(400), "Horror");
  EXPECT_EQ(genres.at(401), "Horror");
  EXPECT_EQ(genres.at(402), "Comedy");
  EXPECT_EQ(genres.at(1200), "Western");
  EXPECT_EQ(genres.at(1201), "Drama");  // a blank metadata genre is not taken
  EXPECT_EQ(genres.at(2999), "Drama");
  EXPECT_EQ(genres.at(3000), "Horror");

  const auto data = load();
  // At 90 days old and without ratings the movies fill no curated row, so only the four genres are
  // left. The single Western title shows that a genre row needs no minimum.
  ASSERT_EQ(data.rows.size(), 4u);
  EXPECT_EQ(data.rows[0].label, "Comedie");
  EXPECT_EQ(data.rows[1].label, "Dramă");
  EXPECT_EQ(data.rows[2].label, "Horror");
  EXPECT_EQ(names(data.rows[3]), std::vector<std::string>{"Movie 1200"});
  EXPECT_EQ(data.rows[2].items.size(), 8u);
  // A smaller scan reads only the newest titles.
  EXPECT_EQ(load(10).rows.size(), 3u);
}

// The pure genre rules of the home rows: canonical genres, curated membership, locale copies,
// title keys and the family row.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "catalogue/genre_catalog.h"
#include "catalogue/genre_locale_filter.h"
#include "catalogue/genre_title_dedup_key.h"
#include "catalogue/home_curated_catalog.h"
#include "catalogue/home_genre_row_filter.h"
#include "data/records/genre_enrichment_signals.h"

using namespace tarvio;
using catalogue::GenreCatalog;
using catalogue::GenreLocaleFilter;
using catalogue::HomeCuratedCatalog;
using catalogue::HomeGenreRowFilter;
using data::GenreEnrichmentSignals;
using Ids = std::vector<std::string>;

namespace {

// Local calendar rules are checked in Bucharest whatever the machine says.
class HomeCuratedRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Overwrites a zone set by the environment; tzset makes the C library read the new value
    // before the first test asks for local time.
    setenv("TZ", "Europe/Bucharest", 1);
    tzset();
  }
};

// The ids are expected in exactly this order; the primary genre is checked apart from it, as it
// need not be the first id.
struct GenreCase {
  const char* raw;
  Ids ids;
  std::optional<std::string> primary;
};

}  // namespace

TEST(GenreCatalog, GenreTextsGiveTheirCanonicalIdsAndPrimaryGenre) {
  // Terms match whole, not as parts of words: "War" is history but "Warrior" is nothing, and "F1"
  // is sport but "F1 Racing" is not. The primary genre does not follow the text order, as "Drama,
  // Action" gives action. Repeats collapse to one id, and both Romanian spellings, with comma or
  // cedilla, give the same one.
  const std::vector<GenreCase> cases{
      {"Sci-Fi & Fantasy", {"sf"}, "sf"},
      {"Action & Adventure", {"action"}, "action"},
      {"Komödie", {"comedy"}, "comedy"},
      {"Groază", {"horror"}, "horror"},
      {"Warrior", {}, std::nullopt},
      {"War", {"history"}, "history"},
      {"Drama, Action", {"drama", "action"}, "action"},
      {"Documentary / Biography", {"documentary", "biography"}, "documentary"},
      {"romantic comedy", {"comedy"}, "comedy"},
      {"Acțiune; Dramă | Thriller", {"action", "drama", "thriller"}, "action"},
      {"Drama,drama ,, DRAMA", {"drama"}, "drama"},
      {"F1", {"sport"}, "sport"},
      {"F1 Racing", {}, std::nullopt},
      {"Korean Drama", {"kdrama"}, "kdrama"},
      {"Polițist", {"police"}, "police"},
      {"Poliţist", {"police"}, "police"},
      {"Reality", {}, std::nullopt},
      {"", {}, std::nullopt},
      {"  \t ", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(GenreCatalog::idsFromRaw(c.raw), c.ids);
    EXPECT_EQ(GenreCatalog::_primaryFromGenreRaw(c.raw), c.primary);
  }
  EXPECT_TRUE(GenreCatalog::tokensFrom("   ").empty());
  // Slash, bar and semicolon separate tokens while the ampersand stays inside one. Tokens are
  // trimmed and empty ones dropped, so the two bars and the last semicolon add nothing.
  EXPECT_EQ(GenreCatalog::tokensFrom(" Sci-Fi & Fantasy /Kids|| ; "),
            (Ids{"Sci-Fi & Fantasy", "Kids"}));
}

TEST(GenreCatalog, FoldingTouchesOnlyItsTenLettersAndTheLabelsAreRomanian) {
  // The ten capitals fold one by one to "aaissttoua"; é is not among them and stays, as do the
  // blanks, including the last.
  EXPECT_EQ(GenreCatalog::_fold("ĂÂÎȘŞȚŢÖÜÄ é "), "aaissttoua é ");
  EXPECT_EQ(GenreCatalog::displayCanonicalIds().size(), 28u);
  EXPECT_EQ(GenreCatalog::label("action"), "Acțiune");
  EXPECT_EQ(GenreCatalog::label("martial_arts"), "Martial Arts");
  // An unknown id comes back as its own label.
  EXPECT_EQ(GenreCatalog::label("no_such"), "no_such");
  for (const char* raw : {"Reality", "Talk Show", "game show", "World News"}) {
    EXPECT_TRUE(GenreCatalog::isRealityOrTalkGenre(raw)) << raw;
  }
  EXPECT_FALSE(GenreCatalog::isRealityOrTalkGenre("Drama"));
}

TEST(GenreEnrichmentSignals, CountriesAndKeywordsGiveTheirSignals) {
  const auto from = [](std::vector<std::string> countries, std::vector<std::string> keywords) {
    return GenreEnrichmentSignals{.originCountries = std::move(countries),
                                  .keywords = std::move(keywords)};
  };
  // One European country is enough, and its code may be in lower case.
  EXPECT_TRUE(from({"US", "uk"}, {}).isEuropean());
  EXPECT_FALSE(from({"US", "CA"}, {}).isEuropean());
  EXPECT_TRUE(from({"KR"}, {}).isKoreanDrama());
  EXPECT_FALSE(from({"JP"}, {}).isKoreanDrama());
  EXPECT_TRUE(from({}, {"Live Performance"}).isConcert());
  // The term also counts inside a longer keyword and in the plural.
  EXPECT_TRUE(from({}, {"rock concerts"}).isConcert());
  EXPECT_TRUE(from({}, {"Dystopian future"}).isApocalyptic());
  EXPECT_FALSE(from({}, {"zombie"}).isApocalyptic());
}

TEST_F(HomeCuratedRows, CuratedRowsTakeTheirMoviesAndSeries) {
  // 2026-03-10 12:00 UTC.
  const std::int64_t nowSec = 1'773'144'000;
  // The clock counts milliseconds while the records' added and lastModified hold seconds, hence
  // the factor.
  const support::ManualClock clock(nowSec * 1000);
  const auto movie = [](std::string rating, double five = 0, std::int64_t added = 0,
                        std::string name = "Film") {
    data::VodStream m;
    m.name = std::move(name);
    m.rating = std::move(rating);
    m.rating5based = five;
    m.added = added;
    return m;
  };
  const auto series = [](std::string rating, std::int64_t modified = 0) {
    data::SeriesListItem s;
    s.name = "Serial";
    s.rating = std::move(rating);
    s.lastModified = modified;
    return s;
  };
  const std::optional<GenreEnrichmentSignals> none;
  // Judges a movie with no genre and no enrichment signals unless a genre is given, so each check
  // shows only the field it sets.
  const auto inRow = [&](const char* id, const data::VodStream& m, const char* genre = "") {
    return HomeCuratedCatalog::movieMatches(id, m, genre, none, clock);
  };

  // The week is 7 * 86,400 = 604,800 seconds and its edge is included; one second older falls out.
  // Series follow the same edge through lastModified.
  EXPECT_TRUE(inRow("popular_week", movie("", 0, nowSec - 604'800)));
  EXPECT_FALSE(inRow("popular_week", movie("", 0, nowSec - 604'801)));
  EXPECT_TRUE(HomeCuratedCatalog::seriesMatches("popular_week", series("", nowSec - 604'800), "",
                                                none, clock));
  EXPECT_FALSE(HomeCuratedCatalog::seriesMatches("popular_week", series("", nowSec - 604'801), "",
                                                 none, clock));

  // A decimal comma is read like a point. The limit differs by type: 7.0 is enough for a movie but
  // not for a series, which gets in at 7.5.
  EXPECT_TRUE(inRow("imdb_top", movie("7,0")));
  EXPECT_FALSE(HomeCuratedCatalog::seriesMatches("imdb_top", series("7,0"), "", none, clock));
  EXPECT_TRUE(HomeCuratedCatalog::seriesMatches("imdb_top", series("7.5"), "", none, clock));
  // Without a usable rating the five-point one is doubled: 3.6 gives 7.2, and "3,5" given as text
  // gives 7.0. If neither can be used the result is 0.
  EXPECT_DOUBLE_EQ(HomeCuratedCatalog::_parseRating("", 3.6), 7.2);
  EXPECT_DOUBLE_EQ(HomeCuratedCatalog::_parseRating("n/a", "3,5"), 7.0);
  EXPECT_DOUBLE_EQ(HomeCuratedCatalog::_parseRating("0", "x"), 0.0);

  // Both conditions must hold: a reality genre keeps out a movie rated 8, and a rating of 7.4
  // keeps out a drama.
  EXPECT_TRUE(inRow("awarded", movie("8"), "Drama"));
  EXPECT_FALSE(inRow("awarded", movie("8"), "Reality"));
  EXPECT_FALSE(inRow("awarded", movie("7.4"), "Drama"));
  EXPECT_TRUE(inRow("true_stories", movie(""), "Biography, Drama"));
  EXPECT_FALSE(inRow("true_stories", movie(""), ""));
  // Membership here comes from the enrichment signals, so a movie without them is out and the same
  // movie with the country FR is in.
  EXPECT_FALSE(inRow("european", movie("")));
  const std::optional<GenreEnrichmentSignals> french =
      GenreEnrichmentSignals{.originCountries = {"FR"}};
  EXPECT_TRUE(HomeCuratedCatalog::movieMatches("european", movie(""), "", french, clock));

  // An unknown row takes nothing, not even a fresh movie with a top rating, and its label is its
  // id.
  EXPECT_FALSE(inRow("no_such_row", movie("9.9", 5, nowSec)));
  EXPECT_EQ(HomeCuratedCatalog::label("no_such_row"), "no_such_row");
  EXPECT_EQ(HomeCuratedCatalog::label("imdb_top"), "⭐ Cele mai bine cotate (IMDb)");
}

TEST_F(HomeCuratedRows, ReleasedThisYearFollowsTheLocalCalendarAcrossNewYearsNight) {
  // 2026-01-01 00:30 in Bucharest is 2025-12-31 22:30 UTC.
  const std::int64_t newYearLocal =
      QDateTime::fromString("2025-12-31T22:30:00Z", Qt::ISODate).toSecsSinceEpoch();
  // At this moment the local year is already 2026 while UTC is still in 2025, so a rule that used
  // UTC would give the opposite answers below.
  const support::ManualClock clock(newYearLocal * 1000);
  data::VodStream movie;
  movie.name = "Film";
  const std::optional<GenreEnrichmentSignals> none;

  movie.added = newYearLocal - 60 * 60;  // 23:30 local on New Year's Eve: last year
  EXPECT_FALSE(HomeCuratedCatalog::movieMatches("released_this_year", movie, "", none, clock));
  movie.added = newYearLocal - 10 * 60;  // 00:20 local, 22:20 UTC of the old year
  EXPECT_TRUE(HomeCuratedCatalog::movieMatches("released_this_year", movie, "", none, clock));
  EXPECT_EQ(HomeCuratedCatalog::_addedYear(newYearLocal - 10 * 60), 2026);
  // Zero stands for no date and gives year 0, not 1970.
  EXPECT_EQ(HomeCuratedCatalog::_addedYear(0), 0);

  // With no added time, the year found in the name decides.
  movie.added = 0;
  movie.name = "Film 2026 Extended";
  EXPECT_TRUE(HomeCuratedCatalog::movieMatches("released_this_year", movie, "", none, clock));
  data::SeriesListItem series;
  // Series are judged here by the year of their release date, with the last day of the old year
  // just outside.
  series.releaseDate = "2026-01-01";
  EXPECT_TRUE(HomeCuratedCatalog::seriesMatches("released_this_year", series, "", none, clock));
  series.releaseDate = "2025-12-31";
  EXPECT_FALSE(HomeCuratedCatalog::seriesMatches("released_this_year", series, "", none, clock));
}

TEST(GenreLocaleFilter, ForeignCopiesAreToldFromRomanianAndNeutralOnes) {
  struct Case {
    const char* name;
    std::optional<const char*> category;
    bool foreign;
    int score;
  };
  // Scores run from 0 for a Romanian mark through 1 for neither to 2 for a foreign copy. A
  // Romanian mark in the name outweighs a foreign one, while in the category it only cancels it:
  // "Filme RO DE" gives 1, not 0. "Deutschland 83" shows that a language code inside a word does
  // not count, and a blank name stays neutral whatever its category.
  const std::vector<Case> cases{
      {"Film (DE)", std::nullopt, true, 2},
      {"Film (DE) RO", std::nullopt, false, 0},
      {"Film - ita", std::nullopt, true, 2},
      {"Film [FR]", "Filme", true, 2},
      {"Film", "Filme DE", true, 2},
      {"Film", "Filme RO DE", false, 1},
      {"Film română", std::nullopt, false, 0},
      {"Film subtitrat", std::nullopt, false, 1},
      {"Film subtitr.", std::nullopt, false, 0},
      {"Deutschland 83", "Filme", false, 1},
      {"   ", "Filme DE", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The view points into the string literals of the table, which outlive it.
    const std::optional<std::string_view> category =
        c.category ? std::optional<std::string_view>(*c.category) : std::nullopt;
    EXPECT_EQ(GenreLocaleFilter::isForeignDedicatedVersion(c.name, category), c.foreign);
    EXPECT_EQ(GenreLocaleFilter::localeSortScore(c.name, category), c.score);
  }
}

TEST(GenreTitleDedupKey, CopiesOfOneTitleShareTheirKey) {
  // Bracketed parts go together with their content, and so does a language code after a dash.
  // Other characters outside ASCII letters and digits act as blanks, so "Amélie" splits into "am
  // lie"; runs of blanks become one and the ends are trimmed. A season mark stays in the key.
  const std::vector<std::pair<const char*, const char*>> cases{
      {"Ocean Story (2009) [4K] - DE", "ocean story"},
      {"Ocean Story (ger)", "ocean story"},
      {"Ocean Story [4K]", "ocean story"},
      {"  Ocean  Story (RO dublat) ", "ocean story"},
      {"Amélie (2001)", "am lie"},
      {"Mr. Robot: S01", "mr robot s01"},
      {"   ", ""},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(catalogue::genreTitleDedupKey(name), key) << name;
}

TEST(HomeGenreRowFilter, CookingAndRealityShowsStayOutOfTheFamilyRow) {
  // A cooking word in the title is enough to keep a show out, even when its genre is Family.
  EXPECT_FALSE(HomeGenreRowFilter::eligibleForFamilyRow("Junior Chef Academy", "Family"));
  EXPECT_FALSE(HomeGenreRowFilter::eligibleForFamilyRow("Gătit cu Ana", "Family"));
  EXPECT_FALSE(HomeGenreRowFilter::eligibleForFamilyRow("Island", "Reality"));
  // Reality alone keeps a title out, but Family beside it lets the title in.
  EXPECT_TRUE(HomeGenreRowFilter::eligibleForFamilyRow("Island", "Reality, Family"));
  EXPECT_TRUE(HomeGenreRowFilter::eligibleForFamilyRow("Paddington", "Family"));
}

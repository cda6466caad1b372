// Plot and genre resolution against the loopback TV show and movie database stand-ins and a
// real database in a temporary folder.
#include "catalogue/metadata_service.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogue/metadata_plot_heuristics.h"
#include "data/local/metadata_cache_dao.h"
#include "movie_database_panel.h"
#include "support/coro/blocking_wait.h"
#include "tv_metadata_panel.h"

using namespace tarvio;
using namespace std::chrono_literals;
using catalogue::MetadataPlotHeuristics;
using catalogue::MetadataService;
using catalogue::ResolvedMetadata;
using data::MetadataContentType;
using data::MetadataLanguage;
using data::MetadataSource;
using support::blockingWait;

namespace {

constexpr std::int64_t kAccount = 7;
// "&", "+", "=" and "#" change a query when not encoded; "ă" must arrive as UTF-8.
constexpr const char* kTitle = "Tom & Jerry: Pisică+Șoarece = #1";
// Counts as English by its marker words, so it does not suit a Romanian request.
constexpr const char* kEnglishPlot = "The story of a man and his dog";
// The comma-below "ș" is enough to make this text count as Romanian.
constexpr const char* kRomanianPlot = "Povestea unui om și a câinelui său.";

// Each test gets its own folder, database, clock and loopback panels. The service under test is
// built by the test itself, so several services can share the cached rows of one database.
class MetadataServiceTest : public ::testing::Test {
 protected:
  // The panels must be started first, because service() passes their base URLs on when it builds
  // the service.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    tv.start();
    movies.start();
  }

  // The movie database address points at the loopback panel even when no key is given, so an
  // unwanted request would be recorded there and could be counted. A test with a hanging server
  // passes a shorter timeout.
  std::unique_ptr<MetadataService> service(std::string tmdbKey = {},
                                           std::chrono::milliseconds timeout = 2s) {
    data::OperatorSettings settings;
    settings.tvmazeBaseUrl = tv.baseUrl();
    settings.tmdbApiKey = std::move(tmdbKey);
    return std::make_unique<MetadataService>(
        database, settings,
        MetadataService::Options{.tvmazeConnectTimeout = timeout,
                                 .tvmazeReceiveTimeout = timeout,
                                 .tmdbBaseUrl = movies.baseUrl()},
        clock);
  }

  // Item 42 of account 7 is used for each call, so a second call in the same language can be
  // answered by the row the first one saved. The default genre has blanks around it to show that a
  // panel genre is trimmed.
  ResolvedMetadata series(MetadataService& s, MetadataLanguage language, std::string plot,
                          std::string title = kTitle, std::string genre = " Drama ") {
    return blockingWait(s.resolveSeries(kAccount, "ro", language, std::move(genre), std::move(plot),
                                        42, std::move(title), ""));
  }

  // Reads the row through a separate DAO on the same database, with the key that series() uses, so
  // the stored data is checked without going through the service.
  std::optional<data::MetadataCacheEntry> cached(MetadataLanguage language) {
    return blockingWait(cache.get(kAccount, 42, MetadataContentType::series, language));
  }

  // Counts the whole table, whatever the account or language, so an extra row under an unexpected
  // key is noticed too.
  std::int64_t rows() {
    const auto db = blockingWait(database.database());
    return std::get<std::int64_t>(*db->queryValue("SELECT COUNT(*) FROM metadata_cache"));
  }

  // Both arguments are pasted into the body as raw JSON: a text must bring its own quotes, and a
  // test can pass "[]" for no genres.
  void showWithSummary(std::string summaryJson, std::string genresJson = R"(["Drama","Family"])") {
    tv.setShow(kTitle, R"({"id":1,"name":"Tom","summary":)" + summaryJson + R"(,"genres":)" +
                           genresJson + "}");
  }

  // The order of these members matters: the database needs the folder's path, and the DAO needs
  // the database and the clock. They are destroyed in reverse, so the database goes before its
  // folder is removed.
  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  support::ManualClock clock{1'700'000'000'000};
  data::MetadataCacheDao cache{database, clock};
  test_panel::TvMetadataPanel tv;
  test_panel::MovieDatabasePanel movies;
};

}  // namespace

TEST_F(MetadataServiceTest, AnEnglishPanelPlotSendsARomanianRequestToTheShowSearch) {
  // The summary has to lose its tags and have its entities decoded: "&amp;" becomes "&" and
  // "&nbsp;" becomes a space, while the words around <b> stay joined by single spaces.
  showWithSummary(R"("<p>The story of a man &amp; his dog&nbsp;after <b>the</b> war</p>")");
  auto s = service();
  const auto result = series(*s, MetadataLanguage::romanian, kEnglishPlot);

  ASSERT_EQ(tv.searches().size(), 1u);
  EXPECT_EQ(tv.searches().front().method, "GET");
  EXPECT_EQ(tv.searches().front().queryValue("q"), kTitle);
  // A raw "&" in the title would end q after "Tom " and start another key, so a single key shows
  // that the title was encoded as a whole.
  EXPECT_EQ(tv.searches().front().queryKeys(), std::vector<std::string>{"q"});
  EXPECT_EQ(result.plot, "The story of a man & his dog after the war");
  EXPECT_EQ(result.genre, "Drama, Family");
  EXPECT_EQ(result.source, MetadataSource::tvmaze);
  // The result keeps the language that was asked for, although the text is English; the label is
  // what tells the user about the difference.
  EXPECT_EQ(result.language, MetadataLanguage::romanian);
  EXPECT_EQ(result.displayLanguageLabel(), "Engleză (fără traducere RO)");
  ASSERT_TRUE(cached(MetadataLanguage::romanian));
  EXPECT_EQ(cached(MetadataLanguage::romanian)->source, "tvmaze");

  // A show text is never good enough for Romanian: asked again, and the row replaced.
  showWithSummary(R"("<p>Rain &amp; Snow&nbsp;return</p>")", "[]");
  clock.advance(5000);
  const auto again = series(*s, MetadataLanguage::romanian, kEnglishPlot);
  EXPECT_EQ(tv.searches().size(), 2u);
  EXPECT_EQ(again.plot, "Rain & Snow return");
  EXPECT_EQ(again.genre, "Drama");  // no show genres: the trimmed panel genre
  EXPECT_EQ(cached(MetadataLanguage::romanian)->plot, "Rain & Snow return");
  EXPECT_EQ(rows(), 1);

  // For English the same kind of row is good.
  const auto english = series(*s, MetadataLanguage::english, "short");
  const auto englishAgain = series(*s, MetadataLanguage::english, "short");
  // "short" is under 12 characters and cannot serve as an English plot, so the first English call
  // makes the third search. The second call finds the row saved by the first and sends nothing.
  EXPECT_EQ(tv.searches().size(), 3u);
  EXPECT_EQ(englishAgain, english);
}

// An unusable answer gives the empty result and not the English panel plot, which does not suit
// Romanian. As no row is written, a failure is not remembered and the next call asks again.
TEST_F(MetadataServiceTest, FailedShowSearchesGiveTheEmptyResultAndWriteNothing) {
  struct Case {
    const char* what;
    // A fault replaces the panel's answer on the search path, while show is the raw body for the
    // title. With neither, the panel does not know the title.
    std::optional<test_panel::PanelFault> fault;
    std::optional<std::string> show;
  };
  const std::vector<Case> cases{
      {"not found", std::nullopt, std::nullopt},
      {"no body", std::nullopt, ""},
      {"an HTML page", test_panel::PanelFault::html(), std::nullopt},
      {"a list", test_panel::PanelFault::answer("application/json", "[1,2]"), std::nullopt},
      {"a summary of the wrong kind", std::nullopt, R"({"summary":5,"genres":[]})"},
      {"genres of the wrong kind", std::nullopt, R"({"summary":"A long plot text","genres":"x"})"},
      {"an empty summary", std::nullopt, R"({"summary":"<p> </p>","genres":["Drama"]})"},
      {"a server error", test_panel::PanelFault::withStatus(500), std::nullopt},
      {"a hanging server", test_panel::PanelFault::hanging(), std::nullopt},
  };
  // The short timeout keeps the hanging case from slowing the run. One service serves all the
  // cases, so a failure it remembered would show up as a missing search in the next case.
  auto s = service({}, 300ms);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tv.server().clearFaults();
    tv.clearShows();
    if (c.show) tv.setShow(kTitle, *c.show);
    if (c.fault) tv.server().setFault(test_panel::TvMetadataPanel::kSearchPath, *c.fault);
    // The recorded searches pile up over the cases, so each case is measured against the count
    // before its own call.
    const std::size_t before = tv.searches().size();
    const auto result = series(*s, MetadataLanguage::romanian, kEnglishPlot);
    EXPECT_EQ(result, ResolvedMetadata::empty(MetadataLanguage::romanian));
    EXPECT_EQ(tv.searches().size(), before + 1);
    EXPECT_EQ(rows(), 0);
  }
  // The last case leaves a request waiting in the server; it is let go before the fixture takes
  // the panel down.
  tv.server().releaseHangs();
}

// A usable panel plot is taken before any show search, and a cached row is taken before the panel
// plot. The empty search list shows the first, the call with "other" the second.
TEST_F(MetadataServiceTest, ThePanelPlotIsTakenWhenItSuitsTheLanguage) {
  auto s = service();
  // 12 characters after trimming are enough for English, 11 are not.
  const auto twelve = blockingWait(s->resolveMovie(kAccount, "en", MetadataLanguage::automatic,
                                                   " Action ", "  Twelve chars  ", 5, "", ""));
  EXPECT_EQ(twelve.source, MetadataSource::provider);
  EXPECT_EQ(twelve.plot, "Twelve chars");
  EXPECT_EQ(twelve.genre, "Action");
  // The automatic language is settled by the locale "en", and the result reports the settled
  // language instead of automatic.
  EXPECT_EQ(twelve.language, MetadataLanguage::english);
  // Uses item 6, because the row saved for item 5 would answer before this plot was even judged.
  // There is no title to search with, so the short plot leaves nothing to return.
  const auto eleven = blockingWait(
      s->resolveMovie(kAccount, "en", MetadataLanguage::english, "", " Eleven char ", 6, "", ""));
  EXPECT_EQ(eleven, ResolvedMetadata::empty(MetadataLanguage::english));

  // Romanian needs a Romanian-looking plot: comma-below letters count, cedilla ones do not.
  const auto comma = series(*s, MetadataLanguage::romanian, "Ana pleacă la Brașov cu Ștefan");
  EXPECT_EQ(comma.source, MetadataSource::provider);
  EXPECT_EQ(comma.displayLanguageLabel(), "Română");
  EXPECT_TRUE(tv.searches().empty());
  EXPECT_EQ(series(*s, MetadataLanguage::romanian, "other").plot, comma.plot);  // from the cache
  EXPECT_TRUE(tv.searches().empty());

  // Item 43 is needed here: item 42 now has a valid Romanian row, which would be returned whatever
  // plot is passed.
  const auto cedilla = blockingWait(s->resolveSeries(kAccount, "ro", MetadataLanguage::romanian, "",
                                                     "Ana pleacã la Braşov cu Ştefan", 43, "", ""));
  EXPECT_EQ(cedilla, ResolvedMetadata::empty(MetadataLanguage::romanian));
  // Neither a title nor a usable plot: nothing is asked.
  EXPECT_TRUE(tv.searches().empty());
}

// The rows are written straight through the DAO, which allows sources and flags in combinations
// chosen by the test, and are then read with the service's own validity check.
TEST_F(MetadataServiceTest, CachedRowsAnswerOnlyTheLanguagesTheySuit) {
  struct Case {
    const char* source;
    const char* plot;
    bool usedFallback;
    // Over these cases a row suits Romanian when its plot looks Romanian, its fallback flag is off
    // and its source is not tvmaze. A Romanian text from tvmaze is therefore still refused, while
    // English accepts each of the rows, even those with a Romanian plot.
    bool validForRomanian;
    // The source that the stored text is read as. An unknown text such as "something new" is read
    // as original and does not make the row invalid.
    MetadataSource read;
  };
  const std::vector<Case> cases{
      {"provider", kEnglishPlot, false, false, MetadataSource::provider},
      {"provider", kRomanianPlot, false, true, MetadataSource::provider},
      {"original", kRomanianPlot, false, true, MetadataSource::original},
      {"something new", kRomanianPlot, false, true, MetadataSource::original},
      {"tmdb", kRomanianPlot, false, true, MetadataSource::tmdb},
      {"tmdb", kRomanianPlot, true, false, MetadataSource::tmdb},
      {"tmdb", kEnglishPlot, false, false, MetadataSource::tmdb},
      {"tvmaze", kRomanianPlot, false, false, MetadataSource::tvmaze},
  };
  auto s = service();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " / " + c.plot);
    // The language is part of the key, so the row is saved once for each language that is read
    // below. The next case overwrites both rows.
    for (const auto language : {MetadataLanguage::romanian, MetadataLanguage::english}) {
      blockingWait(cache.save(
          kAccount, 42, MetadataContentType::series, language,
          {.plot = c.plot, .genre = "Dramă", .source = c.source, .usedFallback = c.usedFallback}));
    }
    const auto hit = blockingWait(
        s->_readValidCache(kAccount, 42, MetadataContentType::series, MetadataLanguage::romanian));
    EXPECT_EQ(hit.has_value(), c.validForRomanian);
    const auto english = blockingWait(
        s->_readValidCache(kAccount, 42, MetadataContentType::series, MetadataLanguage::english));
    ASSERT_TRUE(english);
    EXPECT_EQ(english->source, c.read);
    EXPECT_EQ(english->genre, "Dramă");
    EXPECT_EQ(english->usedFallback, c.usedFallback);
  }
  // The same account, item and language under another content type finds nothing, so a film cannot
  // pick up the text of a series with the same id.
  EXPECT_FALSE(blockingWait(
      s->_readValidCache(kAccount, 42, MetadataContentType::vod, MetadataLanguage::english)));
  // The last case left a Romanian and an English row, and one call removes both.
  blockingWait(s->invalidateAccountCache(kAccount));
  EXPECT_EQ(rows(), 0);
}

TEST_F(MetadataServiceTest, TheMovieDatabaseIsNeverAskedWithOrWithoutAKey) {
  for (const char* key : {"", "0123456789abcdef"}) {
    SCOPED_TRACE(key);
    auto s = service(key);
    // The Romanian plot suits the request, so the panel's own text is the answer with either key
    // and no outside source is needed.
    const auto result = blockingWait(s->resolveMovie(kAccount, "ro", MetadataLanguage::romanian,
                                                     "Dramă", kRomanianPlot, 9, "Film", "603"));
    EXPECT_EQ(result.source, MetadataSource::provider);
    EXPECT_TRUE(movies.requests().empty());
    // Both services use the same database. Without this the second round would be answered by the
    // first round's row and would not test the service that has a key.
    blockingWait(s->invalidateAccountCache(kAccount));
  }
}

// No text here counts as both languages. "Ștefan and the dog of his uncle" has a comma-below
// letter and several English markers, and comes out as English, so the Romanian check has to give
// way to the English one.
TEST(MetadataPlotHeuristics, EnglishAndRomanianTextsAreToldApart) {
  struct Case {
    const char* text;
    bool english;
    bool romanian;
  };
  const std::vector<Case> cases{
      {"The story of a man and his dog", true, false},
      {"The man", false, false},                  // under 12 characters
      {"Only the dog barks here", false, false},  // one marker
      {"Povestea lui Ion și a Mariei, după război", false, true},
      {"Ana pleacă la Brașov", false, true},             // a comma-below letter
      {"Ana pleacã la Braşov cu Ştefan", false, false},  // cedilla forms only
      {"Un film despre mare", false, true},              // " un ", " film "
      {"Ștefan and the dog of his uncle", true, false},  // English wins
      {"ț", false, true},                                // no length limit of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MetadataPlotHeuristics::looksEnglish(c.text), c.english);
    EXPECT_EQ(MetadataPlotHeuristics::looksRomanian(c.text), c.romanian);
    EXPECT_EQ(MetadataPlotHeuristics::isEnglishPlotForRomanianRequest(c.text, false), c.english);
    // With true as the second argument the text no longer matters, and even a clearly Romanian
    // plot counts as English. With false the answer is the same as that of looksEnglish.
    EXPECT_TRUE(MetadataPlotHeuristics::isEnglishPlotForRomanianRequest(c.text, true));
  }
}

TEST(ResolvedMetadata, TheLanguageLabelFollowsThePlot) {
  // Builds the result by hand, since the label depends just on the plot, the language and the
  // fallback flag and needs no service.
  const auto label = [](MetadataLanguage language, const char* plot, bool fallback = false) {
    return ResolvedMetadata{.plot = plot, .language = language, .usedFallback = fallback}
        .displayLanguageLabel();
  };
  EXPECT_EQ(label(MetadataLanguage::romanian, kEnglishPlot), "Engleză (fără traducere RO)");
  EXPECT_EQ(label(MetadataLanguage::romanian, kRomanianPlot), "Română");
  // The fallback flag outweighs the text: the same Romanian plot gets the "no translation" label
  // once the flag is set.
  EXPECT_EQ(label(MetadataLanguage::romanian, kRomanianPlot, true), "Engleză (fără traducere RO)");
  // For English the plot is not examined, so a Romanian text is still labelled as English.
  EXPECT_EQ(label(MetadataLanguage::english, kRomanianPlot), "Engleză");
  EXPECT_EQ(label(MetadataLanguage::automatic, ""), "Auto");
  // Locale matching ignores case and the region: "RO" and "ro_MD" both give Romanian. A language
  // chosen explicitly is kept whatever the locale is, as the last line shows.
  EXPECT_EQ(data::resolveForLocale(MetadataLanguage::automatic, "RO"), MetadataLanguage::romanian);
  EXPECT_EQ(data::resolveForLocale(MetadataLanguage::automatic, "ro_MD"),
            MetadataLanguage::romanian);
  EXPECT_EQ(data::resolveForLocale(MetadataLanguage::automatic, "en"), MetadataLanguage::english);
  EXPECT_EQ(data::resolveForLocale(MetadataLanguage::english, "ro"), MetadataLanguage::english);
}

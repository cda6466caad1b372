/*
 * Checks the global search at three depths: the plain channel matcher, the notifier that searches
 * the account's repositories, and the QML page with its view model. Channels, movies and series
 * are written as JSON answers into a temporary directory, the test panel serves them, and a
 * container signs in before the search begins. The results live in the notifier inside that
 * container, so a page or view model made later reads the same ones. The last test also uses the
 * process-wide playback gate, whose callbacks it sets and then replaces for each case.
 */
#include "shell/global_search_notifier.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell/shell_test_fixture.h"
#include "data/local/parental_settings_dao.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "playback/global_playback_gate.h"
#include "saved_answers.h"
#include "shell/global_search_providers.h"
#include "shell/global_search_view_model.h"
#include "support/coro/blocking_wait.h"
#include "support/log_capture.h"
#include "support/router/router.h"

using namespace tarvio;
using shell::GlobalSearchNotifier;
using shell::GlobalSearchViewModel;

namespace {

data::LiveStream channel(std::int64_t id, std::string name, std::string category) {
  data::LiveStream s;
  s.streamId = id;
  s.name = std::move(name);
  s.categoryName = std::move(category);
  return s;
}

TEST(GlobalSearchNotifier, LiveMatchesNameOrCategoryFoldedAndCapsAt80) {
  std::vector<data::LiveStream> all{channel(1, "Știri Pro", "România"),
                                    channel(2, "Sport 1", "Sport"), channel(3, "HBO", "Filme")};
  // Ids 100 to 199 in category "X", which none of the queries below except "kanal" can match, so
  // the four table rows see just the first three channels.
  for (int i = 0; i < 100; ++i) all.push_back(channel(100 + i, "Kanal " + std::to_string(i), "X"));
  struct Case {
    const char* text;
    std::vector<std::int64_t> ids;
  };
  // "stiri" finds "Știri Pro" by its name, "ROMANIA" finds the same channel by its category
  // "România", and "filme" finds HBO, whose name has nothing in common with the query.
  const Case cases[] = {{"stiri", {1}}, {"ROMANIA", {1}}, {"filme", {3}}, {"nimic", {}}};
  for (const auto& row : cases) {
    std::vector<std::int64_t> ids;
    for (const auto& s : GlobalSearchNotifier::matchLive(all, row.text)) ids.push_back(s.streamId);
    EXPECT_EQ(ids, row.ids) << row.text;
  }
  const auto many = GlobalSearchNotifier::matchLive(all, "kanal");
  // A hundred channels match and 80 come back. The first is still id 100, so the cap cuts the tail
  // and keeps the order of the input. Asserted, because front() on an empty list is undefined.
  ASSERT_EQ(many.size(), 80u);
  EXPECT_EQ(many.front().streamId, 100);
}

// One saved player-API answer of the loopback panel: DIR/get_<action>.json.
void save(const QTemporaryDir& dir, const char* action, const std::string& json) {
  QFile file(dir.filePath(QStringLiteral("get_%1.json").arg(QLatin1String(action))));
  // A fatal assertion leaves only this helper, not its caller: a file that can't be opened marks
  // the test as failed, and the catalogue goes on with its next file.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(json));
}

// Nothing is escaped, so a name with a quote or a backslash would break the JSON; the names used
// here have neither.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// One row of get_live_streams.json. num is the channel's number, with 0 for a channel without one,
// and categoryId has to be one of the ids "1" to "4" for the channel to get a category name.
struct SavedChannel {
  int id;
  int num;
  std::string name;
  std::string categoryId;
  bool adult = false;
};

// A catalogue of the panel's own answers: live categories "1" România, "2" Sport, "3" Filme,
// "4" Diverse; two movie and two series categories.
class SavedCatalogue {
 public:
  // Writes six answers: categories and entries for channels, movies and series. Only the channels
  // vary; movies 12 and 13 and series 31 and 32 are the same everywhere, so the tests can name
  // them.
  explicit SavedCatalogue(const std::vector<SavedChannel>& channels) {
    save(m_dir, "live_categories",
         R"([{"category_id":"1","category_name":"România","parent_id":0},)"
         R"({"category_id":"2","category_name":"Sport","parent_id":0},)"
         R"({"category_id":"3","category_name":"Filme","parent_id":0},)"
         R"({"category_id":"4","category_name":"Diverse","parent_id":0}])");
    std::string live = "[";
    for (const auto& c : channels) {
      // The text starts as "[", one character long, so the first channel gets no comma and the
      // later ones do. No channels at all gives "[]".
      live += (live.size() > 1 ? "," : "") + std::string(R"({"num":)") + std::to_string(c.num) +
              R"(,"name":)" + quoted(c.name) + R"(,"stream_id":)" + std::to_string(c.id) +
              R"(,"category_id":)" + quoted(c.categoryId) + R"(,"is_adult":)" +
              (c.adult ? "1" : "0") + "}";
    }
    save(m_dir, "live_streams", live + "]");
    save(m_dir, "vod_categories",
         R"([{"category_id":"101","category_name":"Filme noi","parent_id":0},)"
         R"({"category_id":"102","category_name":"Documentare","parent_id":0}])");
    save(m_dir, "vod_streams",
         R"([{"num":1,"name":"Filmul românesc","stream_id":12,"category_id":"101",)"
         R"("container_extension":"mkv"},)"
         R"({"num":2,"name":"Munții Carpați","stream_id":13,"category_id":"102",)"
         R"("container_extension":"mp4"}])");
    save(m_dir, "series_categories",
         R"([{"category_id":"201","category_name":"Seriale","parent_id":0},)"
         R"({"category_id":"202","category_name":"Desene","parent_id":0}])");
    save(m_dir, "series",
         R"([{"num":1,"name":"Ștefan cel Mare","series_id":31,"category_id":"201",)"
         R"("genre":"Istorie"},)"
         R"({"num":2,"name":"Sport Stories","series_id":32,"category_id":"202","genre":"Sport"}])");
  }
  // Hands over only the directory's path. QTemporaryDir removes the directory together with the
  // catalogue, so a test declares its catalogue before the container and keeps it for as long as
  // requests are made.
  std::shared_ptr<test_panel::SavedAnswers> answers() const {
    return std::make_shared<test_panel::SavedAnswers>(m_dir.path().toStdString());
  }

 private:
  QTemporaryDir m_dir;
};

std::vector<SavedChannel> searchChannels() {
  std::vector<SavedChannel> out{{1, 1, "Știri Pro", "1"},
                                {2, 2, "Sport 1", "2"},
                                {3, 3, "HBO", "3"},
                                {4, 4, "Digi Sport", "2"}};
  for (int i = 0; i < 100; ++i) out.push_back({100 + i, 10 + i, "Kanal " + std::to_string(i), "4"});
  return out;
}

class GlobalSearchTest : public ::testing::Test, public shell::test::ShellFixture {
 protected:
  // Signed in to the panel serving `catalogue`'s answers.
  std::unique_ptr<support::state::ProviderContainer> signedIn(const SavedCatalogue& catalogue) {
    // The answers go in first, so whatever the sign-in itself loads already comes from this
    // catalogue.
    panel.setSavedAnswers(catalogue.answers());
    auto c = makeContainer();
    // An ASSERT can't be used in a function that returns a value, so a failed sign-in is reported
    // as null and the caller asserts on the pointer.
    if (!enterShell(*c)) return nullptr;
    return c;
  }
  static std::vector<std::int64_t> ids(const std::vector<data::LiveStream>& list) {
    std::vector<std::int64_t> out;
    for (const auto& s : list) out.push_back(s.streamId);
    return out;
  }
};

// The sections come from the account's own repositories: folded matches of the channel's name or
// category (capped at 80, in the repository's order), the movies' and the series' search.
TEST_F(GlobalSearchTest, SearchesTheAccountsRepositoriesSectionBySection) {
  const SavedCatalogue catalogue(searchChannels());
  auto c = signedIn(catalogue);
  ASSERT_TRUE(c);
  auto& notifier = c->notifier(shell::globalSearchProvider);
  struct Case {
    const char* query;
    std::vector<std::int64_t> live;
    std::vector<std::int64_t> movies;
    std::vector<std::int64_t> series;
  };
  const Case cases[] = {
      {" stiri ", {1}, {}, {}},       // diacritics and case folded, the text trimmed
      {"STEFAN", {}, {}, {31}},       // a series with diacritics
      {"romania", {1}, {}, {}},       // only the channel's category holds it
      {"sport", {4, 2}, {}, {32}},    // by name, sorted as the repository sorts
      {"film", {3}, {12}, {}},        // a live category, a movie's name
      {"carpati", {}, {13}, {}},      // a movie with diacritics
      {"nimic de gasit", {}, {}, {}}  // nothing: the no-results view
  };
  const auto all =
      support::blockingWait(c->read(frame::liveRepositoryProvider)->getAllLiveStreams());
  for (const Case& k : cases) {
    support::blockingWait(notifier.search(k.query));
    const auto& r = notifier.state();
    EXPECT_FALSE(r.isLoading) << k.query;
    // The state keeps the query untrimmed: " stiri " is searched as "stiri" but stays in the state
    // with both blanks.
    EXPECT_EQ(r.query, k.query) << "kept as typed";
    auto live = ids(r.live);
    // Two channels match here, so their order matters. It is taken from the full list by picking
    // out ids 2 and 4 as they come, which keeps the test right under another sort.
    if (std::string(k.query) == "sport") {
      // The repository's order, whatever its sort.
      std::vector<std::int64_t> inOrder;
      for (const auto& s : all) {
        if (s.streamId == 2 || s.streamId == 4) inOrder.push_back(s.streamId);
      }
      EXPECT_EQ(live, inOrder);
    } else {
      EXPECT_EQ(live, k.live) << k.query;
    }
    std::vector<std::int64_t> movies, series;
    for (const auto& m : r.movies) movies.push_back(m.streamId);
    for (const auto& s : r.series) series.push_back(s.seriesId);
    EXPECT_EQ(movies, k.movies) << k.query;
    EXPECT_EQ(series, k.series) << k.query;
  }
  support::blockingWait(notifier.search("kanal"));
  ASSERT_EQ(notifier.state().live.size(), 80u);
  std::vector<std::int64_t> first80;
  for (const auto& s : all) {
    // The expected 80 are the first in the repository's order, not simply ids 100 to 179: sorted
    // by name, "Kanal 10" would come before "Kanal 2".
    if (s.name.rfind("Kanal", 0) == 0 && first80.size() < 80) first80.push_back(s.streamId);
  }
  EXPECT_EQ(ids(notifier.state().live), first80);

  support::blockingWait(notifier.search("  "));
  EXPECT_EQ(notifier.state(), shell::GlobalSearchResults{});
}

// Typing fast: every keystroke searches at once; only the newest publishes its results, and the
// ones it overtook publish nothing, not even after it.
TEST_F(GlobalSearchTest, TheNewestSearchWinsAndOvertakenOnesPublishNothing) {
  const SavedCatalogue catalogue(searchChannels());
  auto c = signedIn(catalogue);
  ASSERT_TRUE(c);
  auto& notifier = c->notifier(shell::globalSearchProvider);
  std::vector<shell::GlobalSearchResults> published;
  auto subscription = c->listen(shell::globalSearchProvider,
                                [&](const auto&, const auto& next) { published.push_back(next); });
  auto first = notifier.search("stiri");
  auto second = notifier.search("sport");
  auto third = notifier.search("kanal 7");
  // The overtaken searches are run to their end as well; otherwise a late publish from them could
  // be missed. The extra spin below serves the same purpose.
  support::blockingWait(std::move(first));
  support::blockingWait(std::move(second));
  support::blockingWait(std::move(third));
  FrameFixture::spin(50);
  ASSERT_FALSE(published.empty());
  for (const auto& r : published) {
    // Loading states are let through, since an overtaken search may have announced itself before
    // the next one started.
    if (!r.isLoading) {
      EXPECT_EQ(r.query, "kanal 7") << "published by an overtaken search";
    }
  }
  const auto& last = notifier.state();
  EXPECT_FALSE(last.isLoading);
  EXPECT_EQ(last.query, "kanal 7");
  // The text is matched as a whole, blank included: "Kanal 7" and "Kanal 70" to "Kanal 79" hold
  // "kanal 7", eleven in all, but "Kanal 17" does not.
  EXPECT_EQ(ids(last.live),
            (std::vector<std::int64_t>{107, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179}));
}

// A panel that fails the movie catalogue: that section is empty, the failure is logged without
// the account's password, and the channels and series are still found.
TEST_F(GlobalSearchTest, AFailingSectionIsEmptyAndLoggedWhileTheOthersAreFound) {
  const SavedCatalogue catalogue(searchChannels());
  // Both faults are set before the sign-in, so no movie answer can be fetched successfully earlier
  // and kept for the search.
  panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500), "get_vod_streams");
  panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500), "get_vod_categories");
  auto c = signedIn(catalogue);
  ASSERT_TRUE(c);
  // Capturing starts after the sign-in, so the text checked below belongs to the search.
  test::LogCapture log("tarvio.search");
  auto& notifier = c->notifier(shell::globalSearchProvider);
  support::blockingWait(notifier.search("sport"));
  const auto& r = notifier.state();
  EXPECT_FALSE(r.isLoading);
  EXPECT_EQ(r.live.size(), 2u);
  EXPECT_TRUE(r.movies.empty());
  ASSERT_EQ(r.series.size(), 1u);
  EXPECT_EQ(r.series[0].seriesId, 32);
  EXPECT_TRUE(log.text().contains(QStringLiteral("the movie lookup failed")))
      << log.text().toStdString();
  EXPECT_FALSE(log.text().contains(QString::fromLatin1(panel::test::kPassword)))
      << log.text().toStdString();
}

// Signing out or into another account empties what the last account's search found.
TEST_F(GlobalSearchTest, SigningOutEmptiesTheResults) {
  const SavedCatalogue catalogue(searchChannels());
  auto c = signedIn(catalogue);
  ASSERT_TRUE(c);
  support::blockingWait(c->notifier(shell::globalSearchProvider).search("sport"));
  // Makes sure there is something to lose; without it the empty state after the sign-out would
  // prove nothing.
  ASSERT_FALSE(c->read(shell::globalSearchProvider).live.empty());
  support::blockingWait(c->notifier(frame::authProvider).logout());
  EXPECT_EQ(c->read(shell::globalSearchProvider), shell::GlobalSearchResults{});
  // The same query that found channels a moment ago now finds none, so the old account's
  // repository is no longer searched.
  support::blockingWait(c->notifier(shell::globalSearchProvider).search("sport"));
  EXPECT_TRUE(c->read(shell::globalSearchProvider).live.empty()) << "no session, no sections";
}

class GlobalSearchScreenTest : public GlobalSearchTest {};

// The page offscreen: the field has the focus, typing searches, a channel without a number shows
// its place, Down reaches the rows, OK on a movie opens its page, Escape pops back.
TEST_F(GlobalSearchScreenTest, TypingSearchingAndOpeningByKeys) {
  // The channel without a number is third by name and in the panel's order alike.
  const SavedCatalogue catalogue({{1, 5, "Film Alfa", "3"},
                                  {2, 9, "Film Beta", "3"},
                                  {3, 0, "Film Gama", "3"},
                                  {4, 1, "Știri Pro", "1"}});
  auto c = signedIn(catalogue);
  ASSERT_TRUE(c);
  auto router = c->read(frame::appRouterProvider);
  router->go("/home");
  router->push("/search");
  GlobalSearchViewModel model(*c);
  auto* screen = showPage("qrc:/Tarvio/Shell/GlobalSearchScreen.qml",
                          {{"model", QVariant::fromValue(&model)}}, 1280, 720);
  ASSERT_NE(screen, nullptr) << loadError.toStdString();
  ASSERT_TRUE(waitFor([&] {
    return window.activeFocusItem() &&
           window.activeFocusItem()->objectName() == QLatin1String("globalSearchField");
  }));
  EXPECT_EQ(model.view(), GlobalSearchViewModel::View::Hint);

  for (char ch : std::string("filmx")) QTest::keyClick(&window, ch);
  QTest::keyClick(&window, Qt::Key_Backspace);
  EXPECT_EQ(model.text(), "film");
  // Waiting for loading to end isn't enough by itself: it may also be false before the search has
  // begun, while the view is still the hint.
  ASSERT_TRUE(waitFor(
      [&] { return !model.loading() && model.view() == GlobalSearchViewModel::View::Results; }));
  // Two sections, each a heading before its rows: three channels, then the movie.
  const auto& rows = model.rowList();
  // "film" matches three channels and the movie "Filmul românesc" but no series: 1 + 3 + 1 + 1 = 6
  // rows. The headings array has six entries too, so the loop stays in bounds.
  ASSERT_EQ(rows.size(), 6u);
  const bool headings[] = {true, false, false, false, true, false};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].heading, headings[i]) << i;
  // The channel numbered 0 shows its place among the results.
  EXPECT_EQ(rows[3].title, "Film Gama");
  EXPECT_EQ(rows[3].number, "3");
  EXPECT_EQ(rows[1].number, "5");
  EXPECT_EQ(rows[5].number, "");

  QTest::keyClick(&window, Qt::Key_Down);
  auto* results = screen->findChild<QQuickItem*>("searchResults");
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->hasActiveFocus());
  EXPECT_EQ(results->property("currentIndex").toInt(), 1);             // past the heading
  // From row 1 to the last row, 5, it takes four steps if the heading in row 4 counts as a stop
  // and three if it is skipped; either way the index must not end past 5.
  for (int i = 0; i < 4; ++i) QTest::keyClick(&window, Qt::Key_Down);  // to the movie
  EXPECT_EQ(results->property("currentIndex").toInt(), 5);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(router->location(), "/movies/12");
  router->pop();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(router->location(), "/home");
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// Back on the page after a result: the field holds the text the held results answer, so the two
// agree, and a cleared field brings the hint back on the next visit too.
TEST_F(GlobalSearchScreenTest, APageMadeAgainShowsTheTextOfItsResults) {
  const SavedCatalogue catalogue({{1, 5, "Film Alfa", "3"}, {4, 1, "Știri Pro", "1"}});
  auto c = signedIn(catalogue);
  ASSERT_TRUE(c);
  auto router = c->read(frame::appRouterProvider);
  router->go("/home");
  router->push("/search");
  const auto field = [this](QQuickItem* screen) {
    auto* item = screen->findChild<QQuickItem*>("globalSearchField");
    return item ? item->property("text").toString() : QStringLiteral("<none>");
  };
  struct Visit {
    const char* typed;  // nullptr: nothing typed on this visit
    const char* shown;
    GlobalSearchViewModel::View view;
  };
  // The visits go in pairs: the first types, the second opens a new model and page on the same
  // container and must show the same text and view without a key being pressed.
  const Visit visits[] = {
      {"film", "film", GlobalSearchViewModel::View::Results},
      {nullptr, "film", GlobalSearchViewModel::View::Results},
      {"", "", GlobalSearchViewModel::View::Hint},
      {nullptr, "", GlobalSearchViewModel::View::Hint},
      {"zzz", "zzz", GlobalSearchViewModel::View::Empty},
      {nullptr, "zzz", GlobalSearchViewModel::View::Empty},
  };
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.shown);
    auto model = std::make_unique<GlobalSearchViewModel>(*c);
    auto* screen = showPage("qrc:/Tarvio/Shell/GlobalSearchScreen.qml",
                            {{"model", QVariant::fromValue(model.get())}}, 1280, 720);
    ASSERT_NE(screen, nullptr) << loadError.toStdString();
    ASSERT_TRUE(waitFor([&] {
      return window.activeFocusItem() &&
             window.activeFocusItem()->objectName() == QLatin1String("globalSearchField");
    }));
    // nullptr leaves the field alone, while "" still runs the select-all and Delete and then types
    // nothing, which is how the text gets cleared.
    if (visit.typed) {
      QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(&window, Qt::Key_Delete);
      for (const char ch : std::string(visit.typed)) QTest::keyClick(&window, ch);
    }
    ASSERT_TRUE(waitFor([&] { return !model->loading() && model->view() == visit.view; }));
    EXPECT_EQ(model->text(), visit.shown);
    EXPECT_EQ(field(screen), visit.shown);
    EXPECT_EQ(model->rowList().empty(), visit.view != GlobalSearchViewModel::View::Results);
    // The page is bound to the model, so it is closed before the model is destroyed.
    closePage();
    model.reset();
  }
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// Opening a channel result: the parental check first, then every other player stops before
// the live player opens on the whole result list at the row's place.
TEST_F(GlobalSearchScreenTest, OpeningALiveResultChecksParentalStopsOtherPlayersAndOpensThePlayer) {
  struct Case {
    const char* name;
    bool adultChannel;
    bool parentalOn;
    bool opens;
  };
  const Case cases[] = {
      {"plain channel, control on", false, true, true},
      {"adult channel, control off", true, false, true},
      {"adult channel, control on: never granted", true, true, false},
  };
  for (const Case& k : cases) {
    const SavedCatalogue catalogue({{6, 3, "Sport Extra", "2"},
                                    {7, 4, "Sport Late", "2", k.adultChannel},
                                    {8, 9, "Sport One", "2"}});
    // A database of its own: the case's channels, not the last case's cached ones.
    QTemporaryDir folder;
    database = std::make_shared<data::DatabaseHelper>(folder.path());
    panel.setSavedAnswers(catalogue.answers());
    auto c = makeContainer();
    ASSERT_TRUE(enterShell(*c));
    const auto accountId = c->read(frame::authProvider).session->account.id;
    data::ParentalSettingsDao parental(*c->read(frame::databaseHelperProvider));
    // Adult channels stay listed (asked for by PIN), so the refusal is the access check's.
    support::blockingWait(parental.saveConfig(
        accountId,
        data::ParentalConfig{.enabled = k.parentalOn, .adultMode = data::AdultContentMode::pin}));

    std::vector<std::string> stopped;
    auto& gate = playback::GlobalPlaybackGate::instance();
    // Builds a stop callback that notes its kind. The kind is copied into the callback, which
    // outlives this call; the list is captured by reference, so all five write into one sequence.
    const auto record = [&stopped](std::string kind) {
      return [&stopped, kind]() -> QCoro::Task<void> {
        stopped.push_back(kind);
        co_return;
      };
    };
    gate.setPreviewStopCallback(record("preview"));
    gate.setVodPrefetchStopCallback(record("prefetch"));
    // Registered to prove that it stays silent: "live" isn't in the expected list, as the player
    // about to open is itself the live one.
    gate.setLiveStopCallback(record("live"));
    gate.setVodStopCallback(record("vod"));
    gate.setRadioStopCallback(record("radio"));

    auto router = c->read(frame::appRouterProvider);
    router->go("/home");
    router->push("/search");
    GlobalSearchViewModel model(*c);
    model.setText("sport");
    ASSERT_TRUE(waitFor([&] { return c->read(shell::globalSearchProvider).live.size() == 3; }))
        << k.name;
    const auto& live = c->read(shell::globalSearchProvider).live;
    // The row is looked up by id and not assumed. With the order 6, 7, 8 the index is 1 and the
    // row to open is 2, because the live heading takes row 0.
    const auto at = std::find_if(live.begin(), live.end(),
                                 [](const data::LiveStream& s) { return s.streamId == 7; });
    ASSERT_NE(at, live.end()) << k.name;
    const int index = static_cast<int>(std::distance(live.begin(), at));
    model.open(index + 1);  // past the live heading
    // The result is not checked here: in the refused case the wait is expected to run out, and its
    // short limit of 300 gives an unwanted opening the chance to show. The checks below decide.
    waitFor([&] { return router->location() == "/player"; }, k.opens ? 5000 : 300);

    const auto session = c->read(frame::playbackSessionProvider);
    if (k.opens) {
      EXPECT_EQ(stopped, (std::vector<std::string>{"preview", "prefetch", "vod", "radio"}))
          << k.name;
      EXPECT_EQ(router->location(), "/player") << k.name;
      ASSERT_TRUE(session.has_value()) << k.name;
      EXPECT_EQ(session->streams.size(), 3U) << k.name;
      EXPECT_EQ(session->index, index) << k.name;
      EXPECT_EQ(session->streams[static_cast<std::size_t>(index)].streamId, 7) << k.name;
    } else {
      // An empty list means that the refusal came before the stops, so whatever was playing goes
      // on.
      EXPECT_TRUE(stopped.empty()) << k.name;
      EXPECT_EQ(router->location(), "/search") << k.name;
      EXPECT_FALSE(session.has_value()) << k.name;
    }
    // The gate lives as long as the process, while the callbacks hold a reference to this case's
    // list. Replacing them keeps later stops from writing into a vector that is gone.
    const auto none = []() -> QCoro::Task<void> { co_return; };
    gate.setPreviewStopCallback(none);
    gate.setVodPrefetchStopCallback(none);
    gate.setLiveStopCallback(none);
    gate.setVodStopCallback(none);
    gate.setRadioStopCallback(none);
  }
}

}  // namespace

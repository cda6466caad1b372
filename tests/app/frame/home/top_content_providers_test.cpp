#include "frame/home/top_content_providers.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/frame/frame_test_fixture.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/home/cosmic_home_live_providers.h"
#include "frame/home/top_content_home_rules.h"
#include "operator_panel.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using data::TopContentItem;
using data::TopContentResponse;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;
using test_panel::OperatorPanel;
using test_panel::PanelFault;

namespace {

// Given to both the operator panel and the client settings in container(), so that the two ends
// hold the same key.
constexpr const char* kAppKey = "loopback-app-key";
// 16 movies and 12 series: more than the ten newest of the stand-in rows.
constexpr test_panel::CatalogueSize kCatalogue{
    .vodCategories = 2, .moviesPerCategory = 8, .seriesCategories = 2, .seriesPerCategory = 6};

TopContentItem entry(std::int64_t id, std::string name) {
  return {.streamId = id, .name = std::move(name), .type = 1, .count = 10};
}

// Looks for the text anywhere in a name, case-sensitively and across the three rows, so one call
// shows whether an item got into some row of a state.
bool namesAny(const TopContentHome& home, const std::string& text) {
  const auto has = [&](const std::string& name) { return name.find(text) != std::string::npos; };
  return std::ranges::any_of(home.movies, [&](const auto& m) { return has(m.name); }) ||
         std::ranges::any_of(home.series, [&](const auto& s) { return has(s.name); }) ||
         std::ranges::any_of(home.channels, [&](const auto& c) { return has(c.name); });
}

class TopContentHomeTest : public ::testing::Test, public FrameFixture {
 protected:
  // The panel is started here, before a test calls container(), which asks it for its base URLs.
  TopContentHomeTest() : FrameFixture(kCatalogue) { operatorPanel.start(); }

  std::unique_ptr<ProviderContainer> container() {
    // The settings are local, and the provider's factory can run after this function has returned,
    // so the lambda below captures them by value.
    data::OperatorSettings settings;
    settings.panelApiHosts = operatorPanel.baseUrls();
    settings.appKey = kAppKey;
    return std::make_unique<ProviderContainer>(overrides({
        catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
        topContentApiClientProvider.overrideWith([settings](support::state::Ref&) {
          return std::make_shared<catalogue::TopContentApiClient>(settings, 3s, 3s);
        }),
    }));
  }
  // Signed in with the top rows settled.
  std::unique_ptr<ProviderContainer> signedIn(
      const std::string& user = panel::test::kUser,
      const std::string& password = panel::test::kPassword) {
    auto c = container();
    // Read before the login so that the provider exists when the session arrives and loads the
    // rows by itself; signIn() then waits for them.
    c->read(topContentHomeProvider);
    signIn(*c, user, password);
    return c;
  }
  void signIn(ProviderContainer& c, const std::string& user, const std::string& password) {
    auto login = credentials();
    login.username = user;
    login.password = password;
    EXPECT_TRUE(blockingWait(c.notifier(authProvider).loginFromResolvedCredentials(login)));
    EXPECT_TRUE(waitFor([&] { return !home(c).isEmpty(); }));
    spin(200);
  }
  // The whole catalogue of the three kinds in the local cache.
  static void cacheCatalogue(ProviderContainer& c) {
    // A failed ASSERT returns from this helper alone. The calling test goes on, with the failure
    // recorded.
    ASSERT_FALSE(
        blockingWait(
            c.read(vodRepositoryProvider)->getMoviesForCategory(catalogue::VodRepository::kAllId))
            .empty());
    ASSERT_FALSE(blockingWait(c.read(seriesRepositoryProvider)
                                  ->getSeriesForCategory(catalogue::SeriesRepository::kAllId))
                     .empty());
    ASSERT_FALSE(blockingWait(c.read(liveRepositoryProvider)->getAllLiveStreams()).empty());
  }
  static TopContentHome home(ProviderContainer& c) { return c.read(topContentHomeProvider); }
  // Gives -1 when nobody is signed in, and follows the session: after a switch of account it
  // returns the new id.
  static std::int64_t account(ProviderContainer& c) {
    return accountIdOf(c.read(authProvider)).value_or(-1);
  }
  // A store of the test's own on the shared folder, used to plant an answer for an account or to
  // look at what the provider has written.
  data::TopContentCacheStore store() const {
    return data::TopContentCacheStore(topContentFolder());
  }
  std::size_t topContentRequests() {
    return operatorPanel.address(0).requests(OperatorPanel::kTopContentPath).size();
  }

  // The containers are locals of the tests, so they are gone before this panel is destroyed with
  // the fixture.
  OperatorPanel operatorPanel{kAppKey};
};

TEST_F(TopContentHomeTest, ACachedAnswerShowsStandInsAtOnceThenCatalogueItemsWithoutARequest) {
  auto c = signedIn();
  cacheCatalogue(*c);
  const TopContentResponse cached{
      .movies = {entry(20002, "Movie 20002"), entry(424242, "Not In The Catalogue")},
      .series = {entry(30003, "Series 30003")},
      .channels = {entry(1003, "Channel 3")},
  };
  // Written after the sign-in has settled, so that this answer, and not one stored by the sign-in,
  // is what the warm-up reads.
  blockingWait(store().write(account(*c), cached));
  // The sign-in and the catalogue download made requests of their own. Clearing both logs makes
  // the zero counts at the end speak for the warm-up alone.
  panel.clearRequests();
  operatorPanel.address(0).clearRequests();

  std::vector<TopContentHome> seen;
  auto sub = c->listen(topContentHomeProvider,
                       [&](const auto&, const TopContentHome& next) { seen.push_back(next); });
  blockingWait(c->notifier(topContentHomeProvider).warmFromCache());
  ASSERT_TRUE(
      waitFor([&] { return !home(*c).movies.empty() && !home(*c).movies[0].categoryId.empty(); }));
  spin(100);

  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), TopContentHomeRules::fastFromRaw(cached));  // stand-ins first
  const auto resolved = home(*c);
  ASSERT_EQ(resolved.movies.size(), 2u);
  EXPECT_EQ(resolved.movies[0].streamId, 20002);
  EXPECT_EQ(resolved.movies[0].categoryId, "101");
  EXPECT_EQ(resolved.movies[0].containerExtension, "mp4");
  EXPECT_EQ(resolved.movies[1], TopContentHomeRules::moviePlaceholder(cached.movies[1]));
  ASSERT_EQ(resolved.series.size(), 1u);
  // A cached entry has neither a genre nor an EPG id, so these values show that the series and the
  // channel came from the catalogue.
  EXPECT_EQ(resolved.series[0].genre, "Drama");
  ASSERT_EQ(resolved.channels.size(), 1u);
  EXPECT_EQ(resolved.channels[0].epgChannelId, "ch1003.test");
  EXPECT_TRUE(panel.requests("/player_api.php").empty());
  EXPECT_EQ(topContentRequests(), 0u);

  // The home strip shows the top channel.
  const auto strip = c->read(cosmicHomeLiveChannelsProvider);
  EXPECT_TRUE(std::ranges::any_of(strip, [](const auto& s) { return s.streamId == 1003; }));
}

TEST_F(TopContentHomeTest, AChannelsOnlyCacheTakesTheTenNewestMoviesAndSeries) {
  auto c = signedIn();
  cacheCatalogue(*c);
  blockingWait(
      store().write(account(*c), TopContentResponse{.channels = {entry(1002, "Channel 2")}}));
  std::vector<TopContentHome> seen;
  auto sub = c->listen(topContentHomeProvider,
                       [&](const auto&, const TopContentHome& next) { seen.push_back(next); });
  blockingWait(c->notifier(topContentHomeProvider).warmFromCache());
  ASSERT_TRUE(waitFor([&] { return seen.size() >= 2; }));
  spin(100);
  EXPECT_TRUE(seen.front().movies.empty());  // the stand-ins: the channel alone
  const auto rows = home(*c);
  // The cached answer names no movies or series, so these rows are taken from the catalogue's 16
  // movies and 12 series and cut at ten each.
  EXPECT_EQ(rows.movies.size(), 10u);
  EXPECT_EQ(rows.series.size(), 10u);
  // Ten rows could still repeat a movie, so the ids are counted as a set.
  std::set<std::int64_t> ids;
  for (const auto& m : rows.movies) {
    EXPECT_FALSE(m.categoryId.empty()) << m.name;  // catalogue records
    ids.insert(m.streamId);
  }
  EXPECT_EQ(ids.size(), 10u);
  ASSERT_EQ(rows.channels.size(), 1u);
  EXPECT_EQ(rows.channels[0].streamId, 1002);
}

TEST_F(TopContentHomeTest, TheOperatorsAnswerIsCachedAndShownWithoutAdultOrUnnamedUnknownEntries) {
  auto c = signedIn();
  cacheCatalogue(*c);
  // Each list mixes entries to keep and to drop. Of the four channels, 1001 is in the catalogue
  // and 987655 is unknown but named, so both stay; 987654 has no name and 1004 has an adult one,
  // so both go.
  operatorPanel.setTopContent(R"({
    "movies": [{"stream_id": 20001, "name": "Movie 20001", "type": 1, "count": 90},
               {"stream_id": 20003, "name": "XXX Hot Night", "type": 1, "count": 80}],
    "series": [{"stream_id": 30002, "name": "Erotic Tales", "type": 2, "count": 70},
               {"stream_id": 30001, "name": "Series 30001", "type": 2, "count": 60}],
    "channels": [{"stream_id": 1001, "name": "Channel 1", "type": 3, "count": 50},
                 {"stream_id": 987654, "name": "", "type": 3, "count": 40},
                 {"stream_id": 987655, "name": "Pop Up TV", "type": 3, "count": 30},
                 {"stream_id": 1004, "name": "Playboy TV", "type": 3, "count": 20}],
    "generated_at": 1700000000})");
  std::vector<TopContentHome> seen;
  auto sub = c->listen(topContentHomeProvider,
                       [&](const auto&, const TopContentHome& next) { seen.push_back(next); });
  blockingWait(c->notifier(topContentHomeProvider).refreshFromNetwork());
  spin(100);

  ASSERT_FALSE(seen.empty());
  // The checks cover the passing states too, not just the last: none may blank the rows that the
  // sign-in left, or flash an entry that is filtered out a moment later.
  for (const auto& state : seen) {
    EXPECT_FALSE(state.isEmpty());
    EXPECT_FALSE(namesAny(state, "XXX"));
    EXPECT_FALSE(namesAny(state, "Erotic"));
    EXPECT_FALSE(namesAny(state, "Playboy"));
  }
  const auto rows = home(*c);
  ASSERT_EQ(rows.movies.size(), 1u);
  EXPECT_EQ(rows.movies[0].streamId, 20001);
  EXPECT_EQ(rows.movies[0].categoryId, "101");
  ASSERT_EQ(rows.series.size(), 1u);
  EXPECT_EQ(rows.series[0].seriesId, 30001);
  ASSERT_EQ(rows.channels.size(), 2u);
  EXPECT_EQ(rows.channels[0].epgChannelId, "ch1001.test");
  EXPECT_EQ(rows.channels[1], TopContentHomeRules::channelPlaceholder(entry(987655, "Pop Up TV")));

  // The answer itself is cached, whole, for the next start.
  const auto cached = blockingWait(store().read(account(*c)));
  ASSERT_TRUE(cached.has_value());
  // Filtering belongs to showing, not to storing: the stored answer holds all four channels,
  // including the two that the rows leave out.
  EXPECT_EQ(cached->channels.size(), 4u);
  EXPECT_EQ(cached->generatedAt, std::optional<std::int64_t>(1700000000));
}

TEST_F(TopContentHomeTest, AnEmptyOrFailedAnswerIsNotCachedAndKeepsTheShownRows) {
  struct Case {
    const char* what;
    std::optional<std::string> lists;  // the panel's lists, else the fault below
    PanelFault fault;
  };
  // The first case is a well-formed answer with nothing in it. The others fail in different ways:
  // by status, by content that does not parse, and by a body that stops short.
  const Case cases[] = {
      {"three empty lists", R"({"movies": [], "series": [], "channels": []})", {}},
      {"a server error", std::nullopt, PanelFault::withStatus(503)},
      {"malformed JSON", std::nullopt, PanelFault::malformedJson()},
      {"a cut answer", std::nullopt, PanelFault::truncated()},
  };
  auto c = signedIn();
  cacheCatalogue(*c);
  const auto file = store().fileFor(account(*c));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // A channel shown from the cache, then no file.
    blockingWait(
        store().write(account(*c), TopContentResponse{.channels = {entry(1002, "Channel 2")}}));
    blockingWait(c->notifier(topContentHomeProvider).warmFromCache());
    ASSERT_TRUE(
        waitFor([&] { return home(*c).movies.size() == 10u && home(*c).channels.size() == 1u; }));
    spin(50);
    // With the stored answer gone, finding it again after the refresh would mean that the bad
    // answer was written.
    ASSERT_TRUE(QFile::remove(file));
    if (k.lists) {
      // Takes off faults left on this address, so that the lists are what the panel serves.
      operatorPanel.address(0).clearFaults();
      operatorPanel.setTopContent(*k.lists);
    } else {
      operatorPanel.address(0).setFault(OperatorPanel::kTopContentPath, k.fault);
    }

    std::vector<TopContentHome> seen;
    // Listener and list are new for each case, so states of the case before do not count.
    auto sub = c->listen(topContentHomeProvider,
                         [&](const auto&, const TopContentHome& next) { seen.push_back(next); });
    blockingWait(c->notifier(topContentHomeProvider).refreshFromNetwork());
    spin(50);
    EXPECT_FALSE(QFile::exists(file));
    // No state at all passes as well: a refresh that changes nothing need not notify anyone.
    for (const auto& state : seen) EXPECT_FALSE(state.isEmpty());
    const auto rows = home(*c);
    EXPECT_EQ(rows.movies.size(), 10u);  // the newest movies and series stand in
    EXPECT_EQ(rows.series.size(), 10u);
    ASSERT_EQ(rows.channels.size(), 1u);  // nothing replaces the shown channel
    EXPECT_EQ(rows.channels[0].streamId, 1002);
  }
}

TEST_F(TopContentHomeTest, ASwitchOfAccountNeverShowsThePreviousAccountsRows) {
  // The second user lives on the same panel, so the switch below changes the account and not the
  // server.
  panel.addAccount({.username = "second", .password = "pass2"});
  auto c = signedIn();
  blockingWait(
      store().write(account(*c), TopContentResponse{.movies = {entry(555, "Only For A")}}));
  blockingWait(c->notifier(topContentHomeProvider).warmFromCache());
  // A's row has to be on show first; otherwise its absence after the switch would prove nothing.
  ASSERT_TRUE(waitFor([&] { return namesAny(home(*c), "Only For A"); }));

  // A's refresh is still on its way when B signs in.
  operatorPanel.address(0).setFault(
      OperatorPanel::kTopContentPath,
      PanelFault{
          .status = 200,
          .delay = 600ms,
          .body = R"({"success":true,"data":{"movies":[{"stream_id":556,"name":"Late For A"}]}})",
          .contentType = "application/json",
          .times = 1});
  // The fault above serves a single request, so A's refresh takes the late body and B's later
  // request gets this one.
  operatorPanel.setTopContent(R"({"movies":[{"stream_id":557,"name":"Shown For B"}]})");
  // Not waited for on purpose: the answer is held back for 600 ms, and B's sign-in has to happen
  // in that gap.
  c->notifier(topContentHomeProvider).refreshFromNetwork();
  // Taken before the switch, because account() would give B's id afterwards.
  const auto accountA = account(*c);
  std::vector<TopContentHome> seen;
  auto sub = c->listen(topContentHomeProvider,
                       [&](const auto&, const TopContentHome& next) { seen.push_back(next); });
  signIn(*c, "second", "pass2");
  // 900 ms is longer than the 600 ms delay, so A's late answer has come in before the checks.
  spin(900);
  ASSERT_FALSE(seen.empty());
  // The listener was added while A's rows were on show, so the first state it receives comes from
  // the switch itself.
  EXPECT_TRUE(seen.front().isEmpty());  // emptied at once
  for (const auto& state : seen) {
    EXPECT_FALSE(namesAny(state, "Only For A"));
    EXPECT_FALSE(namesAny(state, "Late For A"));
  }
  EXPECT_TRUE(namesAny(home(*c), "Shown For B"));
  // A's late answer was not cached either, under either account.
  EXPECT_FALSE(namesAny(TopContentHomeRules::fastFromRaw(*blockingWait(store().read(accountA))),
                        "Late For A"));
  // The stored answer is turned into rows so that namesAny can search it. A's was written at the
  // start of the test, B's by its own refresh.
  EXPECT_FALSE(namesAny(TopContentHomeRules::fastFromRaw(*blockingWait(store().read(account(*c)))),
                        "Late For A"));

  // Signing out empties the rows at once.
  blockingWait(c->notifier(authProvider).logout());
  // There is no wait here: the rows have to be empty as soon as the logout task has finished.
  EXPECT_TRUE(home(*c).isEmpty());
}

}  // namespace

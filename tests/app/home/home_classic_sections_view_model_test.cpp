// The classic home's lanes: what each holds and, on a signed-in account of the loopback panel,
// what its favourites, its last-channel card and its items open.
#include "home/home_classic_sections_view_model.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "app/home/classic_home_program.h"
#include "catalogue/live_repository.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "home/home_focus_lane.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using home::HomeClassicSectionsViewModel;
using home::HomeFocusLane;
using Sources = HomeClassicSectionsViewModel::Sources;
using support::blockingWait;
using support::state::ProviderContainer;

namespace {

// The adult argument sets both the flag and the category name, so a safe channel reaches the gate
// as "News". The category id is made up; a test that needs one of the panel's categories
// overwrites it.
data::LiveStream channel(std::int64_t id, bool adult = false) {
  data::LiveStream c;
  c.streamId = id;
  c.num = id;
  c.name = "Canal " + std::to_string(id);
  c.isAdult = adult;
  c.categoryId = "home-test";
  c.categoryName = adult ? std::optional<std::string>("Adult") : std::optional<std::string>("News");
  return c;
}

// Ids run upwards from the first: channels(100, 40) gives 100 to 139, so an id also tells the
// place in the list.
std::vector<data::LiveStream> channels(std::int64_t first, int count, bool adult = false) {
  std::vector<data::LiveStream> out;
  for (int i = 0; i < count; ++i) out.push_back(channel(first + i, adult));
  return out;
}

// Sets no category, which is why the gate is later expected to be asked with none for a movie.
data::VodStream movie(std::int64_t id, bool adult = false) {
  data::VodStream m;
  m.streamId = id;
  m.name = "Movie " + std::to_string(id);
  m.isAdult = adult;
  return m;
}

// The name can be chosen because a series may be restricted by its name alone, without the flag.
data::SeriesListItem series(std::int64_t id, std::string name = "Show") {
  data::SeriesListItem s;
  s.seriesId = id;
  s.name = std::move(name);
  return s;
}

// The series' name is given only inside the title, as in "Show S01E02", so a lane that shows
// "Show" has taken it from there. The series id is 900 above the episode id, so mixing up the two
// gives a visible mismatch.
data::EpisodeContinueEntry episode(std::int64_t episodeId, std::string seriesName = "Show") {
  data::EpisodeContinueEntry e;
  e.contentId = episodeId;
  e.seriesId = 900 + episodeId;
  e.seasonNumber = 1;
  e.episodeNumber = 2;
  e.title = seriesName + " S01E02";
  return e;
}

// Leaves the kind at its default, which the cases below rely on to mean a movie; episodeHero has
// to set it.
frame::HomeLastActivityModel movieHero(std::int64_t id) {
  frame::HomeHeroContinueModel hero;
  hero.movie = movie(id);
  return frame::HomeLastActivityModel::of(hero);
}

frame::HomeLastActivityModel episodeHero(std::int64_t episodeId) {
  frame::HomeHeroContinueModel hero;
  hero.kind = frame::HomeHeroKind::series;
  hero.episode = episode(episodeId);
  return frame::HomeLastActivityModel::of(hero);
}

// The ids keep the list's order, so comparing them checks the order as well as the content. For
// episodes the id is the episode's own, not the series'.
std::vector<std::int64_t> idsOf(const std::vector<data::VodStream>& list) {
  std::vector<std::int64_t> out;
  for (const auto& m : list) out.push_back(m.streamId);
  return out;
}
std::vector<std::int64_t> idsOf(const std::vector<data::EpisodeContinueEntry>& list) {
  std::vector<std::int64_t> out;
  for (const auto& e : list) out.push_back(e.contentId);
  return out;
}
std::vector<std::int64_t> idsOf(const std::vector<data::LiveStream>& list) {
  std::vector<std::int64_t> out;
  for (const auto& c : list) out.push_back(c.streamId);
  return out;
}

// The hero's title leaves a lane only from its head, only in the lane of its own kind, and only if
// something remains. With hero 1, {1, 2} becomes {2} but {1} stays {1}; with hero 2, {1, 2} stays
// whole, as 2 is not at the head.
TEST(HomeClassicSections, AContinueLaneDropsTheHerosTitleOnlyWhenAnotherEntryFollows) {
  struct Case {
    const char* name;
    std::optional<frame::HomeLastActivityModel> hero;
    std::vector<std::int64_t> movies, moviesShown, episodes, episodesShown;
  };
  const Case cases[] = {
      {"movie hero leads two", movieHero(1), {1, 2}, {2}, {5, 6}, {5, 6}},
      {"movie hero is the only entry", movieHero(1), {1}, {1}, {}, {}},
      {"movie hero second in the list", movieHero(2), {1, 2}, {1, 2}, {}, {}},
      {"episode hero leads two", episodeHero(5), {1, 2}, {1, 2}, {5, 6}, {6}},
      {"episode hero is the only entry", episodeHero(5), {}, {}, {5}, {5}},
      {"no hero", std::nullopt, {1, 2}, {1, 2}, {5, 6}, {5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sources sources;
    sources.lastActivity = c.hero;
    // Makes the source a loaded list that may be empty, as opposed to one that has not come.
    sources.continueMovies.emplace();
    for (auto id : c.movies) sources.continueMovies->push_back(movie(id));
    sources.continueEpisodes.emplace();
    for (auto id : c.episodes) sources.continueEpisodes->push_back(episode(id));
    const auto lanes = HomeClassicSectionsViewModel::lanesOf(sources);
    EXPECT_EQ(idsOf(lanes.continueMovies), c.moviesShown);
    EXPECT_EQ(idsOf(lanes.continueEpisodes), c.episodesShown);
  }
}

TEST(HomeClassicSections, ChannelLanesKeepTenSafeChannelsAndFavouritesAreUncapped) {
  struct Case {
    const char* name;
    std::vector<data::LiveStream> top, recent, favorites;
    std::size_t topShown, recentShown, favoritesShown;
  };
  // Restricted channels 1 to 4 stand ahead of the safe 10, 11 and 12, so a lane that stopped at
  // the first restricted one would come out empty instead of with 3.
  auto mixed = channels(1, 4, true);
  for (auto& c : channels(10, 3)) mixed.push_back(c);
  const Case cases[] = {
      {"25 safe top channels", channels(1, 25), {}, {}, 10, 0, 0},
      {"all top channels restricted", channels(1, 25, true), {}, {}, 0, 0, 0},
      {"restricted ones leave the safe ones", mixed, {}, {}, 3, 0, 0},
      {"12 recent channels", {}, channels(1, 12), {}, 0, 10, 0},
      {"40 favourites", {}, {}, channels(1, 40), 0, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sources sources;
    sources.top = frame::TopContentHome{.channels = c.top};
    sources.recentChannels = c.recent;
    sources.favoriteChannels = c.favorites;
    const auto lanes = HomeClassicSectionsViewModel::lanesOf(sources);
    EXPECT_EQ(lanes.topChannels.size(), c.topShown);
    EXPECT_EQ(lanes.recentChannels.size(), c.recentShown);
    EXPECT_EQ(lanes.favoriteChannels.size(), c.favoritesShown);
    // The size alone would not notice a restricted channel that had taken a safe one's place.
    for (const auto& shown : lanes.topChannels) EXPECT_FALSE(shown.isAdult);
  }
  // The first ten, in their order.
  Sources sources;
  // With 25 given, a cut from the wrong end would show 16 to 25.
  sources.top = frame::TopContentHome{.channels = channels(1, 25)};
  EXPECT_EQ(idsOf(HomeClassicSectionsViewModel::lanesOf(sources).topChannels),
            (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(HomeClassicSections, FavouriteMoviesAndSeriesLeaveAdultTitlesOut) {
  Sources sources;
  sources.favoriteMovies = {movie(1), movie(2, true), movie(3)};
  // Series 5 carries no flag and has to go by its name, while series 6 below has a harmless name
  // and has to go by its flag. Each test is thus enough on its own, and only series 4 stays.
  sources.favoriteSeries = {series(4, "Calm Show"), series(5, "Stepmom Diaries")};
  auto flagged = series(6, "Calm Show");
  flagged.isAdult = true;
  sources.favoriteSeries->push_back(flagged);
  const auto lanes = HomeClassicSectionsViewModel::lanesOf(sources);
  EXPECT_EQ(idsOf(lanes.favoriteMovies), (std::vector<std::int64_t>{1, 3}));
  ASSERT_EQ(lanes.favoriteSeries.size(), 1u);
  EXPECT_EQ(lanes.favoriteSeries[0].seriesId, 4);
}

// The newest entry counts as the current channel and is never picked, restricted or not; the
// search starts behind it. The index counts in the full history: for 1, a restricted 2, and 3, the
// pick is 3 at index 2, not 1.
TEST(HomeClassicSections, TheLastChannelIsTheFirstSafeOneBehindTheCurrent) {
  struct Case {
    const char* name;
    std::vector<data::LiveStream> history;  // newest first
    // The expected channel id and its index in the history, or nothing when there is no channel to
    // go back to.
    std::optional<std::pair<std::int64_t, std::size_t>> pick;
  };
  const Case cases[] = {
      {"one entry", {channel(1)}, std::nullopt},
      {"two entries", {channel(1), channel(2)}, std::pair<std::int64_t, std::size_t>{2, 1}},
      {"the previous one restricted",
       {channel(1), channel(2, true), channel(3)},
       std::pair<std::int64_t, std::size_t>{3, 2}},
      {"only restricted ones behind", {channel(1), channel(2, true)}, std::nullopt},
      {"the current one restricted",
       {channel(1, true), channel(2)},
       std::pair<std::int64_t, std::size_t>{2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sources sources;
    sources.zapHistory = c.history;
    const auto last = HomeClassicSectionsViewModel::lanesOf(sources).lastChannel;
    // Ends the test on a mismatch, so neither optional is read below while it is empty.
    ASSERT_EQ(last.has_value(), c.pick.has_value());
    if (!last) continue;
    EXPECT_EQ(last->channel.streamId, c.pick->first);
    EXPECT_EQ(last->index, c.pick->second);
    // The history is passed on whole, restricted entries included, because the index would point
    // at another channel in a filtered one.
    EXPECT_EQ(last->history, c.history);
  }
}

// The sources are filled so that both kinds of gap occur, a list that is loaded but empty and
// lists that were not set at all; neither may yield a section.
TEST(HomeClassicSections, LanesComeInTheHomesOrderAndEmptyOnesTakeNoPlace) {
  Sources sources;
  sources.top = frame::TopContentHome{{movie(1)}, {}, channels(1, 2)};
  sources.recentSeries = {series(2)};
  sources.continueEpisodes = {episode(3)};
  // Loaded but empty: it must not leave a title without items between the top channels and the
  // favourites.
  sources.recentChannels = std::vector<data::LiveStream>{};
  sources.favoriteChannels = channels(20, 1);
  sources.favoriteMovies = {movie(4)};
  sources.favoriteSeries = {series(5)};
  const ui::AppStrings english(data::AppUiLanguage::english);
  const auto sections = HomeClassicSectionsViewModel::sectionsOf(
      HomeClassicSectionsViewModel::lanesOf(sources), english);
  using L = HomeFocusLane;
  // The order is part of the expectation, as the sections are compared place by place.
  const std::vector<std::pair<L, QString>> expected{
      {L::topMovies, english.topMovies()},
      {L::recentlyAddedSeries, english.recentlyAddedSeries()},
      {L::continueEpisodes, english.continueWatchingSeries()},
      {L::topChannels, english.topChannels()},
      {L::favoriteChannels, "Favorite Channels"},
      {L::favoriteMovies, "Favorite Movies"},
      {L::favoriteSeries, "Favorite Series"},
  };
  // The sizes have to agree before the loop and the checks after it use the indexes.
  ASSERT_EQ(sections.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sections[i].lane, static_cast<int>(expected[i].first)) << i;
    EXPECT_EQ(sections[i].title, expected[i].second) << i;
  }
  // The episode shows its series' name.
  EXPECT_EQ(sections[2].items.at(0).name, "Show");
  EXPECT_EQ(sections[2].kind, HomeClassicSectionsViewModel::ItemKind::episode);
}

// On the loopback panel's account: what the gate is asked and what reaches the players.
class HomeClassicSectionsTest : public ::testing::Test, public frame::test::FrameFixture {
 protected:
  // The one adult channel gives the panel a restricted category, without which the zap to 502
  // below would pass as safe.
  HomeClassicSectionsTest() : FrameFixture(test_panel::CatalogueSize{.adultChannels = 1}) {}

  // One question put to the gate. The defaulted comparison covers all three fields, so a single
  // check catches a wrong label, flag or category.
  struct Asked {
    std::string label;
    bool isAdult = false;
    std::optional<std::string> category;
    bool operator==(const Asked&) const = default;
  };

  // The gate notes each question and answers yes, so an opened item goes on to its player and the
  // test can look at both. It writes into this fixture, so the container must not outlive it; the
  // tests keep theirs local.
  std::unique_ptr<ProviderContainer> container() {
    frame::AdultAccessGate gate = [this](ProviderContainer&, std::string label, bool isAdult,
                                         std::optional<std::string> category,
                                         frame::GateCaller) -> QCoro::Task<bool> {
      asked.push_back({std::move(label), isAdult, std::move(category)});
      co_return true;
    };
    // The router is the fixture's own, so a test sees in its location where an opened item has
    // led.
    return std::make_unique<ProviderContainer>(overrides({
        frame::catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
        frame::appRouterProvider.overrideWithValue(router),
        frame::adultAccessGateProvider.overrideWithValue(gate),
    }));
  }
  // Signs in and waits for the live categories (the adult one among them) to be cached.
  void signIn(ProviderContainer& c) {
    // Read before the login, so the provider already exists when the session comes.
    c.read(frame::liveCategoriesProvider);
    ASSERT_TRUE(
        blockingWait(c.notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    // The restriction of a zap rests on these categories, so a test that looks at the last channel
    // must not go on without them.
    ASSERT_TRUE(waitFor([&] { return !c.read(frame::liveCategoriesProvider).categories.empty(); }));
  }
  void TearDown() override { spin(300); }  // the sign-in's loads end before the panel goes

  // Starts on /home, so reaching a player's route is a change that the tests can wait for.
  std::shared_ptr<support::router::Router> router =
      std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/home");
  std::vector<Asked> asked;
};

TEST_F(HomeClassicSectionsTest, FavouritesAndTheLastChannelFollowTheSession) {
  auto c = container();
  signIn(*c);
  auto live = c->read(frame::liveRepositoryProvider);
  // The zap store keeps no adult flag: 502 is restricted by the panel's adult category.
  auto restricted = channel(502);
  restricted.categoryId = "90";
  // Recorded oldest first, which makes 503 the newest and so the current channel.
  for (const auto& watched : {channel(501), restricted, channel(503)}) {
    blockingWait(live->recordWatch(watched));
  }
  HomeClassicSectionsViewModel model(*c);
  c->read(frame::favoriteIdsProvider);
  const auto toggle = c->read(frame::favoriteToggleProvider);
  // Each toggle is waited for before the next, so the favourites are added in the order 1 to 40
  // and the last one shown can be expected to be 40.
  for (const auto& favorite : channels(1, 40)) blockingWait(toggle(favorite));
  ASSERT_TRUE(waitFor([&] { return model.lanes().favoriteChannels.size() == 40; }));
  EXPECT_EQ(idsOf(model.lanes().favoriteChannels).back(), 40);

  // Newest first: 503 now, 502 restricted, so 501 at its place in the list the player gets.
  ASSERT_TRUE(waitFor([&] { return model.hasLastChannel(); }));
  const auto& last = *model.lanes().lastChannel;
  EXPECT_EQ(last.channel.streamId, 501);
  // The restricted 502 has already gone from this list, so the index has to fit what is left: 503
  // at 0 and 501 at 1.
  EXPECT_EQ(last.history.at(last.index).streamId, 501);
  for (const auto& kept : last.history) EXPECT_NE(kept.streamId, 502);
  EXPECT_EQ(model.lastChannelName(), "Canal 501");

  // A new zap is read when the home shows again, not before.
  blockingWait(live->recordWatch(channel(504)));
  // Gives an unwanted reload time to arrive; checking at once would pass even if the new zap were
  // picked up.
  spin(200);
  EXPECT_EQ(model.lanes().lastChannel->channel.streamId, 501);
  model.refreshZapHistory();
  // With 504 now the newest, 503 is the first one behind it, at index 1.
  ASSERT_TRUE(waitFor([&] { return model.lanes().lastChannel->channel.streamId == 503; }));
  EXPECT_EQ(model.lanes().lastChannel->index, 1u);

  blockingWait(c->notifier(frame::authProvider).logout());
  // Signing out has to empty the lanes of the account without a new model or a call to
  // refreshZapHistory().
  ASSERT_TRUE(waitFor([&] { return !model.hasLastChannel(); }));
  EXPECT_TRUE(model.lanes().favoriteChannels.empty());
  for (const auto& section : model.sections()) {
    EXPECT_NE(section.lane, static_cast<int>(HomeFocusLane::favoriteChannels));
  }
}

TEST_F(HomeClassicSectionsTest, ChannelsPlayWithinTheirLanesOwnList) {
  auto c = container();
  signIn(*c);
  HomeClassicSectionsViewModel model(*c);
  // Takes the model's present sources and changes some of them, so the rest stays as the model had
  // it.
  auto sources = model.sources();
  sources.top = frame::TopContentHome{.channels = channels(1, 25)};
  sources.favoriteChannels = channels(100, 40);
  // The restricted 301 stands between the current channel and the one to return to, so the card
  // has to open 302 at index 2 while the player still gets all three entries.
  auto history = std::vector{channel(300), channel(301, true), channel(302)};
  sources.zapHistory = history;
  model.setSources(sources);

  struct Case {
    const char* name;
    // A function rather than a lane and an index, because the last-channel card is opened by a
    // call of its own.
    std::function<void()> open;
    Asked asked;
    std::vector<std::int64_t> streams;
    // The place in the list handed to the player, which has to match the channel named in the
    // gate's label.
    int index;
  };
  std::vector<std::int64_t> topTen, favorites, zapped;
  // Only the ten channels the lane shows, not the 25 it was given: zapping in the player stays
  // within the lane.
  for (int i = 1; i <= 10; ++i) topTen.push_back(i);
  for (int i = 100; i < 140; ++i) favorites.push_back(i);
  zapped = idsOf(history);
  const Case cases[] = {
      {"the tenth top channel",
       [&] { model.open(static_cast<int>(HomeFocusLane::topChannels), 9); },
       {"home_live:10", false, "News"},
       topTen,
       9},
      {"the last favourite",
       [&] { model.open(static_cast<int>(HomeFocusLane::favoriteChannels), 39); },
       {"home_live:139", false, "News"},
       favorites,
       39},
      {"the last channel",
       [&] { model.openLastChannel(); },
       {"home_last:302", false, "News"},
       zapped,
       2},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Both are reset for each case: the count of one question then belongs to this case, and the
    // wait for /player cannot end on the location left by the one before.
    asked.clear();
    router->go("/home");
    tc.open();
    ASSERT_TRUE(waitFor([&] { return router->location() == "/player"; }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], tc.asked);
    const auto session = c->read(frame::playbackSessionProvider);
    ASSERT_TRUE(session);
    // Compares the whole list, since the right channel alone would not show that the player can
    // zap through its neighbours in the same order.
    EXPECT_EQ(idsOf(session->streams), tc.streams);
    EXPECT_EQ(session->index, tc.index);
  }
}

TEST_F(HomeClassicSectionsTest, ContinueEntriesAskTheGateWithTheirOwnLabels) {
  auto c = container();  // no session: no saved progress, the movie starts at 0
  HomeClassicSectionsViewModel model(*c);
  auto sources = model.sources();
  sources.continueMovies = {movie(7, true)};
  // The entry carries no adult flag of its own, so the expected true can come only from the name
  // in its title.
  sources.continueEpisodes = {episode(8, "Stepmom Diaries")};
  model.setSources(sources);

  model.open(static_cast<int>(HomeFocusLane::continueMovies), 0);
  ASSERT_TRUE(waitFor([&] { return router->location() == "/vod-player"; }));
  ASSERT_EQ(asked.size(), 1u);
  // The movie's flag is passed on as it is, and the category stays empty because movie() sets
  // none.
  EXPECT_EQ(asked[0], (Asked{"home_vod:7", true, std::nullopt}));
  const auto vod = c->read(frame::vodPlaybackSessionProvider);
  ASSERT_TRUE(vod);
  EXPECT_EQ(vod->stream.streamId, 7);
  EXPECT_EQ(vod->startPositionSecs, 0);

  // An uncached series is judged by its name, so it never resumes without the gate's say.
  router->go("/home");
  asked.clear();
  // Waits for the question and not for a route, as what the gate is asked is the point of this
  // half.
  model.open(static_cast<int>(HomeFocusLane::continueEpisodes), 0);
  ASSERT_TRUE(waitFor([&] { return !asked.empty(); }));
  EXPECT_EQ(asked[0], (Asked{"home_series_ep:8", true, std::nullopt}));
}

// Searches depth first through the visual children, which also finds items made by a repeater,
// whose QObject parent need not be the item they lie in. The first match wins, so a name used in
// several lanes, such as laneItem0, has to be looked up from within one lane. A null item gives
// null.
QQuickItem* named(QQuickItem* item, const QString& name) {
  if (!item || item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = named(child, name)) return found;
  }
  return nullptr;
}

// The lanes on the classic home, walked with keys offscreen: the card shows above the top
// channels, while focus follows the lanes' fixed order (the card after the top channels).
TEST(HomeScreenClassicLanes, DownWalksThePosterLanesTheChannelsAndTheLastChannelCard) {
  home::test::ClassicHomeProgram program;
  test::QmlScene scene(R"(
import QtQuick
import Tarvio.Home
HomeScreen { objectName: "home" }
)",
                       1280, 1400, program.page());
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  auto& window = scene.window();
  // The walk below counts its steps from this first navigation item, so it has to hold the focus
  // before the first key.
  ASSERT_TRUE(test::waitUntil([&] { return test::activeFocusName(window) == "homeNav0"; }, 2000));
  auto* lanes = named(scene.root(), QStringLiteral("homeClassicSections"));
  ASSERT_NE(lanes, nullptr);
  auto* model = lanes->property("model").value<HomeClassicSectionsViewModel*>();
  ASSERT_NE(model, nullptr);
  // The later lookup of the card shows that the history brought it only if it was absent here.
  EXPECT_EQ(named(lanes, QStringLiteral("lastChannelCard")), nullptr);  // nothing yet
  Sources sources;
  sources.top = frame::TopContentHome{.movies = {movie(1), movie(2)}, .channels = channels(1, 3)};
  sources.continueMovies = {movie(3)};
  sources.zapHistory = {channel(7), channel(8)};
  // Replaces all sources at once: two top movies, one movie to continue, three top channels and a
  // history of two, which is the least that gives a last-channel card.
  model->setSources(sources);
  // The lanes' items have to be created and laid out before they can be found and their positions
  // compared.
  ASSERT_TRUE(test::waitForFrames(window, 3));
  auto* card = named(lanes, QStringLiteral("lastChannelCard"));
  auto* topChannels =
      named(lanes, "classicLane" + QString::number(int(HomeFocusLane::topChannels)));
  ASSERT_NE(card, nullptr);
  ASSERT_NE(topChannels, nullptr);
  // Compared in scene coordinates, as the two need not share a parent.
  EXPECT_LT(card->mapToScene({0, 0}).y(), topChannels->mapToScene({0, 0}).y());

  struct Step {
    int key;
    const char* focus;
  };
  // Each lane names its items from 0, so laneItem0 appears for three lanes. The step to the right
  // makes the move into the continue lane visible, as the name goes from laneItem1 back to
  // laneItem0. The next Down keeps the name, and only the arrival at the card one press later
  // shows that a lane was passed. The second Down on the card stays there, as nothing follows it.
  const Step steps[] = {
      {Qt::Key_Down, "homeNav3"},        {Qt::Key_Down, "laneItem0"},  // top movies
      {Qt::Key_Right, "laneItem1"},      {Qt::Key_Down, "laneItem0"},  // continue movies
      {Qt::Key_Down, "laneItem0"},                                     // top channels
      {Qt::Key_Down, "lastChannelCard"}, {Qt::Key_Down, "lastChannelCard"},
      {Qt::Key_Up, "laneItem0"},
  };
  for (const Step& step : steps) {
    test::pressKey(window, step.key);
    EXPECT_EQ(test::activeFocusName(window).toStdString(), step.focus) << step.key;
  }
  // Checked after the walk, so warnings from creating the lanes, filling them and moving the focus
  // all count.
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

}  // namespace

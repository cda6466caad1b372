#include "home/cosmic_home_sources.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/frame/frame_test_fixture.h"
#include "app/home/cosmic_home_catalogue.h"
#include "app/home/home_hero_card_heroes.h"
#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/home/home_hero_strings.h"
#include "frame/home/home_last_activity_providers.h"
#include "frame/home/top_content_providers.h"
#include "home/cosmic_home_view_model.h"
#include "operator_panel.h"

using namespace tarvio;
using namespace tarvio::home;
using namespace std::chrono_literals;
using support::blockingWait;
using support::state::ProviderContainer;
using test_panel::OperatorPanel;

namespace {

constexpr const char* kAppKey = "loopback-app-key";
// More movies and series than the twelve the recently added lanes show.
constexpr test_panel::CatalogueSize kCatalogue{
    .vodCategories = 2, .moviesPerCategory = 8, .seriesCategories = 2, .seriesPerCategory = 7};

data::VodStream movie(std::int64_t id, bool adult = false) {
  data::VodStream m;
  m.streamId = id;
  m.name = "Movie " + std::to_string(id);
  m.streamIcon = "http://127.0.0.1/p/" + std::to_string(id) + ".png";
  m.isAdult = adult;
  return m;
}

data::SeriesListItem series(std::int64_t id, std::string name) {
  data::SeriesListItem s;
  s.seriesId = id;
  s.name = std::move(name);
  return s;
}

std::vector<std::int64_t> idsOf(const CosmicCoverListModel& model) {
  std::vector<std::int64_t> ids;
  for (const auto& item : model.items()) {
    if (const auto* m = std::get_if<CosmicMovieCover>(&item)) ids.push_back(m->movie.streamId);
    if (const auto* s = std::get_if<CosmicSeriesCover>(&item)) ids.push_back(s->series.seriesId);
    if (const auto* l = std::get_if<CosmicLiveCover>(&item)) ids.push_back(l->stream.streamId);
  }
  return ids;
}

class CosmicHomeSourcesTest : public ::testing::Test, public frame::test::FrameFixture {
 protected:
  CosmicHomeSourcesTest() : FrameFixture(kCatalogue) { operatorPanel.start(); }

  std::unique_ptr<ProviderContainer> container() {
    data::OperatorSettings settings;
    settings.panelApiHosts = operatorPanel.baseUrls();
    settings.appKey = kAppKey;
    return std::make_unique<ProviderContainer>(overrides({
        frame::topContentApiClientProvider.overrideWith([settings](support::state::Ref&) {
          return std::make_shared<catalogue::TopContentApiClient>(settings, 3s, 3s);
        }),
    }));
  }
  void signIn(ProviderContainer& c) {
    ASSERT_TRUE(
        blockingWait(c.notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
  }
  std::size_t topContentRequests() {
    return operatorPanel.address(0).requests(OperatorPanel::kTopContentPath).size();
  }
  // Waits until the count of top-content requests stays put for a while.
  std::size_t settledTopContentRequests() {
    std::size_t seen = topContentRequests();
    for (int quiet = 0; quiet < 4;) {
      spin(100);
      const std::size_t now = topContentRequests();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
    }
    return seen;
  }
  void TearDown() override { spin(300); }  // the sign-in's loads end before the panels go

  OperatorPanel operatorPanel{kAppKey};
};

}  // namespace

// Signed in to the loopback panel: the live strip's channels (their guide loaded), the first
// twelve recently added titles and the top rows reach the lanes' models and the view model's
// counts.
TEST_F(CosmicHomeSourcesTest, LanesFillFromThePanelsCatalogue) {
  auto c = container();
  c->read(frame::topContentHomeProvider);
  signIn(*c);
  // Watched channels lead the strip, the most watched with its badge.
  auto live = c->read(frame::liveRepositoryProvider);
  const auto channels = blockingWait(live->getAllLiveStreams());
  ASSERT_GE(channels.size(), 3u);
  for (int times = 0; times < 3; ++times) blockingWait(live->recordWatch(channels[0]));
  blockingWait(live->recordWatch(channels[1]));
  // The whole catalogue cached before the home first reads its lanes.
  ASSERT_TRUE(home::test::cacheCatalogue(*c));
  // The top rows' stand-ins come from that catalogue.
  blockingWait(c->notifier(frame::topContentHomeProvider).refreshFromNetwork());
  CosmicHomeSources sources(*c);
  CosmicHomeViewModel view;
  sources.setViewModel(&view);
  auto* liveCovers = sources.coversOf(HomeFocusLane::topChannels);
  auto* recentMovies = sources.coversOf(HomeFocusLane::recentlyAddedMovies);
  auto* recentSeries = sources.coversOf(HomeFocusLane::recentlyAddedSeries);
  auto* topMovies = sources.coversOf(HomeFocusLane::topMovies);
  ASSERT_TRUE(waitFor(
      [&] {
        return liveCovers->count() > 0 && recentMovies->count() > 0 && recentSeries->count() > 0 &&
               topMovies->count() > 0;
      },
      8000))
      << liveCovers->count() << " " << recentMovies->count() << " " << recentSeries->count() << " "
      << topMovies->count();
  ASSERT_TRUE(waitFor([&] { return recentSeries->count() == 12; }, 4000));
  EXPECT_EQ(recentMovies->count(), 12);  // 16 in the catalogue
  EXPECT_GE(sources.sources().recentSeries.size(), 14u);
  ASSERT_TRUE(waitFor(
      [&] {
        const auto& items = liveCovers->items();
        return std::ranges::any_of(items, [](const auto& item) {
          return std::get<CosmicLiveCover>(item).trendingRank == 1;
        });
      },
      4000));
  for (const auto& item : liveCovers->items()) {
    const auto& cover = std::get<CosmicLiveCover>(item);
    if (cover.trendingRank) {
      EXPECT_TRUE(*cover.trendingRank >= 1 && *cover.trendingRank <= 3);
    }
  }
  const auto& order = view.laneOrder();
  EXPECT_EQ(order.front(), HomeFocusLane::topChannels);
  EXPECT_NE(std::find(order.begin(), order.end(), HomeFocusLane::recentlyAddedMovies), order.end());
  EXPECT_EQ(view.content(), sources.content());
  EXPECT_EQ(view.itemCount(HomeFocusLane::topChannels), liveCovers->count());
  const auto laneChannel = std::get<CosmicLiveCover>(liveCovers->items().front()).stream.streamId;
  // Its guide is asked of the panel (the answer may still be on its way).
  const auto guideAsked = [&] {
    for (const auto& request : panel.requests("/player_api.php")) {
      bool epg = false;
      bool ofLane = false;
      for (const auto& [key, value] : request.query) {
        epg = epg || (key == "action" && value.find("epg") != std::string::npos);
        ofLane = ofLane || (key == "stream_id" && value == std::to_string(laneChannel));
      }
      if (epg && ofLane) return true;
    }
    return false;
  };
  EXPECT_TRUE(waitFor(guideAsked, 6000));
}

// Genre rows pass the same adult test as the other lanes; a row emptied by it gets no lane, and
// rows past the fortieth get none either.
TEST_F(CosmicHomeSourcesTest, GenreRowsLeaveAdultTitlesOutAndStopAtForty) {
  CosmicHomeSources sources;  // no program: only what is handed over
  CosmicHomeViewModel view;
  sources.setViewModel(&view);
  auto adultSeries = series(77, "XXX Night");
  adultSeries.categoryName = "Adult";
  data::HomeGenreBrowseData genres;
  genres.recommendations = data::HomeGenreBrowseRow{
      "Recommended", {{.movie = movie(1)}, {.movie = movie(2, true)}, {.series = series(3, "S")}}};
  genres.rows.push_back({"Action", {{.movie = movie(10)}, {.movie = movie(11, true)}}});
  genres.rows.push_back({"Late", {{.movie = movie(20, true)}, {.series = adultSeries}}});
  for (int row = 2; row < 45; ++row) genres.rows.push_back({"Row", {{.movie = movie(100 + row)}}});
  auto given = sources.sources();
  given.genres = genres;
  sources.setSources(given);

  EXPECT_EQ(idsOf(*sources.coversOf(HomeFocusLane::genreRecommendations)),
            (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(idsOf(*sources.coversOf(HomeFocusLane::genreBrowse0)), (std::vector<std::int64_t>{10}));
  EXPECT_EQ(sources.coversOf(HomeFocusLane::genreBrowse1)->count(), 0);
  const auto& order = view.laneOrder();
  const auto has = [&](HomeFocusLane lane) {
    return std::find(order.begin(), order.end(), lane) != order.end();
  };
  EXPECT_TRUE(has(HomeFocusLane::genreRecommendations));
  EXPECT_TRUE(has(HomeFocusLane::genreBrowse0));
  EXPECT_FALSE(has(HomeFocusLane::genreBrowse1));
  EXPECT_TRUE(has(HomeFocusLane::genreBrowse39));
  // 45 rows, one of them emptied: 39 genre lanes, and the top lanes still close the list.
  const auto genreLanes = std::count_if(order.begin(), order.end(), isGenreBrowseLane);
  EXPECT_EQ(genreLanes, 39);
  EXPECT_EQ(order.back(), HomeFocusLane::topSeries);
  EXPECT_EQ(view.gutterLabelFor(HomeFocusLane::genreBrowse0), "Action");
}

// A lane's model changes in place: an equal list sends nothing, a longer one inserts at its end,
// a changed title updates its row; the model is never reset, so a focused tile keeps its place.
TEST_F(CosmicHomeSourcesTest, AnUpdateChangesTheRowsInPlace) {
  CosmicHomeSources sources;
  auto* model = sources.coversOf(HomeFocusLane::recentlyAddedMovies);
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  auto given = sources.sources();
  given.recentMovies = {movie(1), movie(2), movie(3)};
  sources.setSources(given);
  ASSERT_EQ(inserted.count(), 1);

  sources.setSources(given);  // the same lists again, as a change of another source brings
  given.liveChannels = {};
  sources.setSources(given);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(changed.count(), 0);

  given.recentMovies[1].name = "Renamed";
  given.recentMovies.push_back(movie(4));
  given.favoriteMovies = {3};
  sources.setSources(given);
  EXPECT_EQ(inserted.count(), 2);
  ASSERT_GE(changed.count(), 1);
  EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
  EXPECT_EQ(model->data(model->index(1), CosmicCoverListModel::titleRole).toString(), "Renamed");
  EXPECT_TRUE(model->data(model->index(2), CosmicCoverListModel::favoriteRole).toBool());

  given.recentMovies.resize(2);
  sources.setSources(given);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(model->count(), 2);
  EXPECT_EQ(resets.count(), 0);
}

// Without a session the top rows stay empty: the view asks the operator's panel once, not again
// on later empty updates; a new view asks once more.
TEST_F(CosmicHomeSourcesTest, EmptyTopContentAsksThePanelOncePerView) {
  operatorPanel.setTopContent(R"({"movies":[],"series":[],"channels":[]})");
  auto c = container();
  c->read(frame::topContentHomeProvider);
  const std::size_t before = settledTopContentRequests();
  CosmicHomeSources sources(*c);
  {
    CosmicHomeViewModel view;
    sources.setViewModel(&view);
    EXPECT_EQ(settledTopContentRequests(), before + 1);
    auto given = sources.sources();
    given.recentMovies = {movie(1)};
    sources.setSources(given);  // still empty top rows
    given.recentMovies = {movie(1), movie(2)};
    sources.setSources(given);
    EXPECT_EQ(settledTopContentRequests(), before + 1);
    sources.setViewModel(nullptr);
  }
  CosmicHomeViewModel next;
  sources.setViewModel(&next);
  EXPECT_EQ(settledTopContentRequests(), before + 2);
}

// The countdown of the last-activity lane reaches its continue card as the idle chip; the movie
// card never shows one.
TEST_F(CosmicHomeSourcesTest, TheSeriesCardShowsTheSecondsLeftBeforeItsLaneHides) {
  auto c = container();
  signIn(*c);
  CosmicHomeSources sources(*c);
  CosmicHomeViewModel view;
  sources.setViewModel(&view);
  ASSERT_TRUE(waitFor([&] { return !c->read(frame::homeLastActivityCosmicProvider).isLoading(); }));
  spin(300);  // the sign-in's own picks land first
  frame::HomeLastActivityCosmicModel picks;
  picks.seriesHero = home::test::seriesHero();
  picks.movieHero = home::test::movieHero();
  c->notifier(frame::homeLastActivityCosmicProvider).publishOutcome(picks, nullptr);
  ASSERT_TRUE(waitFor([&] {
    return sources.seriesActivity()->showsCard() && sources.movieActivity()->showsCard();
  }));
  auto* series = sources.seriesActivity()->card();
  auto* movie = sources.movieActivity()->card();
  EXPECT_TRUE(series->idleChipText().isEmpty());

  view.onLaneFocused(HomeFocusLane::lastActivity);
  ASSERT_TRUE(view.idleDockSec());
  EXPECT_EQ(series->idleChipText().toStdString(),
            frame::HomeHeroStrings::idleChipText(*view.idleDockSec()));
  EXPECT_TRUE(series->idleChipText().startsWith(QStringLiteral("Ascunde în ")));
  EXPECT_TRUE(movie->idleChipText().isEmpty());

  view.onLaneFocused(HomeFocusLane::continueMovies);
  EXPECT_TRUE(series->idleChipText().isEmpty());
  EXPECT_TRUE(movie->idleChipText().isEmpty());
}

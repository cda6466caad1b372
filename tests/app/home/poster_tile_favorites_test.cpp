/*
 * Checks that toggling a poster's star saves or removes the title in the favourites and that other
 * stars for the same title follow. Each test signs in to the panel first, and the star tests then
 * list the All categories so that the cache can resolve the title. Stars are view models bound to
 * one container; the refusal test calls the shared favourites object directly to see its result.
 * Toggles through a star finish asynchronously, so the tests wait for the star to settle before
 * reading the repository.
 */
#include "home/poster_tile_favorites.h"

#include <memory>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "home/poster_favorite_star_view_model.h"

// The tiles' stars over the loopback panel's catalogue in a temporary database: one shared set
// per container, the toggle storing the cache's whole record, never a tile's few fields.
namespace {

using namespace tarvio;
using namespace tarvio::home;
using support::blockingWait;
using Kind = PosterTileFavorites::Kind;

// Owns the container, the service scopes and the star view models for one test. The panel offers 2
// × 4 = 8 movies and 3 series.
class PosterTileFavoritesTest : public ::testing::Test, public frame::test::FrameFixture {
 protected:
  PosterTileFavoritesTest()
      : FrameFixture({.vodCategories = 2,
                      .moviesPerCategory = 4,
                      .seriesCategories = 1,
                      .seriesPerCategory = 3}) {}
  void SetUp() override {
    c = catalogueContainer();
    // The four providers are passed along with the sign-in so that they have settled before a test
    // selects a category or reads the cache.
    ASSERT_TRUE(signInAndSettle(*c, credentials(), frame::vodCategoriesProvider,
                                frame::vodMoviesProvider, frame::seriesCategoriesProvider,
                                frame::seriesListProvider));
  }
  void TearDown() override {
    // The stars go first, since they work through the container that is ended next.
    stars.clear();
    endAndSettle(c);
  }
  // The All category listed: the catalogue cache holds every title.
  void cacheAll() {
    // Only the category's id is filled in; selecting it is enough to list every movie. Both
    // selections are waited for, so the cache is ready when this returns.
    data::VodCategory movies;
    movies.categoryId = catalogue::VodRepository::kAllId;
    blockingWait(c->notifier(frame::vodMoviesProvider).selectCategory(movies));
    data::SeriesCategory series;
    series.categoryId = catalogue::SeriesRepository::kAllId;
    blockingWait(c->notifier(frame::seriesListProvider).selectCategory(series));
  }
  // Builds a star the way QML would: properties first, then the services, then componentComplete.
  // The returned pointer stays valid while the vector grows, because the vector moves the owning
  // pointers and not the view models; it ends when stars is cleared.
  PosterFavoriteStarViewModel* star(double id, bool series = false) {
    auto vm = std::make_unique<PosterFavoriteStarViewModel>();
    vm->setSeries(series);
    vm->setItemId(id);
    scopes.push_back(std::make_unique<frame::ServiceScope>(*c));
    vm->setServices(scopes.back().get());
    vm->componentComplete();
    stars.push_back(std::move(vm));
    return stars.back().get();
  }
  std::unique_ptr<support::state::ProviderContainer> c;
  std::vector<std::unique_ptr<frame::ServiceScope>> scopes;
  std::vector<std::unique_ptr<PosterFavoriteStarViewModel>> stars;
};

TEST_F(PosterTileFavoritesTest, AStarStoresTheCachedRecordAndEveryTileOfTheTitleFollows) {
  cacheAll();
  const auto& listed = panel.catalogue().movies().at(1);
  // Without a cached record the toggle would save nothing, so this precondition is checked before
  // any star is made.
  ASSERT_TRUE(
      blockingWait(c->read(frame::vodRepositoryProvider)->resolveCachedMovie(listed.streamId)));
  auto* one = star(static_cast<double>(listed.streamId));
  auto* other = star(static_cast<double>(listed.streamId));         // the same movie in another row
  // Movie and series ids are separate number ranges, so a series star with the movie's number must
  // stay off when the movie is saved.
  auto* series = star(static_cast<double>(listed.streamId), true);  // a series of that number
  ASSERT_FALSE(one->favorite());
  one->toggle();
  // Waiting for busy to end as well as for the star to light means the toggle is over before the
  // repository is read.
  ASSERT_TRUE(waitFor([&] { return one->favorite() && !one->busy(); }));
  EXPECT_TRUE(other->favorite());
  EXPECT_FALSE(series->favorite());
  // The favourite is the cache's whole record: it plays from the same address as the listed one.
  auto repository = c->read(frame::vodRepositoryProvider);
  const auto favorites = blockingWait(repository->getFavoriteMovies());
  ASSERT_EQ(favorites.size(), 1u);
  // The saved favourite is compared with the cache field by field, including the extension,
  // category and icon, which a favourite built from the id alone would lack.
  const auto cached = blockingWait(repository->resolveCachedMovie(listed.streamId));
  ASSERT_TRUE(cached);
  EXPECT_EQ(favorites.front().streamId, listed.streamId);
  EXPECT_EQ(favorites.front().name, cached->name);
  EXPECT_EQ(favorites.front().containerExtension, cached->containerExtension);
  EXPECT_EQ(favorites.front().categoryId, cached->categoryId);
  EXPECT_EQ(favorites.front().streamIcon, cached->streamIcon);
  // Off again from the other tile: both follow.
  other->toggle();
  // The toggle ran on the other star, so its busy flag is the one to wait for, while the first
  // star shows that the change reached it.
  ASSERT_TRUE(waitFor([&] { return !one->favorite() && !other->busy(); }));
  EXPECT_TRUE(blockingWait(repository->getFavoriteMovies()).empty());
}

TEST_F(PosterTileFavoritesTest, ATitleTheCacheDoesNotHoldIsNeverSaved) {
  // Nothing listed yet beyond the categories, and an id the panel never had.
  auto favorites = c->read(posterTileFavoritesProvider);
  for (const auto kind : {Kind::movie, Kind::series}) {
    SCOPED_TRACE(kind == Kind::movie ? "movie" : "series");
    // The toggle's result is false for an unknown id and for 0 alike, and the empty lists below
    // confirm that nothing was stored under either kind.
    EXPECT_FALSE(blockingWait(favorites->toggle(kind, 987654)));
    EXPECT_FALSE(blockingWait(favorites->toggle(kind, 0)));
  }
  EXPECT_TRUE(blockingWait(c->read(frame::vodRepositoryProvider)->getFavoriteMovies()).empty());
  EXPECT_TRUE(blockingWait(c->read(frame::seriesRepositoryProvider)->getFavoriteSeries()).empty());
}

TEST_F(PosterTileFavoritesTest, ASeriesStarTogglesTheCachedSeries) {
  cacheAll();
  const auto& listed = panel.catalogue().series().at(0);
  // The series flag selects the series repository; the same id without it would be looked up as a
  // movie.
  auto* one = star(static_cast<double>(listed.seriesId), true);
  one->toggle();
  ASSERT_TRUE(waitFor([&] { return one->favorite() && !one->busy(); }));
  const auto favorites =
      blockingWait(c->read(frame::seriesRepositoryProvider)->getFavoriteSeries());
  ASSERT_EQ(favorites.size(), 1u);
  EXPECT_EQ(favorites.front().seriesId, listed.seriesId);
  EXPECT_EQ(favorites.front().name, listed.name);
}

}  // namespace

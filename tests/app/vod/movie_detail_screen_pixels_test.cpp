// The movie page under X on the loopback panel: the poster of the movie, the filled "Redă"
// button and the title drawn on the wide page; the title bar's star and the similar movies'
// posters on the narrow one. PNGs land in the test's folder for review.
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/catalogue/vod_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/pixel_regions.h"
#include "support/quick/qml_test_util.h"
#include "test_pictures.h"
#include "vod/movie_detail_screen_view_model.h"
#include "vod_screen_session.h"

namespace tarvio::vod {
namespace {

using tarvio::test::countMatching;
using tarvio::test::nearColour;
using tarvio::test::PixelRegion;
using tarvio::test::sceneRect;

// The colour the test panel paints into the picture of this movie id, so a match shows whose
// poster was drawn, not merely that one was.
QColor patternOf(int id) { return QColor::fromRgb(test_panel::TestPictures::patternColor(id)); }

constexpr char kMoviePage[] =
    "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Ui\nimport Tarvio.Vod\n"
    "FocusScope { id: root; focus: true; AppPaletteScope.themeId: \"dark_premium\"\n"
    "  property ServiceScope services\n"
    "  MovieDetailScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
    "                      services: root.services } }";

// Starts a session against the test panel and opens movie 20001 on its router before each test.
// The tests then build the page at their own size, call shown() to wait for it and count matching
// pixels in the grabbed image.
class MovieDetailScreenPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    test::VodScreenSession::Options options;
    // Six movies in the one category leave five for the similar strip.
    options.size = {
        .vodCategories = 1, .moviesPerCategory = 6, .seriesCategories = 1, .seriesPerCategory = 1};
    options.preparePanel = [](test_panel::TestPanel& panel) { panel.servePictureAddresses(); };
    options.overrides.push_back(test::VodScreenSession::localMetadata());
    session = std::make_unique<test::VodScreenSession>(options);
    ASSERT_TRUE(session->ready());
    auto repository = session->container().read(frame::vodRepositoryProvider);
    // As the catalogue lists it: with its poster address.
    const auto listed = support::blockingWait(repository->getMoviesForCategory("101", "Movies 1"));
    ASSERT_FALSE(listed.empty());
    const auto& movie = listed.front();
    // The poster checks depend on these ids: 20001 is the page's movie and 20002 the first similar
    // one.
    ASSERT_EQ(movie.streamId, 20001);
    ASSERT_FALSE(movie.streamIcon.empty());
    // The listed record travels with the route, so the page has the poster address from it.
    session->router().push("/movies/20001", movie);
  }
  void TearDown() override { session.reset(); }

  // The page at this size once it has its similar movies and drew their posters.
  QImage shown(tarvio::test::QmlScene& scene, const char* name) {
    auto* vm = scene.root()
                   ->findChild<QQuickItem*>("screen")
                   ->property("screenState")
                   .value<MovieDetailScreenViewModel*>();
    // A null image is returned when the page has no state object; the callers assert on that
    // before counting pixels.
    EXPECT_TRUE(vm);
    if (!vm) return {};
    // Similar movies can arrive after the details, so both are waited for.
    EXPECT_TRUE(tarvio::test::waitUntil([&] { return !vm->loading() && vm->hasSimilar(); }, 8000));
    EXPECT_TRUE(tarvio::test::waitUntil(
        [&] {
          // One ready picture ends the wait. It may be the poster or a tile, so the pixel counts
          // remain the real check.
          for (auto* picture :
               tarvio::test::visualItemsNamed(scene.root(), QStringLiteral("picture"))) {
            if (picture->property("status").toInt() == 1) return true;  // Image.Ready
          }
          return false;
        },
        8000));
    // Ready means the image is loaded, not yet painted; the extra frames let it reach the window
    // before the grab.
    tarvio::test::waitForFrames(scene.window(), 6);
    QImage image = scene.window().grabWindow();
    image.save(QDir::current().filePath(QStringLiteral("movie_detail_%1.png").arg(name)));
    return image;
  }

  std::unique_ptr<test::VodScreenSession> session;
};

TEST_F(MovieDetailScreenPixels, TheWidePageDrawsThePosterThePlayButtonAndTheTitle) {
  tarvio::test::QmlScene scene(kMoviePage, 1280, 720, session->services());
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  scene.root()->forceActiveFocus();
  const QImage image = shown(scene, "wide");
  ASSERT_FALSE(image.isNull());
  auto* poster = scene.root()->findChild<QQuickItem*>("moviePoster");
  auto* play = scene.root()->findChild<QQuickItem*>("movie_play");
  auto* title = scene.root()->findChild<QQuickItem*>("movieTitle");
  ASSERT_TRUE(poster && play && title);
  const QRect posterAt = sceneRect(poster);
  // A quarter of the poster's area has to be within 30 of the pattern colour, which leaves room
  // for scaling, rounding and anything drawn on top.
  const PixelRegion picture{"poster", posterAt,
                            [](QColor c) { return nearColour(c, patternOf(20001), 30); },
                            posterAt.width() * posterAt.height() / 4};
  EXPECT_GE(countMatching(image, picture), picture.atLeast);
  auto* box = play->findChild<QQuickItem*>("detailButtonBox");
  ASSERT_TRUE(box);
  // The expected fill is read from the button itself, so the test asks whether that colour reached
  // the screen and does not depend on the theme's value.
  const QColor fill = box->property("color").value<QColor>();
  const QRect playAt = sceneRect(play);
  // A third of the area suffices because the label covers part of the fill.
  const PixelRegion button{"play", playAt, [&](QColor c) { return nearColour(c, fill, 20); },
                           playAt.width() * playAt.height() / 3};
  EXPECT_GE(countMatching(image, button), button.atLeast);
  // Glyphs cover little of their box, so 40 light pixels are enough to tell drawn text from a bare
  // dark page.
  const PixelRegion name{"title", sceneRect(title), [](QColor c) { return c.lightness() > 180; },
                         40};
  EXPECT_GE(countMatching(image, name), name.atLeast);
  // Done while the scene still lives and before TearDown drops the session behind it.
  scene.releasePictures();
}

TEST_F(MovieDetailScreenPixels, TheNarrowPageDrawsTheStarAndTheSimilarPosters) {
  // At 719 wide the page takes its narrow layout, with the title bar and its star.
  tarvio::test::QmlScene scene(kMoviePage, 719, 1100, session->services());
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  scene.root()->forceActiveFocus();
  const QImage image = shown(scene, "narrow");
  ASSERT_FALSE(image.isNull());
  auto* star = scene.root()->findChild<QQuickItem*>("movieStar");
  ASSERT_TRUE(star);
  // The outlined star: thin light strokes on the dark bar.
  const PixelRegion drawnStar{"star", sceneRect(star), [](QColor c) { return c.lightness() > 150; },
                              8};
  EXPECT_GE(countMatching(image, drawnStar), drawnStar.atLeast);
  // The strip's first tile shows the category's next movie, 20002.
  const auto tiles = tarvio::test::visualItemsNamed(scene.root(), QStringLiteral("similar_0"));
  // first() on an empty list would be invalid, so the test stops here if the strip has no tile.
  ASSERT_FALSE(tiles.isEmpty());
  const QRect tileAt = sceneRect(tiles.first());
  // The share is lower than for the main poster, a sixth, as the rectangle is that of the whole
  // tile and not of its picture alone.
  const PixelRegion similar{"similar", tileAt,
                            [](QColor c) { return nearColour(c, patternOf(20002), 30); },
                            tileAt.width() * tileAt.height() / 6};
  EXPECT_GE(countMatching(image, similar), similar.atLeast);
  scene.releasePictures();
}

}  // namespace
}  // namespace tarvio::vod

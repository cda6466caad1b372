#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "ui/focus/tv_shell_back_registration.h"
#include "ui/focus/tv_shell_hooks.h"
#include "vod/movies_screen_view_model.h"
#include "vod/series_catalogue_traits.h"
#include "vod_screen_session.h"

namespace tarvio::vod {
namespace {

using frame::test::FrameFixture;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using tarvio::test::typeText;
using tarvio::test::waitUntil;

// The cap of a wait for a change the keys make: met at once on a quiet machine, and long enough
// for a frame on one loaded many times over.
constexpr int kSettleMs = 10000;

// The movies screen as the program shows it, on the loopback panel's movies, driven by keys.
class VodCatalogueScreenKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<test::VodScreenSession>(test::VodScreenSession::Options{
        .rememberedMovieCategory = "102", .rememberedMovie = 20310});
    ASSERT_TRUE(session->ready());
    ui::TvShellHooks::shellIsWideLayout = [this] { return wide; };
    ui::TvShellHooks::shellFocusMainNavigation = [this] { ++mainNavigation; };
    ui::TvShellHooks::shellGoHome = [this] { ++wentHome; };
  }
  void TearDown() override {
    releaseScene();
    scene.reset();
    ui::TvShellHooks::clear();
    session.reset();
  }
  void show(int width = 1280, int height = 720, const std::string& screen = "MoviesScreen") {
    const std::string qml =
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Vod\nFocusScope { id: root; focus: "
        "true\n"
        "  property ServiceScope services\n"
        "  " +
        screen +
        " { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
        "                 services: root.services } }";
    scene = std::make_unique<QmlScene>(qml.c_str(), width, height, session->services());
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    scene->root()->forceActiveFocus();
    state = scene->root()
                ->findChild<QQuickItem*>("screen")
                ->property("screenState")
                .value<VodCatalogueScreenViewModel*>();
    ASSERT_TRUE(state);
  }
  void releaseScene() {
    if (scene) scene->releasePictures();
  }
  QQuickItem* focused() const { return scene->window().activeFocusItem(); }
  // Waits until the window has drawn `count` more frames.
  bool framesDrawn(int count) {
    for (int i = 0; i < count; ++i) {
      int swapped = 0;
      const auto connection = QObject::connect(&scene->window(), &QQuickWindow::frameSwapped,
                                               [&swapped] { ++swapped; });
      scene->window().update();
      const bool drawn = waitUntil([&] { return swapped > 0; }, kSettleMs);
      QObject::disconnect(connection);
      if (!drawn) return false;
    }
    return true;
  }
  bool focusOnGrid() const { return state->gridNode()->hasFocus(); }
  const frame::VodMoviesState& movies() const {
    return session->container().notifier(frame::vodMoviesProvider).state();
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    pressKey(scene->window(), k, m);
    FrameFixture::spin(60);
  }
  int railRowOf(const std::string& id) const {
    const auto& list = state->categoryList();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].id == id) return static_cast<int>(i);
    }
    return -1;
  }

  std::unique_ptr<test::VodScreenSession> session;
  std::unique_ptr<QmlScene> scene;
  VodCatalogueScreenViewModel* state = nullptr;
  bool wide = true;
  int mainNavigation = 0;
  int wentHome = 0;
};

TEST_F(VodCatalogueScreenKeysTest, FocusMovesBetweenTheRailTheSwitchAndThePostersByKeys) {
  ASSERT_NO_FATAL_FAILURE(show());
  // Entry: the remembered movie of the remembered category.
  ASSERT_TRUE(
      waitUntil([&] { return focusOnGrid() && movies().selectedCategoryId == "102"; }, 8000));
  ASSERT_TRUE(waitUntil(
      [&] { return movies().filtered.at(state->focusedIndex()).streamId == 20310; }, kSettleMs));
  const int entry = state->focusedIndex();
  EXPECT_EQ(entry, 9);
  auto* g = state->gridState();
  ASSERT_TRUE(waitUntil([&] { return g->hasRing(); }, kSettleMs))
      << "width " << g->boxWidth() << " attached " << g->attached() << " count " << g->itemCount()
      << " index " << g->focusedIndex() << " cell " << g->cellWidth() << " columns " << g->columns()
      << " ratio " << g->childAspectRatio();
  // Arrows move the index and the ring with it (five columns at this width).
  ASSERT_EQ(g->columns(), 5);
  const QRectF before = g->ringRect();
  const double beforeTop = before.y() + g->offset();
  key(Qt::Key_Left);
  EXPECT_EQ(state->focusedIndex(), entry - 1);
  EXPECT_LT(g->ringRect().x(), before.x());
  key(Qt::Key_Down);
  EXPECT_EQ(state->focusedIndex(), entry - 1 + 5);
  // One row further down the content, wherever the grid scrolled to.
  EXPECT_NEAR(g->ringRect().y() + g->offset() - beforeTop, g->cellHeight() + g->spacing(), 0.5);
  // To the first row, then Up: the layout switch.
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  ASSERT_LT(state->focusedIndex(), 6);
  key(Qt::Key_Up);
  ASSERT_TRUE(waitUntil([&] { return state->toggleFocusNode()->hasFocus(); }, kSettleMs));
  // Down: the first cell.
  key(Qt::Key_Down);
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid(); }, kSettleMs));
  EXPECT_EQ(state->focusedIndex(), 0);
  // Left in column 0: the selected category's rail row; Right on it: the first cell.
  key(Qt::Key_Left);
  const int row = railRowOf("102");
  ASSERT_TRUE(waitUntil([&] { return state->rail()->nodeFor(row)->hasFocus(); }, kSettleMs));
  key(Qt::Key_Right);
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid(); }, kSettleMs));
  EXPECT_EQ(state->focusedIndex(), 0);
  EXPECT_TRUE(waitUntil([&] { return g->offset() == 0 && std::abs(g->ringRect().y() - 12) < 0.5; },
                        kSettleMs))
      << g->offset() << " " << g->ringRect().y();
  // Up on the rail's first row: the reload button.
  state->rail()->focusIndex(0);
  ASSERT_TRUE(waitUntil([&] { return state->firstRowNode()->hasFocus(); }, kSettleMs));
  key(Qt::Key_Up);
  EXPECT_TRUE(waitUntil([&] { return state->reloadFocusNode()->hasFocus(); }, kSettleMs));
}

TEST_F(VodCatalogueScreenKeysTest, TypingInTheSearchKeepsItsFocus) {
  ASSERT_NO_FATAL_FAILURE(show());
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid(); }, 8000));
  key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return state->property("searchOpen").toBool(); }, kSettleMs));
  QQuickItem* field = focused();
  ASSERT_TRUE(field);
  typeText(scene->window(), QStringLiteral("Movie 2031"));
  ASSERT_TRUE(waitUntil([&] { return movies().searchQuery == "Movie 2031" && !movies().isLoading; },
                        kSettleMs));
  FrameFixture::spin(200);
  // Every letter re-filtered and re-scrolled the grid; the field kept the focus.
  EXPECT_EQ(focused(), field);
  EXPECT_FALSE(focusOnGrid());
  EXPECT_FALSE(movies().filtered.empty());
}

TEST_F(VodCatalogueScreenKeysTest, NarrowBackClearsTheSelectionThenGoesHome) {
  wide = false;
  ASSERT_NO_FATAL_FAILURE(show(700, 900));
  ASSERT_TRUE(waitUntil([&] { return state->hasSelection(); }, 8000));
  EXPECT_FALSE(state->wide());
  ASSERT_TRUE(ui::TvShellBackRegistration::dispatchBack());
  ASSERT_TRUE(waitUntil([&] { return !state->hasSelection(); }, kSettleMs));
  ASSERT_TRUE(ui::TvShellBackRegistration::dispatchBack());
  EXPECT_EQ(wentHome, 1);
}

TEST_F(VodCatalogueScreenKeysTest, TheSearchTheRailAndOkOnTheMoviesScreen) {
  ASSERT_NO_FATAL_FAILURE(show());
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid(); }, 8000));
  EXPECT_EQ(focused()->objectName(), QStringLiteral("vodGrid"));
  // F3 opens the search; Back closes it onto the launcher; Down: the first category row,
  // whichever category is selected.
  key(Qt::Key_F3);
  ASSERT_TRUE(waitUntil([&] { return state->property("searchOpen").toBool(); }, kSettleMs));
  key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return state->searchFocusNode()->hasFocus(); }, kSettleMs));
  key(Qt::Key_Down);
  ASSERT_TRUE(waitUntil([&] { return state->firstRowNode()->hasFocus(); }, kSettleMs));
  EXPECT_EQ(state->firstRowNode()->objectName(), QStringLiteral("moviesCategory0"));
  // OK on another category: it is selected and, once loaded, focus is on its first movie.
  const int other = railRowOf("101");
  state->rail()->focusIndex(other);
  ASSERT_TRUE(waitUntil([&] { return state->rail()->nodeFor(other)->hasFocus(); }, kSettleMs));
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil(
      [&] { return movies().selectedCategoryId == "101" && focusOnGrid() && !movies().isLoading; },
      kSettleMs));
  EXPECT_EQ(state->focusedIndex(), 0);
  // Back in the movie grid is not the grid's: the focus stays.
  key(Qt::Key_Escape);
  EXPECT_TRUE(focusOnGrid());
  // OK opens the focused movie's page.
  key(Qt::Key_Right);
  ASSERT_EQ(state->focusedIndex(), 1);
  const std::int64_t id = movies().filtered.at(1).streamId;
  EXPECT_EQ(tarvio::test::visualItemsNamed(scene->root(), "movie_" + QString::number(id)).size(),
            1);
  key(Qt::Key_Return);
  EXPECT_TRUE(waitUntil(
      [&] { return session->router().location() == "/movies/" + std::to_string(id); }, kSettleMs));
  // A search without a match: the panel says so.
  state->searchController()->setText(QStringLiteral("no such title"));
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto shown = tarvio::test::visualItemsNamed(scene->root(), "vodPanelMessage");
        return !shown.empty() && shown.front()->isVisible() &&
               shown.front()->property("text").toString() == QStringLiteral("Niciun rezultat");
      },
      kSettleMs));
}

TEST_F(VodCatalogueScreenKeysTest, TheSeriesScreenByKeys) {
  ASSERT_NO_FATAL_FAILURE(show(1280, 720, "SeriesScreen"));
  const auto& series = session->container().notifier(frame::seriesListProvider).state();
  ASSERT_TRUE(waitUntil(
      [&] { return series.selectedCategoryId.has_value() && !series.filtered.empty(); }, 8000));
  state->focusGridColumn(true);
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid(); }, kSettleMs));
  EXPECT_EQ(state->gridNode()->objectName(), QStringLiteral("seriesGridFocus"));
  auto* g = state->gridState();
  ASSERT_TRUE(waitUntil([&] { return g->hasRing(); }, kSettleMs));
  const double x = g->ringRect().x();
  key(Qt::Key_Right);
  EXPECT_EQ(state->focusedIndex(), 1);
  EXPECT_GT(g->ringRect().x(), x);
  // Back in the series grid goes through the shell's handler: to the selected category.
  key(Qt::Key_Escape);
  const int row = railRowOf(*series.selectedCategoryId);
  ASSERT_TRUE(waitUntil([&] { return state->rail()->nodeFor(row)->hasFocus(); }, kSettleMs));
  // OK on it: the first series, the grid at its top; OK there opens its page.
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid(); }, kSettleMs));
  EXPECT_EQ(state->focusedIndex(), 0);
  EXPECT_DOUBLE_EQ(g->offset(), 0);
  // Ctrl+F opens the search; Back leaves it.
  key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return state->property("searchOpen").toBool(); }, kSettleMs));
  key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !state->property("searchOpen").toBool(); }, kSettleMs));
  state->focusGridColumn(true);
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid(); }, kSettleMs));
  ASSERT_TRUE(framesDrawn(2));  // the entry's second reveal, a frame later, is over
  EXPECT_EQ(state->focusedIndex(), 0);
  // Back again (the last Back's release went to the rail): still the shell's handler.
  key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return state->rail()->nodeFor(row)->hasFocus(); }, kSettleMs))
      << mainNavigation;
  state->focusGridColumn(true);
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid(); }, kSettleMs));
  const std::int64_t id = series.filtered.at(0).seriesId;
  key(Qt::Key_Return);
  EXPECT_TRUE(waitUntil(
      [&] { return session->router().location() == "/series/" + std::to_string(id); }, kSettleMs));
}

// A refresh the panel fails: its error stands above the titles, which stay.
TEST_F(VodCatalogueScreenKeysTest, AFailedRefreshShowsItsErrorOverTheKeptTitles) {
  ASSERT_NO_FATAL_FAILURE(show());
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid() && !movies().filtered.empty(); }, 8000));
  const std::size_t kept = movies().filtered.size();
  session->fixture().panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500),
                                    "get_vod_streams");
  state->refreshLists();
  ASSERT_TRUE(waitUntil([&] { return movies().error.has_value() && !movies().isLoading; }, 8000));
  EXPECT_EQ(movies().filtered.size(), kept);
  const auto error = tarvio::test::visualItemsNamed(scene->root(), "vodListError");
  ASSERT_EQ(error.size(), 1);
  EXPECT_TRUE(waitUntil([&] { return error.front()->isVisible(); }, kSettleMs));
  EXPECT_EQ(error.front()->property("text").toString().toStdString(), *movies().error);
  const auto grid = tarvio::test::visualItemsNamed(scene->root(), "vodGrid");
  ASSERT_EQ(grid.size(), 1);
  // Below the error, not under it.
  EXPECT_GE(grid.front()->mapToScene(QPointF(0, 0)).y(),
            error.front()->mapToScene(QPointF(0, error.front()->height())).y() - 0.5);
  EXPECT_TRUE(grid.front()->isVisible());
  session->fixture().panel.clearFaults();
}

// The category column without categories: "Nu există categorii" while none are there and none
// load (the panel's answer always brings the virtual ones; an account switch empties the list),
// the load's error for a failed one; the rail is gone in both.
TEST_F(VodCatalogueScreenKeysTest, TheCategoryColumnSaysWhenThereAreNoCategories) {
  ASSERT_NO_FATAL_FAILURE(show());
  ASSERT_TRUE(waitUntil([&] { return focusOnGrid() && !state->categoryList().empty(); }, 8000));
  EXPECT_EQ(tarvio::test::visualItemsNamed(scene->root(), "categoryRail").size(), 1U);
  auto& categories = session->container().notifier(frame::vodCategoriesProvider);
  // The wide layout's column (the narrow layout's panel stays hidden).
  const auto shown = [&](const std::string& text) {
    return waitUntil(
        [&] {
          int visible = 0;
          bool saying = false;
          for (QQuickItem* item :
               tarvio::test::visualItemsNamed(scene->root(), "vodCategoryMessage")) {
            if (!item->isVisible()) continue;
            ++visible;
            saying = item->property("text").toString().toStdString() == text;
          }
          return visible == 1 && saying;
        },
        kSettleMs);
  };
  auto& panel = session->fixture().panel;
  categories.reset();
  ASSERT_TRUE(categories.state().categories.empty());
  EXPECT_EQ(state->categoryPanelView(), VodCatalogueScreenViewModel::CategoryPanel::Empty);
  EXPECT_TRUE(shown("Nu există categorii"));
  EXPECT_TRUE(tarvio::test::visualItemsNamed(scene->root(), "categoryRail").empty());

  panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500), "get_vod_categories");
  support::blockingWait(categories.load(true));
  ASSERT_TRUE(categories.state().error.has_value());
  EXPECT_EQ(state->categoryPanelView(), VodCatalogueScreenViewModel::CategoryPanel::Error);
  EXPECT_FALSE(categories.state().error->empty());
  EXPECT_TRUE(shown(*categories.state().error)) << *categories.state().error;
  panel.clearFaults();
}

// The series posters carry the favourite star, and a star saves the series; the continue
// category's posters have none.
TEST_F(VodCatalogueScreenKeysTest, TheSeriesPostersHaveTheStarButTheContinueRowsNone) {
  const data::SeriesEpisode episode = test::firstSeriesEpisode(40002, 2);
  support::blockingWait(session->container()
                            .read(frame::seriesRepositoryProvider)
                            ->saveEpisodeProgress(episode, 400, 1000));
  ASSERT_NO_FATAL_FAILURE(show(1280, 720, "SeriesScreen"));
  const auto& series = session->container().notifier(frame::seriesListProvider).state();
  ASSERT_TRUE(waitUntil(
      [&] { return series.selectedCategoryId.has_value() && !series.filtered.empty(); }, 8000));
  const std::int64_t id = series.filtered.at(0).seriesId;
  const QString name = QStringLiteral("series_%1").arg(id);
  QQuickItem* star = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto tiles = tarvio::test::visualItemsNamed(scene->root(), name);
        if (tiles.isEmpty()) return false;
        const auto stars = tarvio::test::visualItemsNamed(tiles.front(), "posterStar");
        star = stars.isEmpty() ? nullptr : stars.front();
        return star != nullptr;
      },
      kSettleMs));
  ASSERT_TRUE(framesDrawn(2));
  const QPoint centre = star->mapToScene(QPointF(star->width() / 2, star->height() / 2)).toPoint();
  QTest::mouseClick(&scene->window(), Qt::LeftButton, Qt::NoModifier, centre);
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto ids = session->container().read(frame::seriesFavoriteIdsProvider);
        return ids.value() && ids.value()->count(id) > 0;
      },
      kSettleMs));
  EXPECT_TRUE(star->property("favorite").toBool());
  EXPECT_NE(session->router().location(), "/series/" + std::to_string(id))
      << "the star opens nothing";

  const int row = railRowOf(SeriesCatalogueTraits::kContinueId);
  ASSERT_GE(row, 0);
  state->railSelect(row);
  ASSERT_TRUE(waitUntil(
      [&] {
        return series.selectedCategoryId == SeriesCatalogueTraits::kContinueId &&
               series.filtered.size() == 1 &&
               !tarvio::test::visualItemsNamed(scene->root(), "series_30001").isEmpty();
      },
      kSettleMs));
  ASSERT_TRUE(framesDrawn(2));
  const auto tile = tarvio::test::visualItemsNamed(scene->root(), "series_30001").front();
  EXPECT_TRUE(tile->property("continueWatching").toBool());
  EXPECT_TRUE(tarvio::test::visualItemsNamed(tile, "posterStar").isEmpty());
}

}  // namespace
}  // namespace tarvio::vod

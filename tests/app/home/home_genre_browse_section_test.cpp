// The classic home's genre section: which rows it shows, and the home's keys through the cards
// and the genre lanes offscreen.
#include <gtest/gtest.h>

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/home/classic_home_program.h"
#include "home/home_focus_lane.h"
#include "home/home_genre_browse_section_view_model.h"
#include "home/home_genre_title_style.h"
#include "home/home_last_activity_section_view_model.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio;
using home::HomeGenreBrowseSectionViewModel;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;

namespace {

// An item holds an optional movie and an optional series, in that order; this fills the first and
// leaves the second empty.
data::HomeGenreBrowseItem movie(std::int64_t id, std::string name, bool adult = false) {
  data::VodStream m;
  m.streamId = id;
  m.name = std::move(name);
  m.isAdult = adult;
  return {m, std::nullopt};
}

data::HomeGenreBrowseItem series(std::int64_t id, std::string name) {
  data::SeriesListItem s;
  s.seriesId = id;
  s.name = std::move(name);
  return {std::nullopt, s};
}

data::HomeGenreBrowseRow row(std::string label, std::vector<data::HomeGenreBrowseItem> items) {
  return {std::move(label), std::move(items)};
}

// Rows carry their lane as a plain int, which leaves room for kPlainRow beside the enum's values.
int lane(home::HomeFocusLane l) { return static_cast<int>(l); }

// A missing value stands for data still loading and an empty one for data without rows; both must
// give no rows. Adult titles are dropped, and a row left with no titles goes with them.
TEST(HomeGenreBrowseSection, RowsFollowTheDataAndAnEmptyOneShowsNothing) {
  using L = home::HomeFocusLane;
  struct Case {
    const char* what;
    std::optional<data::HomeGenreBrowseData> data;
    // The recommendations row takes its title from the text passed to rowsOf, so its own label
    // \"r\" must not show up here, while genre rows keep their labels.
    std::vector<std::pair<std::string, int>> rows;  // title, lane
  };
  // One entry with both halves filled, under different ids, so the route shows which half was
  // used: 7 for the movie, 70 for the series.
  data::HomeGenreBrowseItem both = movie(7, "Both movie");
  both.series = series(70, "Both series").series;
  std::vector<data::HomeGenreBrowseRow> many;
  // 42 rows are two more than the 40 genre lanes, so the last two have to do without one.
  for (int i = 0; i < 42; ++i) many.push_back(row("Row " + std::to_string(i), {movie(i + 1, "M")}));
  const Case cases[] = {
      {"loading", std::nullopt, {}},
      {"empty", data::HomeGenreBrowseData{}, {}},
      {"recommendations alone",
       data::HomeGenreBrowseData{row("r", {movie(1, "A")}), {}},
       {{"Recomandate", lane(L::genreRecommendations)}}},
      {"rows alone",
       data::HomeGenreBrowseData{std::nullopt,
                                 {row("Drama", {series(2, "B")}), row("Comedy", {movie(3, "C")})}},
       {{"Drama", lane(L::genreBrowse0)}, {"Comedy", lane(L::genreBrowse1)}}},
      {"only adult titles",
       data::HomeGenreBrowseData{row("r", {movie(4, "XXX", true)}),
                                 {row("Adult", {movie(5, "X", true)})}},
       {}},
      {"an adult row keeps the lanes of the others",
       data::HomeGenreBrowseData{std::nullopt,
                                 {row("Adult", {movie(5, "X", true)}), row("Drama", {both})}},
       {{"Drama", lane(L::genreBrowse1)}}},
  };
  for (const Case& c : cases) {
    const auto rows =
        HomeGenreBrowseSectionViewModel::rowsOf(c.data, QStringLiteral("Recomandate"));
    // Stops the test on a wrong count, since the loop below indexes both vectors by the same i.
    ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].title.toStdString(), c.rows[i].first) << c.what;
      // The lane follows a row's place in the data, not its place on screen: with the adult row at
      // index 0 dropped, Drama is shown first but stays on genreBrowse1.
      EXPECT_EQ(rows[i].lane, c.rows[i].second) << c.what;
    }
  }
  // An entry with both a movie and a series opens the movie.
  const auto mixed = HomeGenreBrowseSectionViewModel::rowsOf(
      data::HomeGenreBrowseData{std::nullopt, {row("Drama", {both})}}, QString());
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_TRUE(mixed[0].entries[0].isMovie);
  EXPECT_EQ(HomeGenreBrowseSectionViewModel::routeOf(mixed[0].entries[0]), "/movies/7");
  // With isMovie false the id is taken as a series id and the route changes to match.
  EXPECT_EQ(HomeGenreBrowseSectionViewModel::routeOf({false, 70, {}, {}}), "/series/70");
  // Rows past the fortieth are plain rows without a lane.
  const auto past =
      HomeGenreBrowseSectionViewModel::rowsOf(data::HomeGenreBrowseData{std::nullopt, many}, {});
  ASSERT_EQ(past.size(), 42u);
  // Index 39 is the fortieth row and gets the last genre lane; index 40 is the first beyond it.
  EXPECT_EQ(past[39].lane, lane(L::genreBrowse39));
  EXPECT_EQ(past[40].lane, HomeGenreBrowseSectionViewModel::kPlainRow);
  EXPECT_EQ(past[41].lane, HomeGenreBrowseSectionViewModel::kPlainRow);
}

// The TV flag changes just the size of a section heading, 18 against 16. The gutter label takes no
// colour argument and brings its own, along with wider spacing and a second shadow.
TEST(HomeGenreTitleStyle, TheThreeStylesOfGenreHeadings) {
  using S = home::HomeGenreTitleStyle;
  const QColor gold(0xFFF5A623u);
  struct Case {
    const char* what;
    S::Style style;
    QColor colour;
    int size;
    int weight;
    double spacing;
    std::size_t shadows;
  };
  const Case cases[] = {
      {"section heading, TV", S::mobileSectionHeader(true, gold), gold, 18, 800, 0.3, 1},
      {"section heading", S::mobileSectionHeader(false, gold), gold, 16, 800, 0.3, 1},
      {"row title", S::mobileRowTitle(gold), gold, 15, 700, 0.25, 1},
      {"gutter label", S::tvGutterLabel(), QColor(0xFF7DD3FCu), 12, 800, 2.4, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.style.colour, c.colour) << c.what;
    EXPECT_EQ(c.style.pixelSize, c.size) << c.what;
    EXPECT_EQ(c.style.weight, c.weight) << c.what;
    EXPECT_DOUBLE_EQ(c.style.letterSpacing, c.spacing) << c.what;
    EXPECT_EQ(c.style.shadows.size(), c.shadows) << c.what;
  }
}

constexpr const char* kHome = R"(
import QtQuick
import Tarvio.Home
HomeScreen { objectName: "home" }
)";

// Searches depth first through the visual children and returns the first match, so with several
// rows of the same name it finds the first one. It walks childItems because delegates made by a
// Repeater are not QObject children that findChild would reach. A null item comes straight back as
// null.
QQuickItem* named(QQuickItem* item, const QString& name) {
  if (!item || item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = named(child, name)) return found;
  }
  return nullptr;
}

TEST(HomeScreenClassic, LiveTvTakesTheFocusAndDownFromTheCardsEntersTheGenreLanes) {
  // Declared before the scene, so the program outlives the page that uses it.
  home::test::ClassicHomeProgram program;
  test::QmlScene scene(kHome, 1280, 720, program.page());
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  auto& window = scene.window();
  // Focus arrives some time after loading, so the test waits up to two seconds for it; a key
  // pressed earlier would start from the wrong place.
  ASSERT_TRUE(test::waitUntil([&] { return activeFocusName(window) == "homeNav0"; }, 2000));
  // No genre data: not even the heading.
  auto* section = named(scene.root(), QStringLiteral("homeGenreSection"));
  ASSERT_NE(section, nullptr);
  EXPECT_FALSE(section->isVisible());
  auto* model = section->property("model").value<HomeGenreBrowseSectionViewModel*>();
  ASSERT_NE(model, nullptr);
  // Feeds the section's model directly, with two cards in the recommendations and one in Drama,
  // enough to move right in the first row and down into the second.
  model->setSource(data::HomeGenreBrowseData{row("r", {movie(1, "A"), series(2, "B")}),
                                             {row("Drama", {movie(3, "C")})}});
  // The section has to turn visible and create its rows before they can be looked up by name.
  ASSERT_TRUE(test::waitForFrames(window, 2));
  EXPECT_TRUE(section->isVisible());
  auto* heading = named(section, QStringLiteral("genreHeading"));
  EXPECT_TRUE(heading->isVisible());
  const QFont headingFont = heading->property("font").value<QFont>();
  EXPECT_EQ(headingFont.pixelSize(), 18);  // the TV layout's section heading
  EXPECT_EQ(headingFont.weight(), 800);
  const QFont rowFont =
      named(section, QStringLiteral("genreRowTitle"))->property("font").value<QFont>();
  EXPECT_EQ(rowFont.pixelSize(), 15);

  // Each key starts from where the one before left the focus, so the order of the steps matters
  // and one wrong landing upsets those after it.
  struct Step {
    int key;
    const char* focus;
  };
  // Cards are numbered anew in each row, so laneItem0 occurs in both. Moving right to laneItem1
  // first makes the next down visible as a change of name. The first up returns from Drama to the
  // recommendations, on the first card and not the second one left earlier; the next up leaves the
  // lanes. The last up finds nothing above homeNav1 and stays.
  const Step steps[] = {
      {Qt::Key_Down, "homeNav3"},   {Qt::Key_Down, "laneItem0"},  // the recommendations
      {Qt::Key_Right, "laneItem1"}, {Qt::Key_Down, "laneItem0"},  // the Drama row
      {Qt::Key_Up, "laneItem0"},    {Qt::Key_Up, "homeNav4"},     // above the top lane: Replay TV
      {Qt::Key_Up, "homeNav1"},     {Qt::Key_Up, "homeNav1"},
  };
  for (const Step& step : steps) {
    pressKey(window, step.key);
    EXPECT_EQ(activeFocusName(window).toStdString(), step.focus) << step.key;
  }
  // Fails on QML warnings too, such as a broken binding that leaves the focus path intact.
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

// Same start as the test above, but with a last activity to continue: its button comes between the
// navigation cards and the genre rows in both directions.
TEST(HomeScreenClassic, TheContinueCardIsTheFirstLaneBelowTheCardsAndUpLeadsBack) {
  home::test::ClassicHomeProgram program;
  test::QmlScene scene(kHome, 1280, 720, program.page());
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  auto& window = scene.window();
  ASSERT_TRUE(test::waitUntil([&] { return activeFocusName(window) == "homeNav0"; }, 2000));
  auto* last = named(scene.root(), QStringLiteral("homeLastActivity"));
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->isVisible());  // no pick yet
  auto* activity = last->property("model").value<home::HomeLastActivitySectionViewModel*>();
  // A movie pick with progress 0.4; the kind has to agree with the half of the model that is
  // filled in.
  frame::HomeHeroContinueModel hero;
  hero.kind = frame::HomeHeroKind::movie;
  hero.movie = data::VodStream{.name = "Movie 1", .streamId = 11};
  hero.movieProgress = 0.4;
  hero.posterUrl = " ";  // no server here: the placeholder box
  activity->setActivity(frame::HomeLastActivityModel::of(hero));
  auto* section = named(scene.root(), QStringLiteral("homeGenreSection"));
  // One genre row without recommendations, so the lane right below the continue button is Drama.
  section->property("model").value<HomeGenreBrowseSectionViewModel*>()->setSource(
      data::HomeGenreBrowseData{std::nullopt, {row("Drama", {movie(3, "C")})}});
  ASSERT_TRUE(test::waitForFrames(window, 2));
  EXPECT_TRUE(last->isVisible());

  struct Step {
    int key;
    const char* focus;
  };
  // Down passes homeNav3 on the way to the lanes, while up from the top lane comes out at
  // homeNav4, so the way back is not the way there in reverse.
  const Step steps[] = {
      {Qt::Key_Down, "homeNav3"},  {Qt::Key_Down, "hero_continue_btn"},
      {Qt::Key_Down, "laneItem0"}, {Qt::Key_Up, "hero_continue_btn"},
      {Qt::Key_Up, "homeNav4"},
  };
  for (const Step& step : steps) {
    pressKey(window, step.key);
    EXPECT_EQ(activeFocusName(window).toStdString(), step.focus) << step.key;
  }
  // A pick of another kind has no view here.
  auto other = frame::HomeLastActivityModel::of(hero);
  // Everything else in the pick stays filled in, so the kind alone has to make shown() false.
  other.kind = frame::HomeLastActivityKind::lastLive;
  activity->setActivity(other);
  // Asks the model right after the change, with no frames in between, so the answer can't depend
  // on rendering.
  EXPECT_FALSE(activity->shown());
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

}  // namespace

/*
 * Checks the keys of the studio layout, where the seasons stand in a column beside a grid of
 * episodes, with an info button below the seasons and an optional continue banner above. Each
 * function turns a key and a position into a StudioKeyMove without touching any state, so the
 * whole route between these parts can be read from the expectations. The column count and width
 * shares of that layout, taken from TvSeriesEpisodesBrowseState, are checked at the end.
 */
#include "vod/tv_series_studio_keys.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Qt>

#include "vod/tv_series_episodes_browse_state.h"

namespace tarvio::vod {
namespace {

using Target = StudioKeyMove::Target;

// The index is the episode's place in the season, counted from 0 along the rows; banner tells
// whether the continue banner is shown.
struct KeyCase {
  std::string name;
  int key;
  int index;
  bool banner;
  StudioKeyMove expected;
};

TEST(TvSeriesStudioKeys, SevenEpisodesInThreeColumns) {
  // Seven episodes in three columns make the rows 0 to 2, 3 to 5 and a last row with just 6. Down
  // adds three: from 3 it reaches 6, but from 4 it would reach 7, which does not exist, so the
  // focus stays. Left from 3 is in column 0 and leads to the seasons instead of back to 2.
  const std::vector<KeyCase> cases{
      {"Right at the row's end stays", Qt::Key_Right, 2, false, {Target::stay}},
      {"Right moves along the row", Qt::Key_Right, 3, false, {Target::episode, 4}},
      {"Right on the last episode stays", Qt::Key_Right, 6, false, {Target::stay}},
      {"Down with nothing below stays", Qt::Key_Down, 4, false, {Target::stay}},
      {"Down into the shorter last row", Qt::Key_Down, 3, false, {Target::episode, 6}},
      {"Left in the first column: the season", Qt::Key_Left, 3, false, {Target::seasons}},
      {"Left moves back", Qt::Key_Left, 5, false, {Target::episode, 4}},
      {"Up on the first row with the banner", Qt::Key_Up, 1, true, {Target::banner}},
      {"Up on the first row without it stays", Qt::Key_Up, 1, false, {Target::stay}},
      {"Up a row", Qt::Key_Up, 4, false, {Target::episode, 1}},
      {"OK plays", Qt::Key_Return, 5, false, {Target::play, 5}},
      {"Select plays", Qt::Key_Select, 0, false, {Target::play, 0}},
      {"Back is passed on", Qt::Key_Escape, 2, true, {Target::pass}},
      {"Menu is passed on", Qt::Key_Menu, 2, true, {Target::pass}},
      {"media keys are passed on", Qt::Key_MediaPlay, 2, true, {Target::pass}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TvSeriesStudioKeys::grid(c.key, c.index, 7, 3, c.banner), c.expected) << c.name;
  }
  // An empty season: only Left leaves it.
  EXPECT_EQ(TvSeriesStudioKeys::grid(Qt::Key_Left, 0, 0, 3, true).target, Target::seasons);
  // Without episodes Right is passed on, whereas at the end of a filled row it is used up.
  EXPECT_EQ(TvSeriesStudioKeys::grid(Qt::Key_Right, 0, 0, 3, true).target, Target::pass);
}

TEST(TvSeriesStudioKeys, SeasonsInfoButtonAndBanner) {
  using K = TvSeriesStudioKeys;
  // Three seasons.
  EXPECT_EQ(K::season(Qt::Key_Down, 0, 3, true, false).target, Target::nextSeason);
  // The info button follows the last season, so Down from index 2 of 3 goes there.
  EXPECT_EQ(K::season(Qt::Key_Down, 2, 3, true, false).target, Target::infoButton);
  EXPECT_EQ(K::season(Qt::Key_Up, 1, 3, true, false).target, Target::previousSeason);
  EXPECT_EQ(K::season(Qt::Key_Up, 0, 3, true, true).target, Target::banner);
  EXPECT_EQ(K::season(Qt::Key_Up, 0, 3, true, false).target, Target::pass);
  EXPECT_EQ(K::season(Qt::Key_Right, 1, 3, true, false).target, Target::seasonEpisode);
  // The fourth argument tells whether the season has episodes. Without any, Right is used up, so
  // the focus does not enter an empty grid.
  EXPECT_EQ(K::season(Qt::Key_Right, 1, 3, false, false).target, Target::stay) << "empty";
  EXPECT_EQ(K::season(Qt::Key_Left, 1, 3, true, false).target, Target::pass);
  EXPECT_EQ(K::season(Qt::Key_Escape, 1, 3, true, false).target, Target::pass);

  EXPECT_EQ(K::infoButton(Qt::Key_Up, 3).target, Target::lastSeason);
  // With no seasons there is nothing above the button, so Up is passed on instead of naming a last
  // season.
  EXPECT_EQ(K::infoButton(Qt::Key_Up, 0).target, Target::pass);
  EXPECT_EQ(K::infoButton(Qt::Key_Enter, 3).target, Target::openInfo);
  EXPECT_EQ(K::infoButton(Qt::Key_Down, 3).target, Target::pass);

  EXPECT_EQ(K::banner(Qt::Key_Return).target, Target::playContinue);
  EXPECT_EQ(K::banner(Qt::Key_Down).target, Target::seasons);
  EXPECT_EQ(K::banner(Qt::Key_Left).target, Target::pass);
  // The banner lies between the layout chips and the seasons: Up leads to the first, Down to the
  // second.
  EXPECT_EQ(K::banner(Qt::Key_Up).target, Target::displayMode);
  EXPECT_EQ(K::banner(Qt::Key_Backspace).target, Target::pass);
}

}  // namespace
}  // namespace tarvio::vod

namespace tarvio::vod {
namespace {

TEST(TvSeriesStudioKeys, WidthsFrom1080GiveThreeColumnsAndTheWideShares) {
  using State = TvSeriesEpisodesBrowseState;
  // The column count and the shares must switch at the same width, so both are tested on either
  // side of 1080. Each set of shares adds up to 100: 18 + 46 + 36 and 16 + 44 + 40.
  EXPECT_EQ(State::studioColumns(1079), 2);
  EXPECT_EQ(State::studioColumns(1080), 3);
  EXPECT_EQ(State::studioShares(1079), (State::StudioShares{18, 46, 36}));
  EXPECT_EQ(State::studioShares(1080), (State::StudioShares{16, 44, 40}));
}

}  // namespace
}  // namespace tarvio::vod

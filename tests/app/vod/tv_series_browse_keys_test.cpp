/*
 * Checks where each remote-control key leads in the series browser with season tabs: from the
 * layout chips, the tabs, the list rows, the carousel cards and the info button. The functions
 * take the key with the current position and return a StudioKeyMove, a target with an index where
 * one is needed, so no widget or focus is involved. Two results look alike but differ:
 * Target::stay uses the key up without moving, while an empty move passes it on to whoever handles
 * it next.
 */
#include "vod/tv_series_browse_keys.h"

#include <vector>

#include <gtest/gtest.h>

#include <Qt>

namespace tarvio::vod {
namespace {

using Target = StudioKeyMove::Target;
using K = TvSeriesBrowseKeys;

// The move is already computed when a case is built, because the tables call the key functions
// inside their initialisers; check only compares the results.
struct Case {
  const char* name;
  StudioKeyMove move;
  StudioKeyMove expected;
};

void check(const std::vector<Case>& cases) {
  // EXPECT_EQ lets the remaining cases run after a failure, and the name tells which one it was.
  for (const auto& c : cases) EXPECT_EQ(c.move, c.expected) << c.name;
}

// The arguments are the key, the chip's index, the number of chips and whether the banner is
// shown. Left and Right only move between chips; the layout changes on OK or Space. At both ends
// the key is passed on instead of used, which lets Left on the first chip reach the rail.
TEST(TvSeriesBrowseKeys, TheLayoutChips) {
  check({
      {"OK shows the chip's layout",
       K::layoutChip(Qt::Key_Return, 2, 3, false),
       {Target::setLayout, 2}},
      {"Space too", K::layoutChip(Qt::Key_Space, 0, 3, false), {Target::setLayout, 0}},
      {"Down: the banner when shown", K::layoutChip(Qt::Key_Down, 1, 3, true), {Target::banner}},
      {"Down: else the season", K::layoutChip(Qt::Key_Down, 1, 3, false), {Target::seasons}},
      {"Right to the next chip", K::layoutChip(Qt::Key_Right, 0, 3, false), {Target::chip, 1}},
      {"Right on the last is passed on", K::layoutChip(Qt::Key_Right, 2, 3, false), {}},
      {"Left on the first is passed on (the rail)", K::layoutChip(Qt::Key_Left, 0, 3, false), {}},
      {"Left to the chip before", K::layoutChip(Qt::Key_Left, 2, 3, false), {Target::chip, 1}},
      {"Up is passed on", K::layoutChip(Qt::Key_Up, 1, 3, true), {}},
      {"Back is passed on", K::layoutChip(Qt::Key_Escape, 1, 3, true), {}},
  });
}

// Unlike the chips, the tabs select the neighbouring season as soon as Left or Right is pressed,
// and they use the key up at both ends. A season missing from the list has index -1; Right must
// then stay, since simply adding one would select season index 0.
TEST(TvSeriesBrowseKeys, TheSeasonTabs) {
  check({
      {"Up: the banner when shown", K::seasonTab(Qt::Key_Up, 1, 3, true), {Target::banner}},
      {"Up: else the Carousel chip", K::seasonTab(Qt::Key_Up, 1, 3, false), {Target::displayMode}},
      {"Down into the episodes", K::seasonTab(Qt::Key_Down, 1, 3, false), {Target::seasonEpisode}},
      {"Right selects the next season",
       K::seasonTab(Qt::Key_Right, 1, 3, false),
       {Target::seasonAt, 2}},
      {"Right on the last is used", K::seasonTab(Qt::Key_Right, 2, 3, false), {Target::stay}},
      {"Left on the first is used", K::seasonTab(Qt::Key_Left, 0, 3, false), {Target::stay}},
      {"Left selects the season before",
       K::seasonTab(Qt::Key_Left, 2, 3, false),
       {Target::seasonAt, 1}},
      {"a season not in the list stays", K::seasonTab(Qt::Key_Right, -1, 3, false), {Target::stay}},
      {"OK selects (it is selected)", K::seasonTab(Qt::Key_Enter, 1, 3, false), {Target::stay}},
      {"Menu is passed on", K::seasonTab(Qt::Key_Menu, 1, 3, false), {}},
  });
}

// The arguments after the key are the row, the number of rows, the season's index and the number
// of seasons. Up and Down work on the first pair, Left and Right on the second: Left in row 4 of
// season index 1 gives season index 0, whatever the row. With no rows Down is passed on rather
// than used.
TEST(TvSeriesBrowseKeys, TheListRows) {
  check({
      {"Down a row", K::listRow(Qt::Key_Down, 2, 7, 1, 3), {Target::episode, 3}},
      {"Down on the last stays", K::listRow(Qt::Key_Down, 6, 7, 1, 3), {Target::stay}},
      {"Up a row", K::listRow(Qt::Key_Up, 2, 7, 1, 3), {Target::episode, 1}},
      {"Up on the first: the tab", K::listRow(Qt::Key_Up, 0, 7, 1, 3), {Target::seasons}},
      {"Left: the season before, on its tab",
       K::listRow(Qt::Key_Left, 4, 7, 1, 3),
       {Target::seasonAt, 0}},
      {"Left on the first season stays", K::listRow(Qt::Key_Left, 4, 7, 0, 3), {Target::stay}},
      {"Right: the season after", K::listRow(Qt::Key_Right, 4, 7, 1, 3), {Target::seasonAt, 2}},
      {"Right on the last season stays", K::listRow(Qt::Key_Right, 4, 7, 2, 3), {Target::stay}},
      {"OK plays", K::listRow(Qt::Key_Return, 4, 7, 1, 3), {Target::play, 4}},
      {"media keys are passed on", K::listRow(Qt::Key_MediaPlay, 4, 7, 1, 3), {}},
      {"no rows: passed on", K::listRow(Qt::Key_Down, 0, 0, 1, 3), {}},
  });
}

// Cards run sideways, so Left and Right walk the episodes and stay at the ends; a single card is
// both ends at once. Up and Down leave the strip for the tabs and the info button, and Up on that
// button leads back to the season's episode.
TEST(TvSeriesBrowseKeys, TheCarouselCardsAndInfoButton) {
  check({
      {"Right along", K::carouselCard(Qt::Key_Right, 0, 5), {Target::episode, 1}},
      {"Right on the last stays", K::carouselCard(Qt::Key_Right, 4, 5), {Target::stay}},
      {"Left on the first stays", K::carouselCard(Qt::Key_Left, 0, 5), {Target::stay}},
      {"a single card: Left stays", K::carouselCard(Qt::Key_Left, 0, 1), {Target::stay}},
      {"a single card: Right stays", K::carouselCard(Qt::Key_Right, 0, 1), {Target::stay}},
      {"Up: the tabs", K::carouselCard(Qt::Key_Up, 2, 5), {Target::seasons}},
      {"Down: INFO serial", K::carouselCard(Qt::Key_Down, 2, 5), {Target::infoButton}},
      {"OK plays", K::carouselCard(Qt::Key_Select, 2, 5), {Target::play, 2}},
      {"Back is passed on", K::carouselCard(Qt::Key_Backspace, 2, 5), {}},
      {"INFO: Up back to the episode", K::tabbedInfoButton(Qt::Key_Up), {Target::seasonEpisode}},
      {"INFO: OK opens the sheet", K::tabbedInfoButton(Qt::Key_Return), {Target::openInfo}},
      {"INFO: Down is passed on", K::tabbedInfoButton(Qt::Key_Down), {}},
  });
}

}  // namespace
}  // namespace tarvio::vod

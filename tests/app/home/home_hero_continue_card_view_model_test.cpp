/*
 * Checks the card's view model alone, with no window or container. One test asks which action each
 * key means on each button, and the other reads the texts, heights, addresses and progress that
 * follow from a hero and a language. The getters are read straight after each setter, so a change
 * must show at once.
 */
#include "home/home_hero_continue_card_view_model.h"

#include <gtest/gtest.h>

#include "app/home/home_hero_card_heroes.h"

using namespace tarvio;
using namespace tarvio::home;
using ui::TvKey;

namespace {

TEST(HomeHeroContinueCardViewModel, TheKeyTableStopsAtTheRowsEndsAndLeavesUpAndDownToTheLanes) {
  struct Case {
    bool series;
    const char* button;
    TvKey key;
    HomeHeroCardKey action;
  };
  using K = HomeHeroCardKey;
  // notHandled leaves the key to whoever comes next, while the focus actions name the target
  // button or direction. The same Right on Details gives focusSeasons for a series and notHandled
  // for a movie.
  const Case cases[] = {
      {true, "continue", TvKey::arrowLeft, K::notHandled},
      {true, "continue", TvKey::arrowRight, K::focusDetails},
      {true, "details", TvKey::arrowLeft, K::focusContinue},
      {true, "details", TvKey::arrowRight, K::focusSeasons},
      {false, "details", TvKey::arrowRight, K::notHandled},  // a movie has no Seasons button
      {true, "seasons", TvKey::arrowLeft, K::focusDetails},
      {true, "seasons", TvKey::arrowRight, K::notHandled},
      {true, "seasons", TvKey::arrowUp, K::focusUp},
      {false, "continue", TvKey::arrowDown, K::focusDown},
      {false, "details", TvKey::contextMenu, K::toggleFavorite},
      {true, "seasons", TvKey::contextMenu, K::toggleFavorite},
      {true, "continue", TvKey::enter, K::notHandled},   // the button's own press
      {true, "continue", TvKey::goBack, K::notHandled},  // Back goes on to the shell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + tvKeyName(c.key).toStdString() +
                 (c.series ? " series" : " movie"));
    // A new model for each row, so no hero or state carries over from the row before.
    HomeHeroContinueCardViewModel model;
    model.setModel(c.series ? test::seriesHero() : home::test::movieHero());
    EXPECT_EQ(model.keyAction(QString::fromLatin1(c.button), c.key), c.action);
  }
}

TEST(HomeHeroContinueCardViewModel, TextsHeightAndChipFollowTheHeroAndTheLanguage) {
  HomeHeroContinueCardViewModel model;
  model.setModel(home::test::seriesHero());
  EXPECT_EQ(model.cardHeight(), 196);
  // The hero carries no separate series name: "Show" is what remains of the episode title "Show
  // S02E05". Its progress of 0.4 reads as 40% below.
  EXPECT_EQ(model.title(), "Show");
  EXPECT_EQ(model.subtitle(), "Season 2 · Episode 5 — Show S02E05");
  EXPECT_EQ(model.posterUrl(), "http://127.0.0.1/p.jpg");
  EXPECT_EQ(model.progressText(), "40% watched");
  EXPECT_EQ(model.seasonsRoute(), "/series/7?section=episodes&season=2");
  // The hero is not set again, so the texts must follow the language by themselves.
  model.setLanguage(data::AppUiLanguage::romanian);
  EXPECT_EQ(model.subtitle(), "Sezon 2 · Episod 5 — Show S02E05");
  EXPECT_EQ(model.progressText(), "40% vizionat");
  EXPECT_EQ(model.continueLabel(), "Continuă");
  EXPECT_EQ(model.favoriteMessage(true), "Adăugat la favorite");
  model.setLanguage(data::AppUiLanguage::english);
  EXPECT_EQ(model.favoriteMessage(true), "Added to favorites");
  EXPECT_EQ(model.favoriteMessage(false), "Removed from favorites");

  struct Chip {
    int seconds;
    const char* text;
  };
  // Zero and negative seconds give an empty chip. The expected text is the same for both
  // languages.
  for (const Chip chip : {Chip{7, "Ascunde în 7s"}, Chip{0, ""}, Chip{-3, ""}}) {
    for (const bool romanian : {true, false}) {
      model.setLanguage(romanian ? data::AppUiLanguage::romanian : data::AppUiLanguage::english);
      model.setIdleDockSec(chip.seconds);
      EXPECT_EQ(model.idleChipText(), QString::fromUtf8(chip.text)) << chip.seconds;
    }
  }

  // A fraction above the range is cut: 1.4 gives a bar of 1.0, yet the text stops at 99%.
  model.setModel(home::test::movieHero(1.4));
  EXPECT_EQ(model.cardHeight(), 168);
  EXPECT_EQ(model.subtitle(), "");
  EXPECT_EQ(model.backdropUrl(), "");  // blank counts as none
  EXPECT_EQ(model.progress(), 1.0);
  EXPECT_EQ(model.progressText(), "99% watched");
  EXPECT_EQ(model.seasonsRoute(), "");
  // Below the range both the bar and the text stop at zero.
  model.setModel(home::test::movieHero(-0.2));
  EXPECT_EQ(model.progress(), 0.0);
  EXPECT_EQ(model.progressText(), "0% watched");
}

}  // namespace

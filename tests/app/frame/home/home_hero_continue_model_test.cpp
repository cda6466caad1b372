/*
 * Tests the texts and figures of the home hero that offers to continue a movie or an episode. The
 * model's kind decides whether its movie or its episode supplies title, progress and subtitle, and
 * HomeHeroStrings supplies the wording for the chosen interface language.
 */
#include "frame/home/home_hero_continue_model.h"

#include <limits>

#include <gtest/gtest.h>

using namespace tarvio;
using namespace tarvio::frame;

namespace {

HomeHeroContinueModel movieHero(double progress, std::string name = "Dune") {
  HomeHeroContinueModel hero;
  hero.kind = HomeHeroKind::movie;
  hero.movie = data::VodStream{.name = std::move(name), .streamId = 4};
  hero.movieProgress = progress;
  return hero;
}

HomeHeroContinueModel episodeHero(std::int64_t season, std::int64_t number, std::string title,
                                  double progress = 0.0) {
  HomeHeroContinueModel hero;
  hero.kind = HomeHeroKind::series;
  hero.episode = data::EpisodeContinueEntry{.contentId = 70,
                                            .seriesId = 7,
                                            .seasonNumber = season,
                                            .episodeNumber = number,
                                            .title = std::move(title),
                                            .progressPct = progress};
  return hero;
}

TEST(HomeHeroContinueModel, ProgressPercentIsRoundedAndNeverReachesAHundred) {
  struct Case {
    double progress;
    int percent;
  };
  // Rounding is to the nearest percent: 0.004 is 0.4 percent and gives 0, 0.006 gives 1, 0.426 is
  // 42.6 percent and gives 43. 1.0 and 1.7 stop at 99 and -0.2 at 0. NaN fails every ordered
  // comparison, so a plain clamp could let it through; it must give 0.
  const Case cases[] = {
      {0.0, 0},   {-0.2, 0},   {0.004, 0},
      {0.006, 1}, {0.426, 43}, {0.994, 99},
      {1.0, 99},  {1.7, 99},   {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(movieHero(c.progress).progressPercent(), c.percent);
    // A series hero takes its episode's fraction and ignores movieProgress.
    auto series = episodeHero(1, 1, "", c.progress);
    // 0.5 would show as 50, which no case expects, so a series hero that read this field would
    // fail.
    series.movieProgress = 0.5;
    EXPECT_EQ(series.progressPercent(), c.percent);
  }
}

TEST(HomeHeroContinueModel, TitleAndSubtitleFollowTheKindAndTheLanguage) {
  struct Case {
    HomeHeroContinueModel hero;
    bool romanian;
    // Compared for movies only, so the episode cases leave it empty.
    std::string title;
    std::optional<std::string> subtitle;
  };
  // The episode title is trimmed before it is added: T with two spaces on either side ends up as
  // T, and a title of nothing but spaces drops the dash along with it. A movie has no subtitle at
  // all.
  const Case cases[] = {
      {episodeHero(2, 5, "  T "), false, "", "Season 2 · Episode 5 — T"},
      {episodeHero(2, 5, "T"), true, "", "Sezon 2 · Episod 5 — T"},
      {episodeHero(3, 12, "   "), false, "", "Season 3 · Episode 12"},
      {episodeHero(3, 12, ""), true, "", "Sezon 3 · Episod 12"},
      {movieHero(0.3), true, "Dune", std::nullopt},
      {movieHero(0.3), false, "Dune", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subtitle.value_or("movie"));
    const HomeHeroStrings strings{.language = c.romanian ? data::AppUiLanguage::romanian
                                                         : data::AppUiLanguage::english};
    EXPECT_EQ(c.hero.subtitle(strings), c.subtitle);
    if (c.hero.kind == HomeHeroKind::movie) {
      EXPECT_EQ(c.hero.title(), c.title);
    }
  }
  // The series title is the entry's name without its episode label.
  auto hero = episodeHero(1, 2, "Show S01E02");
  EXPECT_EQ(hero.title(), hero.episode->seriesDisplayName());
  // The fixed text matters: the check above compares two results of the same entry and would also
  // pass if the label stayed in both.
  EXPECT_EQ(hero.title(), "Show");
}

TEST(HomeHeroStrings, LabelsFollowTheInterfaceLanguageAndTheIdleChipIsAlwaysRomanian) {
  struct Case {
    data::AppUiLanguage language;
    const char* continueText;
    const char* details;
    const char* seasons;
    const char* progress;
    const char* added;
    const char* removed;
    const char* season;
  };
  const Case cases[] = {
      {data::AppUiLanguage::romanian, "Continuă", "Detalii", "Sezoane & Episoade", "42% vizionat",
       "Adăugat la favorite", "Scos din favorite", "Sezon 3"},
      {data::AppUiLanguage::english, "Continue", "Details", "Seasons & Episodes", "42% watched",
       "Added to favorites", "Removed from favorites", "Season 3"},
      {data::AppUiLanguage::german, "Fortsetzen", "Details", "Staffeln & Folgen", "42% gesehen",
       "Zu Favoriten hinzugefügt", "Aus Favoriten entfernt", "Staffel 3"},
  };
  for (const auto& c : cases) {
    const HomeHeroStrings strings{.language = c.language};
    EXPECT_EQ(strings.continueLabel(), c.continueText);
    EXPECT_EQ(strings.detailsLabel(), c.details);
    EXPECT_EQ(strings.seasonsLabel(), c.seasons);
    EXPECT_EQ(strings.progressText(42), c.progress);
    EXPECT_EQ(strings.favoriteMessage(true), c.added);
    EXPECT_EQ(strings.favoriteMessage(false), c.removed);
    EXPECT_EQ(strings.seasonLabel(3), c.season);
  }
  // Called on the type, without a language, so the chip reads the same in every interface
  // language.
  EXPECT_EQ(HomeHeroStrings::idleChipText(7), "Ascunde în 7s");
}

}  // namespace

/*
 * Exercises adult content detection from single texts up to channel lists. Text matching works on
 * words after normalisation, a restriction combines category, flag and title, and the home filters
 * apply the same signals to movies, series and live channels. The last tests cover list handling:
 * which channels survive, in what order, and which entry of the zap history is offered.
 */
#include "data/parental/adult_content_detector.h"

#include <gtest/gtest.h>

#include "data/parental/home_activity_adult_filter.h"
#include "data/parental/home_live_channels_filter.h"

namespace tarvio::data {
namespace {

TEST(AdultContentDetector, TextTable) {
  struct Case {
    const char* text;
    bool adult;
  };
  const Case cases[] = {
      {"Best Anal Hits", true},  {"anal", true},
      {"Anal-Fest", true},       {"CANAL SPORT", false},
      {"Canal 24", false},       {"Canal+", false},
      {"Canalul Anal", true},    {"Filme Erotice", true},
      {"Ştiri 18+", true},       {"Po\u200Drn Stars", true},
      {"ADULT zone", true},      {"Reality Kings HD", true},
      {"Stepmom Diaries", true}, {"Știri Românești", false},
      {"Documentare", false},    {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AdultContentDetector::isAdultText(c.text), c.adult) << c.text;
  }
}

TEST(AdultContentDetector, NormalizeFoldsRomanianOnly) {
  // Romanian letters lose their marks and case, é and ñ stay, and zero-width characters vanish.
  // The final blank is kept, so this step does not trim.
  EXPECT_EQ(AdultContentDetector::normalizeText("ȘȚĂÂÎ şţ éñ \u200B\uFEFFx "), "staai st éñ x ");
}

TEST(AdultContentDetector, RestrictionTable) {
  using O = std::optional<std::string>;
  struct Case {
    O category;
    std::optional<bool> flag;
    O title;
    bool restricted;
  };
  // One signal is enough. A false flag does not clear a telling category, as "PENTHOUSE" shows,
  // and missing, empty or blank texts count as no signal.
  const Case cases[] = {
      {std::nullopt, true, std::nullopt, true},     {O{"PENTHOUSE"}, false, O{"News"}, true},
      {std::nullopt, false, O{"   "}, false},       {O{""}, std::nullopt, std::nullopt, false},
      {O{"Sport"}, std::nullopt, O{" xxx "}, true}, {O{"Sport"}, false, O{"Canal Sport"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AdultContentDetector::isRestricted(c.category, c.flag, c.title), c.restricted)
        << c.category.value_or("-") << " / " << c.title.value_or("-");
  }
}

LiveStream channel(std::string name, bool adult = false, std::optional<std::string> category = {}) {
  LiveStream stream;
  stream.name = std::move(name);
  stream.isAdult = adult;
  stream.categoryName = std::move(category);
  return stream;
}

TEST(HomeFilters, RecordsUseFlagCategoryAndName) {
  VodStream movie;
  movie.name = "Naked Lunch";
  EXPECT_TRUE(HomeActivityAdultFilter::isAdultVod(movie));
  SeriesListItem series;
  series.name = "Friends";
  series.categoryName = "Comedy";
  EXPECT_FALSE(HomeActivityAdultFilter::isAdultSeries(series));
  series.isAdult = true;
  EXPECT_TRUE(HomeActivityAdultFilter::isAdultSeries(series));
  // The flag is false and the name harmless, so the category alone decides.
  EXPECT_TRUE(HomeActivityAdultFilter::isAdultLive(channel("News", false, "XXX Night")));
}

TEST(HomeFilters, StripAdultKeepsOrder) {
  EXPECT_TRUE(HomeLiveChannelsFilter::stripAdult({}).empty());
  // "B" goes because of its flag, "Playboy TV" because of its name.
  const auto kept = HomeLiveChannelsFilter::stripAdult(
      {channel("A"), channel("B", true), channel("C"), channel("Playboy TV"), channel("D")});
  ASSERT_EQ(kept.size(), 3U);
  EXPECT_EQ(kept[0].name, "A");
  EXPECT_EQ(kept[1].name, "C");
  EXPECT_EQ(kept[2].name, "D");
}

TEST(HomeFilters, FirstSafeFromZapHistorySkipsNewest) {
  // The first entry is never offered, so a history of one channel has no answer.
  EXPECT_FALSE(HomeLiveChannelsFilter::firstSafeFromZapHistoryEntry({channel("A")}));
  EXPECT_FALSE(
      HomeLiveChannelsFilter::firstSafeFromZapHistoryEntry({channel("A"), channel("B", true)}));
  const auto pick = HomeLiveChannelsFilter::firstSafeFromZapHistoryEntry(
      {channel("A"), channel("B", true), channel("C")});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->first.name, "C");
  // The position counts from the start of the full history, skipped entries included: A is 0, B is
  // 1, C is 2.
  EXPECT_EQ(pick->second, 2U);
  // The skipped first entry may itself be adult without affecting the result.
  const auto second =
      HomeLiveChannelsFilter::firstSafeFromZapHistoryEntry({channel("A", true), channel("B")});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->first.name, "B");
  EXPECT_EQ(second->second, 1U);
}

}  // namespace
}  // namespace tarvio::data

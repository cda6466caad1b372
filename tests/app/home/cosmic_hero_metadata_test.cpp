/*
 * Checks how the hero's subtitle is put together from rating, release date and genre, where a
 * blank part also takes its separator with it.
 */
#include "home/cosmic_hero_metadata.h"

#include <gtest/gtest.h>

using tarvio::home::CosmicHeroMetadata;

TEST(CosmicHeroMetadata, TheSubtitleJoinsTheNonBlankParts) {
  struct Case {
    const char* rating;
    const char* date;
    const char* genre;
    const char* line;
  };
  // The star belongs to the rating and goes when the rating is blank. Date and genre are trimmed,
  // so " Comedy " becomes "Comedy".
  const Case cases[] = {
      {"7.5", "2019", "Drama", "\u2605 7.5 \u00B7 2019 \u00B7 Drama"},
      {"  ", "2019", "Drama", "2019 \u00B7 Drama"},
      {" 8 ", " 2020-01-01 ", "", "\u2605  8  \u00B7 2020-01-01"},  // the rating keeps its spaces
      {"", "", " Comedy ", "Comedy"},
      {"", " ", "", ""},
  };
  for (const auto& c : cases) {
    CosmicHeroMetadata metadata;
    metadata.rating = QString::fromUtf8(c.rating);
    metadata.releaseDate = QString::fromUtf8(c.date);
    metadata.genre = QString::fromUtf8(c.genre);
    EXPECT_EQ(metadata.subtitleLine().toStdString(), c.line);
  }
}

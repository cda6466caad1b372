/*
 * Checks the series records one at a time: list item, category, episode and season, each read from
 * JSON with the key variants that panels use. Several fields have a second key, and the tests fix
 * which one wins when both are present. The list item is also written out and read back, which
 * deliberately does not give an equal record, because some fields are not part of the written
 * form. A browse layout stored by name closes the file.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/options/series_browse_layout.h"
#include "data/records/series_category.h"
#include "data/records/series_episode.h"
#include "data/records/series_list_item.h"
#include "data/records/series_season.h"
#include "record_test_util.h"
#include "support/json/json_error.h"

using namespace tarvio::data;
using tarvio::data::test::readAs;
using tarvio::data::test::readList;
using tarvio::support::json::JsonTypeError;

TEST(SeriesListItemFromJson, ReadsKeysAndFallbacks) {
  // Uses the second-choice keys: release_date fills releaseDate and added fills lastModified,
  // since the first choices are absent. Numbers in text fields become text, so rating 7 reads as
  // "7".
  const auto s = readAs<SeriesListItem>(R"({
    "num":"2","name":"Show","series_id":"501","cover":"http://c","rating":7,"rating_5based":3.5,
    "category_id":9,"category_ids":[9,"10"],"backdrop_path":["http://b",null],"tmdb":1399,
    "release_date":"2011-04-17","added":"1700000000","is_adult":"1","category_name":"X"})");
  EXPECT_EQ(s.num, 2);
  EXPECT_EQ(s.seriesId, 501);
  EXPECT_EQ(s.rating, "7");
  EXPECT_EQ(s.rating5based, "3.5");  // stays text
  EXPECT_EQ(s.categoryIds, (std::vector<std::int64_t>{9, 10}));
  // A null entry becomes an empty text and keeps its place, so the list still has two elements.
  EXPECT_EQ(s.backdropPath, (std::vector<std::string>{"http://b", ""}));
  EXPECT_EQ(s.tmdb, "1399");
  EXPECT_EQ(s.releaseDate, "2011-04-17");
  EXPECT_EQ(s.yearLabel(), "2011");
  EXPECT_EQ(s.lastModified, 1700000000);
  EXPECT_TRUE(s.isAdult);
  // The input does carry a category_name, but this reader ignores it; the field is set through
  // copyWith instead.
  EXPECT_EQ(s.categoryName, std::nullopt);

  // A first-choice key wins by being present, even when empty: releaseDate stays "" although
  // release_date holds 2011, and last_modified 5 beats added 7.
  const auto both = readAs<SeriesListItem>(
      R"({"releaseDate":"","release_date":"2011","last_modified":"5","added":"7"})");
  EXPECT_EQ(both.releaseDate, "");
  EXPECT_EQ(both.lastModified, 5);
  EXPECT_THROW(readAs<SeriesListItem>(R"({"cover":1})"), JsonTypeError);
  EXPECT_THROW(readAs<SeriesListItem>(R"({"backdrop_path":{}})"), JsonTypeError);
  // Panels send a list key as one text, as a number, blank or null.
  EXPECT_TRUE(readAs<SeriesListItem>(R"({"backdrop_path":""})").backdropPath.empty());
  // A single text stands for a list of one, and for the ids it is converted as well, so "5" gives
  // a list holding the number 5. An object is still refused, as checked above.
  const auto one = readAs<SeriesListItem>(R"({"backdrop_path":"http://b","category_ids":"5"})");
  EXPECT_EQ(one.backdropPath, std::vector<std::string>{"http://b"});
  EXPECT_EQ(one.categoryIds, std::vector<std::int64_t>{5});
}

TEST(SeriesListItem, JsonFormAndCopies) {
  const auto s =
      readAs<SeriesListItem>(
          R"({"series_id":3,"name":"S","last_modified":99,"backdrop_path":["b"],"release_date":"2020"})")
          .copyWith("Drama", 77, 120, 42.5, "S01E02");
  // The date is written under releaseDate whichever key it was read from. The modification time,
  // the resume position and the category name are not written, so they return to their defaults on
  // reading back.
  const std::string json = s.toJson();
  EXPECT_NE(json.find(R"("releaseDate":"2020")"), std::string::npos) << json;
  EXPECT_EQ(json.find("last_modified"), std::string::npos) << json;
  const auto back = readAs<SeriesListItem>(json);
  EXPECT_EQ(back.lastModified, 0);
  EXPECT_EQ(back.resumeEpisodeId, std::nullopt);
  EXPECT_EQ(back.categoryName, std::nullopt);
  EXPECT_EQ(back.backdropPath, s.backdropPath);

  // Passing just the category name keeps the resume fields set by the earlier copy.
  const auto renamed = s.copyWith("Comedy");
  EXPECT_EQ(renamed.categoryName, "Comedy");
  EXPECT_EQ(renamed.lastModified, 99);
  EXPECT_EQ(renamed.resumeEpisodeId, 77);
  EXPECT_EQ(renamed.resumeProgressPct, 42.5);
  EXPECT_EQ(renamed.resumeEpisodeLabel, "S01E02");
  EXPECT_FALSE(SeriesListItem{.cover = "  "}.hasCover());

  const auto list = readList(R"([{"series_id":1},{"name":7},{"series_id":3}])", seriesListFromJson);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].seriesId, 3);
  // Compares the whole text, which fixes key order as well: the numeric id is written as text, and
  // a missing parent_id as 0.
  EXPECT_EQ(readAs<SeriesCategory>(R"({"category_id":1,"category_name":"A"})").toJson(),
            R"({"category_id":"1","category_name":"A","parent_id":0})");
  EXPECT_EQ(readList(R"([{"category_id":1},5])", seriesCategoryListFromJson).size(), 1u);
}

TEST(SeriesEpisodeFromJson, ReadsKeysInfoAndFallbacks) {
  const auto e = readAs<SeriesEpisode>(R"({"id":"1001","episode_num":"5","title":"T","season":"2",
      "container_extension":"mp4","info":{"duration_secs":"2700","duration":"00:45:00","movie_image":"http://still"}})");
  EXPECT_EQ(e.id, 1001);
  EXPECT_EQ(e.episodeNumber, 5);
  EXPECT_EQ(e.seasonNumber, 2);
  EXPECT_EQ(e.containerExtension, "mp4");
  EXPECT_EQ(e.durationSecs, 2700);
  EXPECT_EQ(e.duration, "00:45:00");
  EXPECT_EQ(e.movieImage, "http://still");

  // Covers the alternative names for id, episode and season number. An empty array as info is read
  // as no info, and a missing container extension defaults to mkv.
  const auto alt =
      readAs<SeriesEpisode>(R"({"episode_id":7,"episode_number":3,"season_number":4,"info":[]})");
  EXPECT_EQ(alt.id, 7);
  EXPECT_EQ(alt.episodeNumber, 3);
  EXPECT_EQ(alt.seasonNumber, 4);
  EXPECT_EQ(alt.containerExtension, "mkv");
  EXPECT_EQ(alt.movieImage, "");
  EXPECT_THROW(readAs<SeriesEpisode>(R"({"title":5})"), JsonTypeError);
  // Once info is an object its fields are checked strictly, so a numeric image address throws.
  EXPECT_THROW(readAs<SeriesEpisode>(R"({"info":{"movie_image":5}})"), JsonTypeError);

  const auto stamped = e.copyWith(501, "Show");
  EXPECT_EQ(stamped.seriesId, 501);
  EXPECT_EQ(stamped.seriesName, "Show");
}

TEST(SeriesEpisode, Label) {
  struct Case {
    std::int64_t season;
    std::int64_t episode;
    const char* label;
  };
  // Two digits are a minimum width, not a limit: 5 becomes 05, while episode 103 keeps all three
  // digits.
  const Case cases[] = {
      {1, 5, "S01E05"}, {0, 0, "S00E00"}, {12, 103, "S12E103"}, {10, 10, "S10E10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ((SeriesEpisode{.episodeNumber = c.episode, .seasonNumber = c.season}.episodeLabel()),
              c.label);
  }
}

TEST(SeriesSeasonFromJson, ReadsKeys) {
  const auto s = readAs<SeriesSeason>(
      R"({"name":"Season 1","season_number":"1","episode_count":"8","air_date":"2011-04-17","cover_tmdb":"http://t"})");
  EXPECT_EQ(s, (SeriesSeason{.name = "Season 1",
                             .seasonNumber = 1,
                             .episodeCount = 8,
                             .airDate = "2011-04-17",
                             .cover = "http://t"}));
  // cover_tmdb is a fallback for the cover: it was used above where cover was missing, and it
  // loses here where both are sent.
  EXPECT_EQ(readAs<SeriesSeason>(R"({"cover":"http://c","cover_tmdb":"http://t"})").cover,
            "http://c");
}

TEST(SeriesBrowseLayout, StoredByName) {
  EXPECT_EQ(fromStored<SeriesBrowseLayout>("list"), SeriesBrowseLayout::list);
  EXPECT_EQ(fromStored<SeriesBrowseLayout>("carousel"), SeriesBrowseLayout::carousel);
  // A name that matches no layout falls back to studio, so an unknown stored value does not fail.
  EXPECT_EQ(fromStored<SeriesBrowseLayout>("grid"), SeriesBrowseLayout::studio);
  for (const auto layout : kSeriesBrowseLayouts) {
    EXPECT_EQ(fromStored<SeriesBrowseLayout>(toStored(layout)), layout);
  }
}

/*
 * Checks the film records: reading them from panel JSON that mixes texts and numbers, the labels
 * worked out from them, and writing them back. Streams and categories are read, given a category
 * name or count through copyWith, written with toJson and read again to see what survives. A
 * detail response comes either from its own JSON or, through vodInfoResponseFromStream, from a
 * list entry. The last test covers the stored names of the browse layout.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/options/vod_category_browse_layout.h"
#include "data/records/vod_category.h"
#include "data/records/vod_info_response.h"
#include "data/records/vod_stream.h"
#include "record_test_util.h"
#include "support/json/json_error.h"

using namespace tarvio::data;
using tarvio::data::test::readAs;
using tarvio::data::test::readList;
using tarvio::support::json::JsonTypeError;

TEST(VodStreamFromJson, DefaultsAndLooseValues) {
  // The id arrives as text and still becomes a number, while the absent stream type and extension
  // get "movie" and "mkv".
  const auto bare = readAs<VodStream>(R"({"stream_id":"77","name":"Film"})");
  EXPECT_EQ(bare.streamType, "movie");
  EXPECT_EQ(bare.containerExtension, "mkv");
  EXPECT_EQ(bare.streamId, 77);

  struct Case {
    const char* json;
    double rating5;
  };
  // A number or a text with a decimal point counts. A decimal comma makes the whole text
  // unreadable, so "4,5" gives 0 and not 4; a boolean, an empty text and null give 0 as well.
  const Case cases[] = {
      {R"({"rating_5based":"4.5"})", 4.5}, {R"({"rating_5based":"4,5"})", 0},
      {R"({"rating_5based":true})", 0},    {R"({"rating_5based":4})", 4.0},
      {R"({"rating_5based":""})", 0},      {R"({"rating_5based":null})", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_DOUBLE_EQ(readAs<VodStream>(c.json).rating5based, c.rating5);
  }
  // These text fields accept numbers and keep their written form, so 7.5 becomes "7.5".
  const auto loose =
      readAs<VodStream>(R"({"rating":7.5,"tmdb":12345,"category_id":3,"category_name":"X"})");
  EXPECT_EQ(loose.rating, "7.5");
  EXPECT_EQ(loose.tmdb, "12345");
  EXPECT_EQ(loose.categoryId, "3");
  EXPECT_EQ(loose.categoryName, std::nullopt);  // never read from the panel
  // Extension and trailer have no such leniency: a number or boolean there throws.
  EXPECT_THROW(readAs<VodStream>(R"({"container_extension":4})"), JsonTypeError);
  EXPECT_THROW(readAs<VodStream>(R"({"trailer":false})"), JsonTypeError);
}

TEST(VodStream, Labels) {
  struct Rating {
    const char* rating;
    double rating5;
    const char* label;
  };
  // The panel's own rating text wins and is shown untouched, spaces included. Without it the
  // five-based rating is given with one decimal, 4.46 as "4.5", and 0 means no label.
  const Rating ratings[] = {{"", 0, ""}, {"", 3, "3.0"}, {"", 4.46, "4.5"}, {" 8 ", 2, " 8 "}};
  for (const auto& r : ratings) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ((VodStream{.rating = r.rating, .rating5based = r.rating5}.ratingLabel()), r.label);
  }

  struct Year {
    const char* name;
    const char* year;
  };
  // Four digits in parentheses come first, even when another year follows: "Old (1950) remake
  // 2020" gives 1950. Otherwise the last free-standing group of four digits wins, so 2049 beats
  // 1982, and 1080p drops out because a letter follows. An underscore also ties digits to a word,
  // as in "Room_1999". The value is not checked for being a likely year: "(1080)" is taken.
  const Year years[] = {
      {"The Film (2019)", "2019"},
      {"Blade.Runner.1982.2049.1080p", "2049"},
      {"Concert (1080)", "1080"},
      {"No year here", ""},
      {"Space 2000a", ""},
      {"Room_1999", ""},
      {"1999 and 2001 (12345)", "2001"},
      {"Old (1950) remake 2020", "1950"},
      {"Ţară 2021", "2021"},
  };
  for (const auto& y : years) {
    SCOPED_TRACE(y.name);
    EXPECT_EQ(VodStream{.name = y.name}.displayYearLabel(), y.year);
  }
  // White space alone does not count as a poster address.
  EXPECT_FALSE(VodStream{.streamIcon = " \t"}.hasPoster());
}

TEST(VodStreamToJson, ReadsBackEqualButTheCategoryName) {
  // The category name is set through copyWith because reading JSON never fills it.
  const auto s =
      VodStream{
          .num = 1,
          .name = "Film",
          .streamId = 42,
          .rating = "7",
          .rating5based = 3.0,
          .added = 1700000000123,
          .categoryIds = {1, 2},
          .containerExtension = "mp4",
          .customSid = "x",
      }
          .copyWith("Drama");
  const std::string json = s.toJson();
  // A whole rating keeps its decimal, 3.0 and not 3.
  EXPECT_NE(json.find(R"("rating_5based":3.0)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("category_name":"Drama")"), std::string::npos) << json;
  auto back = readAs<VodStream>(json);
  EXPECT_EQ(back.categoryName, std::nullopt);
  // Once the name is put back the records are equal, which shows that the other compared fields
  // came through the round trip.
  EXPECT_EQ(back.copyWith("Drama"), s);
}

TEST(VodCategory, JsonFormHasNoCount) {
  // The count exists only in memory: copyWith sets it and toJson leaves it out. Reading also
  // settles the types, so the id 5 is written as "5" and the parent "0" as 0.
  const auto c = readAs<VodCategory>(R"({"category_id":5,"category_name":"Drama","parent_id":"0"})")
                     .copyWith(12);
  EXPECT_EQ(c.itemCount, 12);
  EXPECT_EQ(c.toJson(), R"({"category_id":"5","category_name":"Drama","parent_id":0})");
  const auto back = readAs<VodCategory>(c.toJson());
  EXPECT_EQ(back.itemCount, std::nullopt);
  EXPECT_EQ(back.categoryName, "Drama");
  // In a list, an entry that cannot be read is skipped and the others are kept, so one bad
  // category does not lose the whole list.
  const auto list = readList(R"([{"category_id":"1","category_name":"A"},{"category_name":["B"]}])",
                             vodCategoryListFromJson);
  EXPECT_EQ(list.size(), 1u);
}

TEST(VodInfoResponseFromJson, PartsAndFallbackKeys) {
  // Several fields have more than one key: actors fills the cast, and cover_big stands in for the
  // poster only when movie_image is absent. Numbers among the texts, such as the backdrop 5 or the
  // TMDB id 603, become text.
  const auto r = readAs<VodInfoResponse>(R"({
    "info": {"name":"F","movie_image":"","cover_big":"http://big","actors":"A, B",
             "backdrop_path":["http://b1", 5],"duration_secs":"5400","releasedate":"2019-05-01",
             "rating":8.1,"tmdb_id":603,"plot":"P"},
    "movie_data": {"stream_id":"42","name":"F","category_id":3}})");
  EXPECT_EQ(r.info.movieImage, "");  // a present empty text wins over cover_big
  EXPECT_EQ(r.info.cast, "A, B");
  EXPECT_EQ(r.info.backdropPath, (std::vector<std::string>{"http://b1", "5"}));
  EXPECT_EQ(r.info.durationSecs, 5400);
  EXPECT_EQ(r.info.rating, "8.1");
  EXPECT_EQ(r.info.tmdbId, "603");
  EXPECT_EQ(r.info.yearLabel(), "2019");
  EXPECT_EQ(r.info.synopsis(), "P");
  EXPECT_EQ(r.movieData.streamId, 42);
  EXPECT_EQ(r.movieData.containerExtension, "mkv");
  EXPECT_EQ(r.movieData.categoryId, "3");

  EXPECT_EQ(readAs<VodInfoResponse>(R"({"info":{"cover_big":"http://big"}})").info.movieImage,
            "http://big");
  EXPECT_EQ(readAs<VodInfoResponse>("{}"), VodInfoResponse{});
  EXPECT_EQ(readAs<VodInfoResponse>(R"({"info":null})").info, VodDetailInfo{});
  // PHP-made panels write an empty object as [].
  EXPECT_EQ(readAs<VodInfoResponse>(R"({"info":[],"movie_data":[]})"), VodInfoResponse{});
  // Only an empty array passes for an empty object; one with content, or a text, is a type error.
  EXPECT_THROW(readAs<VodInfoResponse>(R"({"info":["x"]})"), JsonTypeError);
  EXPECT_THROW(readAs<VodInfoResponse>(R"({"movie_data":"x"})"), JsonTypeError);
  // The year is the first four characters of the date, so a shorter text is returned whole.
  EXPECT_EQ(VodDetailInfo{.releaseDate = "19"}.yearLabel(), "19");
  EXPECT_EQ((VodDetailInfo{.description = "D", .plot = "P"}.synopsis()), "D");
}

TEST(VodInfoResponse, FromListData) {
  const auto s = VodStream{.name = "F",
                           .streamId = 9,
                           .streamIcon = "http://p",
                           .rating = "6",
                           .tmdb = "11",
                           .trailer = "yt",
                           .categoryId = "4",
                           .containerExtension = "avi"}
                     .copyWith("Drama");
  const auto r = vodInfoResponseFromStream(s);
  // The whole record is compared, so details that a list entry cannot supply must stay at their
  // defaults.
  EXPECT_EQ(r.info, (VodDetailInfo{.name = "F",
                                   .genre = "Drama",
                                   .rating = "6",
                                   .movieImage = "http://p",
                                   .youtubeTrailer = "yt",
                                   .tmdbId = "11"}));
  EXPECT_EQ(
      r.movieData,
      (VodMovieData{.streamId = 9, .name = "F", .containerExtension = "avi", .categoryId = "4"}));
  // A stream without a category name gives an empty genre.
  EXPECT_EQ(vodInfoResponseFromStream(VodStream{}).info.genre, "");
}

TEST(VodCategoryBrowseLayout, StoredByName) {
  EXPECT_EQ(fromStored<VodCategoryBrowseLayout>("list"), VodCategoryBrowseLayout::list);
  EXPECT_EQ(fromStored<VodCategoryBrowseLayout>("grid"), VodCategoryBrowseLayout::grid);
  // An unknown stored name falls back to grid.
  EXPECT_EQ(fromStored<VodCategoryBrowseLayout>("nope"), VodCategoryBrowseLayout::grid);
  for (const auto layout : kVodCategoryBrowseLayouts) {
    EXPECT_EQ(fromStored<VodCategoryBrowseLayout>(toStored(layout)), layout);
  }
}

/*
 * Feeds small JSON texts through the live stream and live category readers and checks the exact
 * records that come out. Single records go through readAs, where a malformed text or list key
 * throws; whole lists go through readList, where the same fault costs just that element. Numbers
 * and flags are read leniently, so the tests pin what a bad one turns into. The later tests cover
 * the limits on list size and logging, the round trip through toJson, copying, and a display mode
 * stored by name. Each test builds its own input, so they can run in any order.
 */
#include <string>

#include <gtest/gtest.h>

#include <QStringList>

#include "data/options/live_list_mode.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"
#include "record_test_util.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/log_capture.h"

using namespace tarvio::data;
using tarvio::data::test::readAs;
using tarvio::data::test::readList;
using tarvio::support::json::Document;
using tarvio::support::json::JsonTooLargeError;
using tarvio::support::json::JsonTypeError;
using tarvio::support::json::Value;

TEST(LiveStreamFromJson, EmptyObjectGivesDefaults) {
  const auto s = readAs<LiveStream>("{}");
  EXPECT_EQ(s, LiveStream{});
  EXPECT_EQ(s.streamType, "live");
  EXPECT_EQ(s.name, "");
  EXPECT_EQ(s.streamId, 0);
  EXPECT_FALSE(s.customSid.has_value());
  EXPECT_FALSE(s.categoryName.has_value());
  EXPECT_TRUE(s.categoryIds.empty());
}

// The two flags follow different rules. In these rows isAdult is true just for 1 or "1", so true
// and "yes" leave it false, while tvArchive also accepts true, "yes" and a padded " TRUE ". An
// unusable stream_id never throws here: "12a", the real number 12.0, an empty text and null all
// give 0.
TEST(LiveStreamFromJson, ReadsWhatPanelsSend) {
  struct Case {
    const char* name;
    const char* json;
    std::int64_t streamId;
    bool adult;
    bool archive;
  };
  const Case cases[] = {
      {"number as text", R"({"stream_id":"1234","is_adult":"1","tv_archive":"1"})", 1234, true,
       true},
      {"numbers", R"({"stream_id":1234,"is_adult":1,"tv_archive":1})", 1234, true, true},
      {"junk number", R"({"stream_id":"12a","is_adult":true,"tv_archive":true})", 0, false, true},
      {"real number", R"({"stream_id":12.0,"is_adult":"yes","tv_archive":"yes"})", 0, false, true},
      {"padded upper-case flag", R"({"stream_id":7,"tv_archive":" TRUE "})", 7, false, true},
      {"zero text", R"({"tv_archive":"0","is_adult":"0"})", 0, false, false},
      {"zero", R"({"tv_archive":0,"is_adult":0})", 0, false, false},
      {"no", R"({"tv_archive":"no"})", 0, false, false},
      {"False", R"({"tv_archive":"False"})", 0, false, false},
      {"empty texts", R"({"stream_id":"","tv_archive":"","is_adult":""})", 0, false, false},
      {"nulls", R"({"stream_id":null,"tv_archive":null,"is_adult":null})", 0, false, false},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since every row shares the same three checks.
    SCOPED_TRACE(c.name);
    const auto s = readAs<LiveStream>(c.json);
    EXPECT_EQ(s.streamId, c.streamId);
    EXPECT_EQ(s.isAdult, c.adult);
    EXPECT_EQ(s.tvArchive, c.archive);
  }
}

// category_id is kept as text, so the number 7 reads as "7". Unreadable entries in category_ids
// become 0 instead of being dropped, so the list keeps its length: "3", 4, "x", null gives 3, 4,
// 0, 0. An empty custom_sid is a present value, distinct from the missing one in the defaults
// test.
TEST(LiveStreamFromJson, CategoryKeys) {
  const auto s = readAs<LiveStream>(
      R"({"category_id":7,"category_ids":["3",4,"x",null],"custom_sid":"","category_name":"Sport"})");
  EXPECT_EQ(s.categoryId, "7");
  EXPECT_EQ(s.categoryIds, (std::vector<std::int64_t>{3, 4, 0, 0}));
  EXPECT_EQ(s.customSid, "");
  EXPECT_EQ(s.categoryName, "Sport");
  EXPECT_TRUE(
      readAs<LiveStream>(R"({"category_id":null,"category_ids":null})").categoryIds.empty());
}

// Text keys are not converted from numbers or booleans the way ids and flags are: a name of 5
// throws instead of becoming "5". A list key given as an object throws too, even when its values
// are usable ids.
TEST(LiveStreamFromJson, TextAndListKeysAreStrict) {
  const char* bad[] = {
      R"({"name":5})",
      R"({"name":true})",
      R"({"stream_icon":{}})",
      R"({"stream_type":[]})",
      R"({"category_ids":{"0":3}})",
      R"({"custom_sid":1})",
      R"({"direct_source":0})",
      R"({"category_name":1})",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_THROW(readAs<LiveStream>(json), JsonTypeError);
  }
}

TEST(LiveStreamList, SkipsUnreadableChannelsAndKeepsTheRest) {
  // Of five elements, the second fails on its numeric name, and null and 7 are not objects, so
  // streams 1 and 3 remain in their original order.
  const auto list = readList(
      R"([{"stream_id":1,"name":"A"},{"stream_id":2,"name":2},null,7,{"stream_id":3,"name":"C"}])",
      liveStreamListFromJson);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].streamId, 1);
  EXPECT_EQ(list[1].streamId, 3);
  // A null root counts as an empty list, but an object root throws even though it holds a readable
  // stream. Skipping applies to elements, not to the list itself.
  EXPECT_TRUE(readList("null", liveStreamListFromJson).empty());
  EXPECT_TRUE(readList("[]", liveStreamListFromJson).empty());
  EXPECT_THROW(readList(R"({"1":{"stream_id":1}})", liveStreamListFromJson), JsonTypeError);
}

// Presence of the id key decides, not its value: "x", "" and 0 keep an element, while a missing or
// null id drops it. Each list looks for its own key, so a movie carrying just series_id is
// skipped, and so is a series carrying just stream_id.
TEST(PanelLists, ElementsWithoutAnIdAreSkipped) {
  struct Case {
    const char* name;
    // The list readers return different record types, so each lambda reduces its result to a size.
    // None of them captures anything, which is what lets them convert to this plain function
    // pointer.
    std::size_t (*read)(const Value&);
    const char* json;
  };
  const Case cases[] = {
      {"live streams", [](const Value& v) { return liveStreamListFromJson(v).size(); },
       R"([{},{"name":"no id"},{"stream_id":null},{"stream_id":"x"},{"stream_id":5}])"},
      {"live categories", [](const Value& v) { return liveCategoryListFromJson(v).size(); },
       R"([{},{"category_name":"no id"},{"category_id":null},{"category_id":""},{"category_id":5}])"},
      {"movies", [](const Value& v) { return vodStreamListFromJson(v).size(); },
       R"([{},{"name":"no id"},{"series_id":1},{"stream_id":""},{"stream_id":5}])"},
      {"series", [](const Value& v) { return seriesListFromJson(v).size(); },
       R"([{},{"name":"no id"},{"stream_id":1},{"series_id":0},{"series_id":5}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = Document::parse(c.json);
    EXPECT_EQ(c.read(doc.root()), 2u);  // a present id of any value keeps the element
  }
}

TEST(PanelLists, HostileListsAreBounded) {
  // Five million empty objects (15 MB) are refused before a record is made.
  std::string empties = "[{}";
  // The text already holds one element, so starting at 1 makes the total exactly 5,000,000, the
  // number the error message has to report.
  for (int i = 1; i < 5'000'000; ++i) empties += ",{}";
  empties += "]";
  try {
    readList(empties, seriesListFromJson);
    // Reached just when no exception was thrown; without it, an accepted list would let the test
    // pass silently.
    ADD_FAILURE() << "the list was read";
  } catch (const JsonTooLargeError& e) {
    EXPECT_STREQ(e.what(), "SeriesListItem list: 5000000 elements, more than the 2000000 accepted");
  }

  // A hundred thousand unreadable elements: a few lines, then the count.
  std::string ones = "[1";
  for (int i = 1; i < 100'000; ++i) ones += ",1";
  ones += R"(,{"stream_id":7}])";
  // Has to exist before the list is read, because the checks below count the lines that this one
  // read writes.
  tarvio::test::LogCapture log;
  const auto list = readList(ones, liveStreamListFromJson);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].streamId, 7);
  // Five skipped elements are logged one by one, at indexes 0 to 4, then a single closing line
  // gives the total. That makes 6 lines for 100,000 skips, and the total includes the five already
  // listed.
  const QStringList lines = log.text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 6) << log.text().left(2000).toStdString();
  EXPECT_TRUE(lines[0].contains("skip LiveStream at index 0 - expected an object, found number"));
  EXPECT_TRUE(lines[4].contains("at index 4"));
  EXPECT_TRUE(lines[5].contains("skipped 100000 LiveStream elements")) << lines[5].toStdString();
}

TEST(LiveStreamToJson, CacheFormReadsBackEqual) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the equality check fails if an id
  // ever passes through floating point on its way out or back. The quotes and non-ASCII letters in
  // the names exercise text escaping in the same way.
  LiveStream s{
      .num = 3,
      .name = "Ştiri \"HD\"",
      .streamId = 9007199254740993,
      .streamIcon = "http://x/logo.png",
      .epgChannelId = "stiri.ro",
      .added = 9007199254740993,
      .isAdult = true,
      .categoryId = "12",
      .categoryIds = {12, 9007199254740993},
      .customSid = "",
      .tvArchive = true,
      .tvArchiveDuration = 3,
      .directSource = "http://direct/1.ts",
      .categoryName = "Știri",
  };
  const std::string json = s.toJson();
  EXPECT_EQ(readAs<LiveStream>(json), s);
  // The written form mixes types: added and tv_archive_duration go out as text, is_adult as the
  // number 1. Comparing records would not notice a change here, because the reader accepts both
  // forms.
  EXPECT_NE(json.find(R"("added":"9007199254740993")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("tv_archive_duration":"3")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("is_adult":1)"), std::string::npos) << json;

  // The two optional fields are written differently when unset: category_name is left out,
  // custom_sid is written as null. Both read back as no value, so the record still compares equal.
  const LiveStream bare;
  const std::string bareJson = bare.toJson();
  EXPECT_EQ(bareJson.find("category_name"), std::string::npos) << bareJson;
  EXPECT_NE(bareJson.find(R"("custom_sid":null)"), std::string::npos) << bareJson;
  EXPECT_EQ(readAs<LiveStream>(bareJson), bare);
}

TEST(LiveStream, CopyWithAndIcon) {
  // An icon of blanks counts as no icon, while an address with blanks around it counts as one.
  const auto s = readAs<LiveStream>(R"({"stream_id":5,"stream_icon":"   ","category_name":"A"})");
  EXPECT_FALSE(s.hasIcon());
  // Without an argument copyWith keeps the category name; with one it replaces the name and
  // carries the other fields over.
  EXPECT_TRUE(s.copyWith().categoryName == "A");
  const auto renamed = s.copyWith("B");
  EXPECT_EQ(renamed.categoryName, "B");
  EXPECT_EQ(renamed.streamId, 5);
  EXPECT_TRUE(readAs<LiveStream>(R"({"stream_icon":" http://x "})").hasIcon());
}

TEST(LiveCategoryFromJson, ReadsAndCopies) {
  const auto c = readAs<LiveCategory>(
      R"({"category_id":7,"category_name":"Sport","parent_id":"2","category_image":"   "})");
  EXPECT_EQ(c.categoryId, "7");
  EXPECT_EQ(c.parentId, 2);
  // A blank image becomes no value at all, and a padded address is trimmed while reading.
  EXPECT_EQ(c.categoryImage, std::nullopt);
  EXPECT_FALSE(c.isVirtual);
  EXPECT_EQ(readAs<LiveCategory>(R"({"category_image":" http://i "})").categoryImage, "http://i");
  EXPECT_THROW(readAs<LiveCategory>(R"({"category_name":3})"), JsonTypeError);

  // The nullopt in the name position means "keep the current name", so a caller cannot clear the
  // name this way.
  const auto counted = c.copyWith(std::nullopt, "http://img", 40, 5);
  EXPECT_EQ(counted.categoryName, "Sport");
  EXPECT_EQ(counted.categoryImage, "http://img");
  EXPECT_EQ(counted.channelCount, 40);
  EXPECT_EQ(counted.catchupCount, 5);
  EXPECT_EQ(counted.categoryId, "7");

  const auto list = readList(R"([{"category_id":"1","category_name":"A"},{"category_name":false}])",
                             liveCategoryListFromJson);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].categoryName, "A");
}

// The match is exact and case-sensitive: "Normal" and an empty text both fall back to compact. The
// loop checks that every mode survives being stored and read again, which a newly added mode must
// do too.
TEST(LiveListMode, StoredByName) {
  EXPECT_EQ(fromStored<LiveListMode>("normal"), LiveListMode::normal);
  EXPECT_EQ(fromStored<LiveListMode>("compact"), LiveListMode::compact);
  EXPECT_EQ(fromStored<LiveListMode>(""), LiveListMode::compact);
  EXPECT_EQ(fromStored<LiveListMode>("Normal"), LiveListMode::compact);
  for (const auto mode : kLiveListModes) {
    EXPECT_EQ(fromStored<LiveListMode>(toStored(mode)), mode);
  }
}

/*
 * Pins how station, country and tag records are read from JSON, written back and turned into
 * display values. Parsing cases go through station(), which hands the parsed root to fromJson, so
 * the raw JSON stands next to the field expected from it; cases on derived values fill the struct
 * directly. The list cases feed whole arrays to the list readers, which drop an unusable element
 * where reading the same element alone would throw.
 */
#include "radio/records/radio_browser_station.h"

#include <string>

#include <gtest/gtest.h>

#include "radio/records/radio_browser_country.h"
#include "radio/records/radio_browser_tag.h"
#include "support/json/document.h"
#include "support/json/json_error.h"

namespace tarvio::radio {
namespace {

using support::json::Document;

// The document dies at the return, so the record must own its texts rather than point into it.
RadioBrowserStation station(const std::string& json) {
  const auto doc = Document::parse(json);
  return RadioBrowserStation::fromJson(doc.root());
}

TEST(RadioBrowserStation, ReadsTextsStrictlyAndNumbersLeniently) {
  // Name is trimmed and countrycode upper-cased on reading, while stationuuid and url keep their
  // spaces; playUrl() does the trimming of the address.
  const auto s =
      station(R"({"stationuuid":" u-1 ","name":"  Kiss FM  ","url":" http://a ","url_resolved":"",)"
              R"("countrycode":"ro","votes":"128","bitrate":128.5,"codec":"MP3"})");
  EXPECT_EQ(s.stationuuid, " u-1 ");
  EXPECT_EQ(s.name, "Kiss FM");
  EXPECT_EQ(s.url, " http://a ");
  EXPECT_EQ(s.countrycode, "RO");
  EXPECT_EQ(s.votes, 128);
  EXPECT_EQ(s.bitrate, 0);
  EXPECT_EQ(s.playUrl(), "http://a");

  // A wrong type in a text field throws, unlike a wrong type in a number field, which falls back
  // to 0.
  EXPECT_THROW(station(R"({"stationuuid":"u","name":5})"), support::json::JsonTypeError);
  EXPECT_THROW(station(R"({"stationuuid":"u","tags":{"a":1}})"), support::json::JsonTypeError);
}

TEST(RadioBrowserStation, LenientIntegers) {
  // Whole integers count, bare or as a string. A fraction gives 0 instead of being rounded, even
  // 128.0, and "12a" does not yield its leading 12.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"128", 128}, {"\"128\"", 128}, {"128.0", 0}, {"128.5", 0},
      {"true", 0},  {"\"12a\"", 0},   {"null", 0},  {"-3", -3},
  };
  for (const auto& [value, expected] : cases) {
    // The value is spliced in unquoted, so a case that means a JSON string carries its own quotes.
    EXPECT_EQ(station(std::string(R"({"stationuuid":"u","votes":)") + value + "}").votes, expected)
        << value;
  }
}

TEST(RadioBrowserStation, TruthValues) {
  // The two flags follow different rules: the string "true" is false for hls but true for
  // has_extended_info. Both take 1, "1" and true, and both refuse 2.
  const std::pair<const char*, bool> hls[] = {
      {"1", true},         {"\"1\"", true}, {"true", true},  {"0", false},
      {"\"true\"", false}, {"2", false},    {"null", false},
  };
  for (const auto& [value, expected] : hls) {
    EXPECT_EQ(station(std::string(R"({"hls":)") + value + "}").hls, expected) << value;
  }
  EXPECT_FALSE(station("{}").hls);
  const std::pair<const char*, bool> extended[] = {
      {"true", true}, {"1", true},        {"\"1\"", true},  {"\"true\"", true},
      {"2", false},   {"\"yes\"", false}, {"false", false}, {"1.0", false},
  };
  for (const auto& [value, expected] : extended) {
    EXPECT_EQ(station(std::string(R"({"has_extended_info":)") + value + "}").hasExtendedInfo,
              expected)
        << value;
  }
  EXPECT_FALSE(station("{}").hasExtendedInfo);
}

TEST(RadioBrowserStation, PlayAddressFallsBackToTheTrimmedUrl) {
  EXPECT_EQ(station(R"({"url":" http://u ","url_resolved":" http://r "})").playUrl(), "http://r");
  // A url_resolved of spaces counts as empty, so the choice is made after trimming.
  EXPECT_EQ(station(R"({"url":"  http://u  ","url_resolved":"   "})").playUrl(), "http://u");
  EXPECT_EQ(station(R"({"url":" ","url_resolved":""})").playUrl(), "");
}

TEST(RadioBrowserStation, FlagEmoji) {
  // A flag is two regional indicators, U+1F1E6 plus the letter's offset from A: R is 17, giving
  // U+1F1F7, and O is 14, giving U+1F1F4. Anything but two ASCII letters gives the globe; the last
  // case has two characters but three UTF-8 bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"ro", "\U0001F1F7\U0001F1F4"},
      {"RO", "\U0001F1F7\U0001F1F4"},
      {"", "\U0001F310"},
      {"R", "\U0001F310"},
      {"ROU", "\U0001F310"},
      {"R1", "\U0001F310"},
      {"\u00C9S", "\U0001F310"},
  };
  for (const auto& [code, flag] : cases) {
    RadioBrowserStation s;
    s.countrycode = code;
    EXPECT_EQ(s.flagEmoji(), flag) << code;
  }
  EXPECT_EQ((RadioBrowserCountry{.name = "x", .iso31661 = "DE"}.flagEmoji()),
            "\U0001F1E9\U0001F1EA");
}

TEST(RadioBrowserStation, TagListKeepsTheFirstSixNonEmptyPieces) {
  RadioBrowserStation s;
  // Nine pieces, of which two are blank. Blanks are dropped before counting to six, so house is
  // still in and techno, the seventh, is out.
  s.tags = " pop, rock ,, jazz,  ,news,dance,house,techno";
  EXPECT_EQ(s.tagList(),
            (std::vector<std::string>{"pop", "rock", "jazz", "news", "dance", "house"}));
  s.tags = "";
  EXPECT_TRUE(s.tagList().empty());
}

TEST(RadioBrowserStation, LocalStreamIdIsPositiveAndStable) {
  // The id must fit a positive signed 32-bit integer, even for an empty uuid. A copy gives the
  // same id, so it hangs on the value and not on the object.
  for (const std::string uuid : {"", "a", "9617a958-0601-11e8-ae97-52543be04c81", "zz"}) {
    RadioBrowserStation s;
    s.stationuuid = uuid;
    EXPECT_GT(s.localStreamId(), 0) << uuid;
    EXPECT_LE(s.localStreamId(), 0x7fffffff);
    EXPECT_EQ(s.localStreamId(), RadioBrowserStation{s}.localStreamId());
  }
}

TEST(RadioBrowserRecords, RoundTripEveryField) {
  RadioBrowserStation s{.stationuuid = "u-1",
                        .name = "Radio \"Z\"",
                        .url = " http://a ",
                        .urlResolved = "http://b",
                        .favicon = "http://f",
                        .tags = "pop,rock",
                        .country = "Romania",
                        .countrycode = "RO",
                        .language = "romanian",
                        .votes = 42,
                        .bitrate = 128,
                        .codec = "MP3",
                        .hls = true,
                        .hasExtendedInfo = true};
  const std::string json = s.toJson();
  // The key order is fixed from stationuuid first to has_extended_info last; the quotes in the
  // name also exercise escaping.
  EXPECT_EQ(json.find("{\"stationuuid\":\"u-1\",\"name\""), 0u);
  EXPECT_NE(json.find("\"hls\":true,\"has_extended_info\":true}"), std::string::npos);
  EXPECT_EQ(station(json), s);

  const RadioBrowserCountry c{.name = "Romania", .iso31661 = "RO", .stationcount = 7};
  support::json::Writer cw;
  c.toJson(cw);
  EXPECT_EQ(cw.text(), R"({"name":"Romania","iso_3166_1":"RO","stationcount":7})");
  EXPECT_EQ(RadioBrowserCountry::fromJson(Document::parse(cw.text()).root()), c);

  // Tag names keep their outer spaces on reading, unlike station names, or this round trip would
  // not compare equal.
  const RadioBrowserTag t{.name = " Manele ", .stationcount = 3};
  support::json::Writer tw;
  t.toJson(tw);
  EXPECT_EQ(RadioBrowserTag::fromJson(Document::parse(tw.text()).root()), t);
  EXPECT_EQ(
      RadioBrowserCountry::fromJson(Document::parse(R"({"iso_3166_1":"md"})").root()).iso31661,
      "MD");
}

TEST(RadioBrowserRecords, OneBadElementDoesNotFailItsList) {
  // Survivors are a and e. The others fall out for a numeric name, not being an object, a missing
  // stationuuid, and having no playable address; e passes on url_resolved alone.
  const auto doc = Document::parse(
      R"([{"stationuuid":"a","url":"http://a"},{"stationuuid":"b","name":7,"url":"http://b"},)"
      R"(3,{"url":"http://c"},{"stationuuid":"d","url":" ","url_resolved":""},)"
      R"({"stationuuid":"e","url_resolved":"http://e"}])");
  const auto list = radioStationListFromJson(doc.root());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].stationuuid, "a");
  EXPECT_EQ(list[1].stationuuid, "e");
  // A root that is not an array gives an empty list and does not throw.
  EXPECT_TRUE(radioStationListFromJson(Document::parse(R"({"a":1})").root()).empty());
  EXPECT_TRUE(radioTagListFromJson(Document::parse("7").root()).empty());
  const auto tags = radioTagListFromJson(
      Document::parse(R"([{"name":"pop","stationcount":2},{"name":""},{"name":1}])").root());
  EXPECT_EQ(tags.size(), 1u);
}

}  // namespace
}  // namespace tarvio::radio

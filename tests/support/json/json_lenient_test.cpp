/*
 * Pins down how loosely typed JSON is read: which texts, numbers and flags convert, what
 * unreadable input falls back to, and where a wrong kind throws instead. Most tests are tables;
 * each row is wrapped as a member of a small object, read back by key and compared, so absent keys
 * go through the same path as present ones. The converters never throw on odd scalars, while the
 * keyed readers for text, lists and objects report a wrong kind. Values point into their document,
 * so the document is held for as long as they are read.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/lenient.h"

using namespace tarvio::support::json;

namespace {

// Reads `json` (one JSON value) as the member "v" of an object, the way records read keys.
struct Probe {
  explicit Probe(const std::string& json) : doc(Document::parse(R"({"v":)" + json + "}")) {}
  Value object() const { return doc.root(); }
  Value value() const { return doc.root()["v"]; }
  // Owns the parsed data that `object()` and `value()` refer to, so a probe must outlive the
  // values taken from it.
  Document doc;
};

// A marker for table rows without the key. It is not JSON and must not reach the parser.
const std::string kMissing = "MISSING";

// For the marker it parses a plain null, just to have a valid object to look in.
Probe probe(const std::string& json) { return json == kMissing ? Probe("null") : Probe(json); }

// Takes the same text as `probe()`: the marker selects a key that the object does not have, so the
// result is truly missing and not null.
Value valueOf(const Probe& p, const std::string& json) {
  return json == kMissing ? p.object()["absent"] : p.value();
}

}  // namespace

TEST(JsonLenient, AsInt) {
  // Anything that is not a whole number in range gives 0, even 5.0. Texts may have spaces around
  // them and a sign. The edges are exact: INT64_MIN is read, one above INT64_MAX gives 0, and
  // 9007199254740993, which is 2^53 + 1, would lose its last digit if it went through a double.
  const std::pair<std::string, std::int64_t> cases[] = {
      {kMissing, 0},
      {"null", 0},
      {"1234", 1234},
      {R"("1234")", 1234},
      {R"(" 42 ")", 42},
      {R"("-7")", -7},
      {R"("+7")", 7},
      {R"("12a")", 0},
      {"12.0", 0},
      {R"("12.5")", 0},
      {"5.0", 0},
      {R"("")", 0},
      {"true", 0},
      {R"("0x1A")", 0},
      {"[1]", 0},
      {"{}", 0},
      {"-9223372036854775808", INT64_MIN},
      {R"("9223372036854775808")", 0},
      {"18446744073709551615", 0},
      {"9007199254740993", 9007199254740993},
  };
  for (const auto& [json, expected] : cases) {
    SCOPED_TRACE(json);
    const auto p = probe(json);
    EXPECT_EQ(asInt(valueOf(p, json)), expected);
  }
}

TEST(JsonLenient, AsBoolAndOneFlag) {
  struct Case {
    std::string json;
    bool asBool;
    bool oneFlag;
  };
  // The two readings differ on purpose. The flag accepts only 1 and "1", not even true. The looser
  // one ignores case and outer spaces and takes a text as true unless it is blank, "0", "no" or
  // "false", so "2" and "-1" count as true.
  const Case cases[] = {
      {kMissing, false, false},
      {"null", false, false},
      {"true", true, false},
      {"false", false, false},
      {"1", true, true},
      {"0", false, false},
      {R"("1")", true, true},
      {R"("0")", false, false},
      {R"("yes")", true, false},
      {R"("no")", false, false},
      {R"(" TRUE ")", true, false},
      {R"("False")", false, false},
      {R"("")", false, false},
      {R"("  ")", false, false},
      {R"("2")", true, false},
      {R"("-1")", true, false},
      {"2", true, false},
      {R"("NO")", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto p = probe(c.json);
    EXPECT_EQ(asBool(valueOf(p, c.json)), c.asBool);
    EXPECT_EQ(asOneFlag(valueOf(p, c.json)), c.oneFlag);
  }
}

TEST(JsonLenient, AsDouble) {
  // A decimal comma is not accepted, and the result stays finite: "inf", "nan" and the overflowing
  // "1e999" all give 0.
  const std::pair<std::string, double> cases[] = {
      {kMissing, 0},    {"4.5", 4.5},          {R"("4.5")", 4.5}, {"4", 4.0},
      {R"("4,5")", 0},  {"true", 0},           {R"(" 3 ")", 3.0}, {R"("1e2")", 100.0},
      {R"(".5")", 0.5}, {R"("inf")", 0},       {R"("nan")", 0},   {R"("1e999")", 0},
      {R"("")", 0},     {R"("-2.25")", -2.25},
  };
  for (const auto& [json, expected] : cases) {
    SCOPED_TRACE(json);
    const auto p = probe(json);
    EXPECT_DOUBLE_EQ(asDouble(valueOf(p, json)), expected);
  }
}

TEST(JsonLenient, TextForms) {
  struct Case {
    std::string json;
    std::string text;
    std::optional<std::string> nullable;
  };
  // The plain form keeps outer spaces; the nullable one trims them and turns blank text into no
  // value. Numbers keep their spelling at the top level, so 8.0 does not become 8, but inside an
  // object they are written anew and 2.50 becomes 2.5.
  const Case cases[] = {
      {kMissing, "", std::nullopt},
      {"null", "", std::nullopt},
      {R"(" x ")", " x ", "x"},
      {R"("   ")", "   ", std::nullopt},
      {"\"\xC2\xA0logo\xE3\x80\x80\"", "\xC2\xA0logo\xE3\x80\x80", "logo"},  // Unicode spaces
      {"8", "8", "8"},
      {"8.0", "8.0", "8.0"},
      {"7.5", "7.5", "7.5"},
      {"true", "true", "true"},
      {"false", "false", "false"},
      {"18446744073709551615", "18446744073709551615", "18446744073709551615"},
      {R"({"a": [1, 2.50]})", R"({"a":[1,2.5]})", R"({"a":[1,2.5]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto p = probe(c.json);
    EXPECT_EQ(textOf(valueOf(p, c.json)), c.text);
    EXPECT_EQ(nullableString(valueOf(p, c.json)), c.nullable);
  }
}

TEST(JsonLenient, StrictKeysFailOnAnotherKind) {
  const auto doc = Document::parse(
      R"({"name":"N","num":5,"flag":true,"list":[1],"obj":{},"text":"x","nil":null,"empty":""})");
  const Value o = doc.root();
  EXPECT_EQ(text(o, "name"), "N");
  EXPECT_EQ(text(o, "missing", "live"), "live");
  // Null is treated like a missing key, so the fallback applies to both.
  EXPECT_EQ(text(o, "nil", "live"), "live");
  EXPECT_EQ(optionalText(o, "missing"), std::nullopt);
  // An empty text is present and stays empty; only a missing key gives no value here.
  EXPECT_EQ(optionalText(o, "empty"), "");
  EXPECT_TRUE(list(o, "missing").empty());
  EXPECT_TRUE(list(o, "nil").empty());
  EXPECT_FALSE(list(o, "list").empty());
  EXPECT_TRUE(object(o, "missing").isMissing());

  for (const char* key : {"num", "flag", "list", "obj"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(text(o, key), JsonTypeError);
    EXPECT_THROW(optionalText(o, key), JsonTypeError);
  }
  // A single value is not taken for a list here, and neither is an empty text; the panel list
  // readers tested further down accept both.
  for (const char* key : {"num", "text", "obj", "empty"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(list(o, key), JsonTypeError);
  }
  EXPECT_THROW(object(o, "list"), JsonTypeError);
  // The loop above has shown that this key throws; this checks that the message names the key, the
  // expected kind and the found one.
  try {
    text(o, "num");
  } catch (const JsonTypeError& e) {
    EXPECT_STREQ(e.what(), R"(key "num": expected text, found number)");
  }
}

TEST(JsonLenient, PanelListKeysTakeOneValueForAList) {
  struct Case {
    const char* json;
    std::vector<std::int64_t> ints;
    std::vector<std::string> texts;
  };
  // Missing, null, blank text and true give no entries; another single value becomes a list of
  // one. An entry that is not a number stays in its place as 0, so ["3",4,"x"] gives 3, 4, 0 and
  // both lists keep matching positions.
  const Case cases[] = {
      {kMissing.c_str(), {}, {}},
      {"null", {}, {}},
      {R"("")", {}, {}},
      {R"("  ")", {}, {}},
      {"true", {}, {}},
      {"[]", {}, {}},
      {R"(["3",4,"x"])", {3, 4, 0}, {"3", "4", "x"}},
      {R"("http://img.example/a.jpg")", {0}, {"http://img.example/a.jpg"}},
      {R"("7")", {7}, {"7"}},
      {"7", {7}, {"7"}},
      {"2.5", {0}, {"2.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const Probe p = probe(c.json);
    const Object o(p.object());
    const std::string_view key = c.json == kMissing ? "absent" : "v";
    EXPECT_EQ(intList(o, key), c.ints);
    EXPECT_EQ(textList(o, key), c.texts);
  }
  // An object is the kind that is not taken as a single entry: both readers throw.
  const Probe object = probe(R"({"a":1})");
  EXPECT_THROW(intList(object.object(), "v"), JsonTypeError);
  EXPECT_THROW(textList(object.object(), "v"), JsonTypeError);
}

TEST(JsonLenient, AnEmptyListWhereAnObjectBelongsIsAnEmptyObject) {
  const auto doc = Document::parse(R"({"empty":[],"full":[1],"obj":{"a":1},"text":""})");
  const Value o = doc.root();
  // An empty list reads as a missing object, whose keys are then absent too. The list with an
  // entry and the empty text below still throw.
  EXPECT_TRUE(object(o, "empty").isMissing());
  EXPECT_EQ(asInt(object(o, "obj"), "a"), 1);
  EXPECT_THROW(object(o, "full"), JsonTypeError);
  EXPECT_THROW(object(o, "text"), JsonTypeError);
}

TEST(JsonLenient, NumbersBeyondSixtyFourBitsReadAsUnreadableNumbers) {
  // The list around them stays readable; the digits stay as text for the text-of-any-value rule.
  const auto doc = Document::parse(
      R"([{"id":99999999999999999999,"r":1e400,"n":-99999999999999999999,"s":"1e400"},)"
      R"({"id":18446744073709551615,"r":1.5e300,"x":[1e400, 2]}])");
  const Value list = doc.root();
  ASSERT_EQ(list.size(), 2u);
  // These numbers exceed 2^64 - 1 or the largest double, about 1.8e308. They read as 0, but their
  // digits can still be had as text.
  const Value first = list.at(0);
  EXPECT_EQ(asInt(first, "id"), 0);
  EXPECT_EQ(asDouble(first, "r"), 0);
  EXPECT_EQ(asInt(first, "n"), 0);
  EXPECT_EQ(textOf(first, "id"), "99999999999999999999");
  EXPECT_EQ(textOf(first, "s"), "1e400");  // a text stays a text
  const Value second = list.at(1);
  EXPECT_EQ(second["id"].uint64(), 18446744073709551615ULL);  // in range: still a number
  EXPECT_EQ(asDouble(second, "r"), 1.5e300);
  // The entry that is too large becomes 0 and does not take its neighbour with it.
  EXPECT_EQ(intList(second, "x"), (std::vector<std::int64_t>{0, 2}));
  // The oversized number alone would be tolerated. The leading zero in 01 is not allowed in JSON,
  // so tolerance for large numbers must not hide other errors.
  EXPECT_THROW(Document::parse(R"([1e400, 01])"), JsonParseError);  // still malformed
}

TEST(JsonLenient, FirstPresentTakesTheSecondKeyOnlyWhenTheFirstIsAbsent) {
  const auto doc = Document::parse(R"({"a":"","b":"B","n":null})");
  // An empty text counts as present, so the second key is not consulted; null counts as absent.
  EXPECT_EQ(textOf(firstPresent(doc.root(), "a", "b")), "");
  EXPECT_EQ(textOf(firstPresent(doc.root(), "n", "b")), "B");
  EXPECT_EQ(textOf(firstPresent(doc.root(), "x", "b")), "B");
}

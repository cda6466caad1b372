/*
 * Pins down the exact text Writer produces and what Document reads back from it. The tests chain
 * calls on a Writer, compare text() character by character, and several parse that text again to
 * compare values and number kinds. One test goes the other way, from parsed text to toJsonText().
 * Integers and reals are kept apart on both sides, so a change to number formatting has to hold
 * for both.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/json/document.h"
#include "support/json/number_text.h"
#include "support/json/writer.h"

using namespace tarvio::support::json;

TEST(JsonWriter, IntegersStayExact) {
  Writer w;
  w.beginArray()
      .value(INT64_MAX)
      .value(INT64_MIN)
      .value(UINT64_MAX)
      .value(std::int64_t{9007199254740993})
      .value(0)
      .endArray();
  EXPECT_EQ(w.text(),
            "[9223372036854775807,-9223372036854775808,18446744073709551615,9007199254740993,0]");
  const auto doc = Document::parse(w.text());
  EXPECT_EQ(doc.root().at(3).int64(), 9007199254740993);
  EXPECT_EQ(doc.root().at(2).uint64(), UINT64_MAX);
}

TEST(JsonWriter, RealsReadBackAsReals) {
  // Whole values such as 4.0 must still read back as reals, 1.0 / 3.0 needs enough digits to
  // round-trip, and 5e-324 is the smallest positive double.
  const double values[] = {4.0, 7.5, 0.1, -0.0, 1e21, 4.46, 1.0 / 3.0, 5e-324};
  for (const double v : values) {
    SCOPED_TRACE(v);
    Writer w;
    w.beginArray().value(v).endArray();
    const auto doc = Document::parse(w.text());
    // An assertion that stops the test, because real() is only meaningful once the value is known
    // to be a real.
    ASSERT_TRUE(doc.root().at(0).isReal()) << w.text();
    EXPECT_EQ(doc.root().at(0).real(), v);
  }
  EXPECT_EQ(formatReal(4.0), "4.0");
  EXPECT_EQ(formatReal(7.5), "7.5");
  // One decimal is kept and rounded, so 4.46 becomes 4.5; a whole number still gets its decimal,
  // so 7 becomes 7.0.
  EXPECT_EQ(formatFixed(4.46, 1), "4.5");
  EXPECT_EQ(formatFixed(7, 1), "7.0");
}

TEST(JsonWriter, ObjectsArraysAndCommas) {
  Writer w;
  w.beginObject()
      .field("a", 1)
      .field("empty", std::vector<std::int64_t>{})
      .field("ids", std::vector<std::int64_t>{3, 4})
      .field("none", std::optional<std::string>{})
      .field("some", std::optional<std::string>{"x"})
      .key("nested")
      .beginArray()
      .beginObject()
      .endObject()
      .beginObject()
      .field("b", false)
      .endObject()
      .endArray()
      .field("c", "d")
      .endObject();
  EXPECT_EQ(
      w.text(),
      R"({"a":1,"empty":[],"ids":[3,4],"none":null,"some":"x","nested":[{},{"b":false}],"c":"d"})");
}

TEST(JsonWriter, TextIsEscapedAndAlwaysValid) {
  Writer w;
  w.beginArray()
      .value("quote \" backslash \\ tab \t nl \n ctl \x01 ok")
      .value("Ţară 📺")
      .value(std::string_view("bad \xC3\x28 byte \xFF end"))
      .endArray();
  // Invalid UTF-8 is replaced byte by byte with U+FFFD (EF BF BD). C3 opens a two-byte sequence,
  // but 28 is no continuation byte, so only C3 is replaced and the "(" survives; FF can never
  // occur in UTF-8. Valid multi-byte text stays unescaped.
  EXPECT_EQ(w.text(),
            "[\"quote \\\" backslash \\\\ tab \\t nl \\n ctl \\u0001 ok\",\"Ţară 📺\","
            "\"bad \xEF\xBF\xBD( byte \xEF\xBF\xBD end\"]");
  const auto doc = Document::parse(w.text());
  EXPECT_EQ(doc.root().at(0).string(), "quote \" backslash \\ tab \t nl \n ctl \x01 ok");
}

TEST(JsonWriter, CopiesParsedValuesExactly) {
  const std::string text =
      R"({"id":18446744073709551615,"r":2.5,"w":3.0,"t":"é\"","l":[null,true,{"k":[]}],"o":{}})";
  const auto doc = Document::parse(text);
  // Equality of the whole text also fixes the key order, the ".0" of 3.0 and an id above
  // INT64_MAX.
  EXPECT_EQ(doc.root().toJsonText(), text);
}

TEST(JsonWriter, IndentedLayoutPutsEachItemOnItsLineTwoBlanksDeeper) {
  Writer w(Writer::Layout::indented);
  w.beginObject()
      .field("version", 2)
      .key("tables")
      .beginObject()
      .key("favorites")
      .beginArray()
      .beginObject()
      .field("id", 1)
      .field("name", "a")
      .endObject()
      .endArray()
      .field("empty", std::vector<std::int64_t>{})
      .key("none")
      .beginObject()
      .endObject()
      .endObject()
      .field("ids", std::vector<std::int64_t>{3, 4})
      .endObject();
  // Empty containers stay closed on one line, while a filled array gets a line for each element.
  EXPECT_EQ(w.text(),
            "{\n"
            "  \"version\": 2,\n"
            "  \"tables\": {\n"
            "    \"favorites\": [\n"
            "      {\n"
            "        \"id\": 1,\n"
            "        \"name\": \"a\"\n"
            "      }\n"
            "    ],\n"
            "    \"empty\": [],\n"
            "    \"none\": {}\n"
            "  },\n"
            "  \"ids\": [\n"
            "    3,\n"
            "    4\n"
            "  ]\n"
            "}");
  // The same items read back as the compact text writes them.
  Writer compact;
  compact.value(Document::parse(w.text()).root());
  EXPECT_EQ(
      compact.text(),
      R"({"version":2,"tables":{"favorites":[{"id":1,"name":"a"}],"empty":[],"none":{}},"ids":[3,4]})");
}

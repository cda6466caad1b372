// The test executable runs with TZ=Europe/Bucharest (UTC+2 in winter, UTC+3 in summer).
#include "panel/guide/xmltv_parser.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "panel/guide/xmltv_date.h"
#include "panel/guide/xmltv_load_error.h"
#include "xmltv_fixture.h"

using namespace tarvio;
using panel::XmltvFailure;
using panel::XmltvLoadError;
using panel::XmltvParser;

namespace {

constexpr std::int64_t k18Utc = 1'709'316'000;  // 2024-03-01 18:00:00 UTC

// The body goes in unescaped, straight inside the root, so callers write their own entities and
// can pass several programmes in a row.
std::string tv(const std::string& body) { return "<?xml version=\"1.0\"?>\n<tv>" + body + "</tv>"; }

// Attributes are pasted in as given, so an ampersand in a channel must arrive already escaped. The
// default stop is 19:00 UTC, one hour after k18Utc. An empty stop still writes the attribute, with
// nothing in it.
std::string programme(const std::string& channel, const std::string& start,
                      const std::string& inner, const std::string& stop = "20240301210000 +0200") {
  return "<programme channel=\"" + channel + "\" start=\"" + start + "\" stop=\"" + stop + "\">" +
         inner + "</programme>";
}

// Every channel of the listings with its entries, in order.
std::vector<std::pair<std::string, std::vector<data::EpgEntry>>> allOf(
    const panel::XmltvListings& l) {
  std::vector<std::pair<std::string, std::vector<data::EpgEntry>>> all;
  // Walking by index keeps the channel order in the result, so comparing two guides checks that
  // order as well as the entries.
  for (std::size_t i = 0; i < l.channelCount(); ++i)
    all.emplace_back(l.channelId(i), l.entriesAt(i));
  return all;
}

// Gives the kind of error a parse ends with. If the parse succeeds, the failure is recorded here
// and badSource is returned only because a value is needed; no case in BrokenDocumentsFailClearly
// expects it, so the comparison there fails too. Exceptions of other types pass through to the
// test.
XmltvFailure failureOf(const std::string& bytes, panel::XmltvLimits limits = {}) {
  try {
    XmltvParser::parse(bytes, limits);
  } catch (const XmltvLoadError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "the document was accepted";
  return XmltvFailure::badSource;
}

}  // namespace

TEST(XmltvDate, ReadsZonedLocalAndLooseForms) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // A zoned text is its written time minus the offset: 20:00 at -0500 is 01:00 UTC the next day,
  // seven hours after k18Utc. Texts without a usable zone count as local time, so those rows hold
  // only while the process runs in the Bucharest zone. The July row is 122 days after 1 March,
  // less one hour because 20:00 in summer is 17:00 UTC.
  const Case cases[] = {
      {"20240301200000 +0200", k18Utc},
      {"20240301200000 +0000", k18Utc + 2 * 3600},
      {"20240301200000-0500", k18Utc + 7 * 3600},  // zone without a blank
      {"  20240301200000   +0130 ", k18Utc + 1800},
      {"20240301200000", k18Utc},                        // local: 20:00 in Bucharest
      {"20240701200000", k18Utc + 122 * 86'400 - 3600},  // local in summer time (UTC+3)
      {"20240301200000 -05:00", k18Utc},                 // a colon zone is not a zone: local
      {"2024-03-01 20:00:00", k18Utc},                   // separators: its digits, local
      {"202403012000001 +0200", k18Utc},                 // more digits: the first 14, local
      {"2024030120000", std::nullopt},                   // 13 digits
      {"202403012000 +0200", k18Utc},                    // no seconds: 12 digits, zoned
      {"202403012000-0100", k18Utc + 3 * 3600},
      {"202403012000", k18Utc},      // 12 digits, local
      {"2024-03-01 20:00", k18Utc},  // 12 digits with separators, local
      {"2024030120", std::nullopt},  // 10 digits
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"tomorrow", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The comparison is between optionals, so an unreadable date must give no value at all; a zero
    // timestamp would not pass.
    EXPECT_EQ(panel::parseXmltvDate(c.text), c.expected);
  }
}

TEST(XmltvDate, YearsAndLocalTexts) {
  struct Case {
    const char* date;
    const char* year;
  };
  // The year is the first four characters once blanks are trimmed, and all four must be digits.
  // 1900 gives an empty text and 1901 is kept, which pins the lower bound from both sides.
  const Case cases[] = {{"1899", ""},     {"19", ""},   {"2019-05", "2019"}, {" 2019 ", "2019"},
                        {"1901", "1901"}, {"1900", ""}, {"20x9", ""},        {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(panel::xmltvYear(c.date), c.year);
  }
  // One cache serves both calls on purpose: 18:00 UTC is 20:00 in March but 21:00 in July, so an
  // offset remembered from the first call must not leak into the second.
  panel::LocalTimeCache clock;
  EXPECT_EQ(panel::localIsoText(k18Utc, clock), "2024-03-01T20:00:00.000");
  EXPECT_EQ(panel::localIsoText(k18Utc + 122 * 86'400, clock), "2024-07-01T21:00:00.000");
}

TEST(XmltvParser, ProgrammeFieldsFollowTheirRules) {
  // The first programme offers several candidates for nearly every field, so it shows which one
  // wins; the second leaves out the preferred elements and shows the fallbacks; the third checks
  // entities in an attribute and in text.
  const std::string doc =
      tv("<channel id=\"ignored\"><display-name>Channel</display-name></channel>" +
         programme(" ch.one ", "20240301200000 +0200",
                   "<title lang=\"ro\"> Știri <b>de</b> <![CDATA[seară & mai mult]]> </title>"
                   "<title lang=\"en\">Evening news</title>"
                   "<desc/><description>ignored, a desc exists</description>"
                   "<category> News </category><category/><category>Talk</category>"
                   "<date>2019-05</date>"
                   "<star-rating><value> </value></star-rating>"
                   "<star-rating value=\" 7/10 \"/>"
                   "<credits><actor>Ana</actor><group><actor> Ion </actor></group><actor/>"
                   "<director></director></credits>"
                   "<credits><actor>Second credits</actor></credits>"
                   "<actor>Direct actor</actor><director> Own director </director>") +
         programme("ch.two", "20240301200000 +0200",
                   "<description> Only description </description><date>1899</date>"
                   "<star-rating><value>3/5</value></star-rating>"
                   "<actor>Direct</actor><actor> Actors </actor>") +
         programme("news&amp;more", "20240301200000 +0200",
                   "<title>R&amp;B &#x219;i &lt;pop&gt;</title>"));
  const auto listings = XmltvParser::parse(doc);
  ASSERT_EQ(listings.channelCount(), 3u);
  // Listings are looked up by the decoded channel id, not by the escaped form in the document.
  EXPECT_EQ(listings.entries("news&more").at(0).title, "R&B și <pop>");

  const auto one = listings.entries("ch.one").at(0);
  // The id joins the channel and the start in milliseconds: 1709316000 seconds become
  // 1709316000000.
  EXPECT_EQ(one.id, "ch.one-1709316000000");
  EXPECT_EQ(one.epgId, "ch.one");
  EXPECT_EQ(one.channelId, "ch.one");
  EXPECT_EQ(one.title, "Știri de seară & mai mult");
  EXPECT_EQ(one.lang, "ro");
  EXPECT_EQ(one.description, "");  // an empty desc stays empty
  // The empty category between the two adds neither an entry nor a second separator.
  EXPECT_EQ(one.genre, "News, Talk");
  EXPECT_EQ(one.year, "2019");
  EXPECT_EQ(one.rating, "7/10");  // the first star-rating is empty
  // Actors inside the first credits are found even below another element, here a group. Since that
  // gave names, neither the second credits nor the programme's direct actor is added.
  EXPECT_EQ(one.actors, "Ana, Ion");
  EXPECT_EQ(one.director, "Own director");  // the credits' director is empty
  EXPECT_EQ(one.start, "2024-03-01T20:00:00.000");
  EXPECT_EQ(one.end, "2024-03-01T21:00:00.000");
  EXPECT_EQ(one.startTimestamp, k18Utc);
  EXPECT_EQ(one.stopTimestamp, k18Utc + 3600);
  EXPECT_EQ(one.streamId, std::nullopt);
  EXPECT_FALSE(one.isNowPlaying);
  EXPECT_FALSE(one.hasArchive);
  EXPECT_EQ(one.source, "XMLTV");
  EXPECT_EQ(one.catchupStartParam(), std::nullopt);  // ISO text with a T: never replayable

  const auto two = listings.entries("ch.two").at(0);
  EXPECT_EQ(two.description, "Only description");
  EXPECT_EQ(two.year, "");
  EXPECT_EQ(two.rating, "3/5");
  // With no credits here, the programme's direct actors are used, and all of them are joined.
  EXPECT_EQ(two.actors, "Direct, Actors");
  EXPECT_EQ(two.director, "");
  // A missing title leaves an empty text; the programme itself is kept.
  EXPECT_EQ(two.title, "");
  EXPECT_EQ(two.lang, "");
}

// Of the ten programmes given, four are dropped: a blank channel, no channel, a 13-digit start and
// a stop that is not a date. An empty stop is not treated like an unreadable one: that programme
// stays and gets its stop from the next start. The schedule element around the first programme
// does not hide it.
TEST(XmltvParser, SkipsUnusableProgrammesAndSortsEachChannel) {
  const std::string doc =
      tv("<schedule>" + programme("b", "20240301220000 +0200", "<title>B late</title>") +
         "</schedule>" + programme("a", "20240301200000 +0200", "<title>A</title>") +
         programme("b", "20240301200000 +0200", "<title>B early</title>") +
         programme("b", "20240301200000 +0200", "<title>B early twin</title>") +
         programme("  ", "20240301200000 +0200", "<title>no channel</title>") +
         "<programme start=\"20240301200000 +0200\" stop=\"20240301210000 "
         "+0200\"><title>none</title></programme>" +
         programme("a", "2024030120000", "<title>13 digits</title>") +
         programme("a", "20240301200000 +0200", "<title>no stop</title>", "") +
         programme("a", "20240301200000 +0200", "<title>unusable stop</title>", "soon") +
         programme("a", "20240301230000 +0200", "<title>stops before it starts</title>",
                   "20240301220000 +0200"));
  const auto listings = XmltvParser::parse(doc);
  ASSERT_EQ(listings.channelCount(), 2u);
  EXPECT_EQ(listings.channelId(0), "b");  // the order of first programmes
  EXPECT_EQ(listings.channelId(1), "a");
  EXPECT_EQ(listings.programmeCount(), 6u);
  const auto b = listings.entries("b");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].title, "B early");
  EXPECT_EQ(b[1].title, "B early twin");  // equal starts keep their order; nothing merged
  EXPECT_EQ(b[2].title, "B late");
  const auto a = listings.entries("a");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1].title, "no stop");
  EXPECT_EQ(a[1].stopTimestamp, k18Utc + 3 * 3600);  // the next start of its channel
  EXPECT_EQ(a[2].title, "stops before it starts");
  // A stop before the start is kept as written; it is neither swapped nor repaired.
  EXPECT_GT(a[2].startTimestamp, a[2].stopTimestamp);
}

TEST(XmltvParser, ProgrammesWithoutStopEndAtTheNextStartOfTheirChannel) {
  // Leaves the stop attribute out altogether, where programme() with an empty stop writes it
  // blank.
  const auto open = [](const std::string& channel, const std::string& start,
                       const std::string& title) {
    return "<programme channel=\"" + channel + "\" start=\"" + start + "\"><title>" + title +
           "</title></programme>";
  };
  // Minutes without seconds, as such guides often write them; listed out of order.
  const std::string doc = tv(
      open("x", "202403012100 +0200", "Second") + open("x", "202403012000 +0200", "First") +
      open("x", "202403012000 +0200", "First twin") + open("only.open", "202403012000", "Alone") +
      programme("x", "20240301223000 +0200", "<title>Closed</title>", "20240301233000 +0200") +
      open("x", "202403012330 +0200", "Last, never ends"));
  const auto listings = XmltvParser::parse(doc);
  ASSERT_EQ(listings.channelCount(), 1u);  // a channel with one open programme has none left
  EXPECT_FALSE(listings.indexOf("only.open"));
  EXPECT_EQ(listings.programmeCount(), 4u);
  const auto x = listings.entries("x");
  ASSERT_EQ(x.size(), 4u);
  // The next start must be a later one: both programmes at 20:00 end at 21:00, not at each other's
  // start. Second runs from 21:00 to the 22:30 start of Closed, 9000 seconds after k18Utc. Closed
  // keeps its own 23:30 stop, and the last programme is dropped because nothing starts after it.
  const std::pair<const char*, std::int64_t> expected[] = {{"First", k18Utc + 3600},
                                                           {"First twin", k18Utc + 3600},
                                                           {"Second", k18Utc + 9000},
                                                           {"Closed", k18Utc + 12600}};
  for (std::size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(x[i].title, expected[i].first);
    EXPECT_EQ(x[i].stopTimestamp, expected[i].second);
  }
  // The local text of the end is filled in from the derived stop as well, not just the timestamp.
  EXPECT_EQ(x[2].end, "2024-03-01T22:30:00.000");
}

// A root without programmes is a valid guide with nothing in it. Zero bytes are an error instead,
// as AnEmptyGuideSaysSo checks.
TEST(XmltvParser, EmptyGuidesAreEmpty) {
  EXPECT_TRUE(XmltvParser::parse(tv("")).empty());
  EXPECT_TRUE(XmltvParser::parse("<tv><channel id=\"x\"/></tv>").empty());
}

TEST(XmltvParser, ReadsBytesAsUtf8WithReplacement) {
  // The declaration names Latin-1; the bytes are read as UTF-8 anyway, bad ones replaced.
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tv>" +
      programme("c", "20240301200000 +0200", "<title>Ș\xC8 \xFF\xE2\x82 ok \xED\xA0\x80!</title>") +
      "</tv>";
  const auto listings = XmltvParser::parse(doc);
  // A cut-off sequence becomes one replacement character, so E2 82 gives one and the stray FF
  // before it another. ED A0 80 would encode a surrogate, which UTF-8 forbids, and each of its
  // three bytes is replaced separately.
  EXPECT_EQ(listings.entries("c").at(0).title,
            "Ș\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD ok \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!");
}

TEST(XmltvParser, PiecesOfAnySizeGiveTheSameGuide) {
  test_panel::XmltvGuideSpec spec;
  spec.channels = 4;
  spec.programmesPerChannel = 30;
  // Not const, because a title is edited below. That insert relies on the generated guide
  // containing the searched text: if it were absent, find would give npos and insert would throw.
  std::string plain = test_panel::makeXmltvGuide(spec);
  // A multi-byte title to cut through.
  plain.insert(plain.find("Programme 1 &amp;"), "Știri ");
  const auto whole = XmltvParser::parse(plain);
  ASSERT_EQ(whole.programmeCount(), 120u);

  // Two gzip members one after the other are one document.
  const std::size_t half = plain.size() / 2;
  // The split falls at half the byte count, wherever that lands in the markup, so the parser has
  // to carry its state from one gzip member into the next.
  const std::string gzip =
      test_panel::gzipBytes(plain.substr(0, half)) + test_panel::gzipBytes(plain.substr(half));
  // The cast gives both list elements the same pointer type; plain is not const and gzip is, so
  // the list's type could not be deduced without it.
  for (const std::string* bytes : {static_cast<const std::string*>(&plain), &gzip}) {
    SCOPED_TRACE(bytes == &plain ? "plain" : "gzip");
    // One-byte pieces cut through every tag, entity and multi-byte character, and through the gzip
    // header too. 4096 gives pieces that hold many elements at once.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      SCOPED_TRACE(pieceSize);
      XmltvParser parser;
      // substr shortens the last piece when fewer than pieceSize bytes remain, so no padding is
      // needed.
      for (std::size_t at = 0; at < bytes->size(); at += pieceSize) {
        parser.feed(std::string_view(*bytes).substr(at, pieceSize));
      }
      // The listings are taken only after the last piece has been fed.
      const auto listings = parser.finish();
      EXPECT_EQ(allOf(listings), allOf(whole));
    }
  }
  EXPECT_EQ(whole.entriesAt(0).at(0).title, "Știri Programme 1 & more");
}

TEST(XmltvParser, BrokenDocumentsFailClearly) {
  const std::string good = test_panel::makeXmltvGuide({});
  const std::string gzip = test_panel::gzipBytes(good);
  // Works on a copy, because the intact gzip is still needed for the cut-short and size-limit
  // cases.
  std::string damagedGzip = gzip;
  damagedGzip[2] = 7;  // an unknown compression method behind the gzip magic
  // A gzip bomb: 8 MiB of blanks inside the root, a few kilobytes compressed.
  const std::string bomb = test_panel::gzipBytes("<tv>" + std::string(8 << 20, ' ') + "</tv>");

  struct Case {
    const char* name;
    std::string bytes;
    XmltvFailure failure;
    // Last and defaulted, so only the size cases have to name a limit.
    panel::XmltvLimits limits = {};
  };
  // The kind tells at which stage a document fails. An empty gzip unpacks correctly and then fails
  // as XML, while a cut or damaged one fails as gzip. The HTML page is well-formed, so it fails on
  // its root, and a wrong root is refused even around a usable programme. The entity case would
  // expand to just 30 characters, so it is not size that stops it. The bomb is small when
  // compressed and exceeds 1 MiB only once unpacked, so maxDocumentBytes counts unpacked bytes.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), XmltvFailure::notXml},
      {"not XML", R"({"epg_listings":[]})", XmltvFailure::notXml},
      {"empty", "", XmltvFailure::notXml},
      {"empty gzip", test_panel::gzipBytes(""), XmltvFailure::notXml},
      {"one byte", "<", XmltvFailure::notXml},
      {"HTML page", "<html><body><h1>Welcome</h1></body></html>", XmltvFailure::notXmltv},
      {"wrong root", "<guide>" + programme("c", "20240301200000 +0200", "") + "</guide>",
       XmltvFailure::notXmltv},
      {"entity expansion",
       "<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
       "<tv>&b;</tv>",
       XmltvFailure::notXml},
      {"undeclared entity", tv("<x>&nbsp;</x>"), XmltvFailure::notXml},
      {"gzip cut short", gzip.substr(0, gzip.size() - 12), XmltvFailure::badGzip},
      {"gzip damaged", damagedGzip, XmltvFailure::badGzip},
      {"huge plain", good, XmltvFailure::tooLarge, {.maxDocumentBytes = 1024}},
      {"huge gzip", gzip, XmltvFailure::tooLarge, {.maxCompressedBytes = 256}},
      {"gzip bomb", bomb, XmltvFailure::tooLarge, {.maxDocumentBytes = 1 << 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf(c.bytes, c.limits), c.failure);
  }
}

TEST(XmltvParser, AnEmptyGuideSaysSo) {
  for (const std::string& bytes : {std::string(), test_panel::gzipBytes("")}) {
    try {
      XmltvParser::parse(bytes);
      // Records the failure without leaving the loop, so the gzip form is still tried after the
      // plain one.
      ADD_FAILURE() << "an empty guide was accepted";
    } catch (const XmltvLoadError& e) {
      EXPECT_STREQ(e.what(), "the guide is empty");
    }
  }
}

// Counterpart of the entity case in BrokenDocumentsFailClearly: a document type that only names an
// outside DTD is accepted, one that declares entities is not.
TEST(XmltvParser, ADoctypeWithoutEntitiesIsRead) {
  // Real guides name the XMLTV DTD; it is never fetched.
  const std::string doc =
      "<?xml version=\"1.0\"?><!DOCTYPE tv SYSTEM \"http://127.0.0.1:1/xmltv.dtd\">"
      "<tv>" +
      programme("c", "20240301200000 +0200", "<title>T</title>") + "</tv>";
  EXPECT_EQ(XmltvParser::parse(doc).programmeCount(), 1u);
}

TEST(XmltvParser, AStopRequestEndsTheParse) {
  const std::string guide =
      test_panel::makeXmltvGuide({.channels = 50, .programmesPerChannel = 100});
  int asked = 0;
  try {
    // The callback answers no the first time and yes the second. The guide holds 5,000 programmes,
    // enough for the parser to ask again before it reaches the end.
    XmltvParser::parse(guide, {}, [&] { return ++asked > 1; });
    FAIL() << "the parse ran to its end";
  } catch (const XmltvLoadError& e) {
    EXPECT_EQ(e.kind(), XmltvFailure::superseded);
  }
  // Exactly two calls: the parser does not ask again once it has been told to stop.
  EXPECT_EQ(asked, 2);
}

namespace {

// Peak resident memory of this process since the last reset, in bytes (Linux).
std::int64_t residentKb(const char* field) {
  // Returns the number after the given field name, in the kB that /proc uses, or -1 when no line
  // starts with that name. The name must include its colon, since stoll skips the blanks before
  // the number but not other characters.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field)));
  }
  return -1;
}

// Writing 5 makes Linux set the peak, VmHWM, back to the current resident size. Without it the
// peak could come from an earlier test in the same process.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

// Feeds far more text than may be held: if each of the 2,000 nested actors kept its own copy of
// the 1 MiB text, about 2 GB would be needed. The default size limits let all of it through, so
// the bound must come from the cap on each field.
TEST(XmltvParser, NestedCapturesAndHugeFieldsStayBounded) {
  constexpr std::size_t kField = 64 * 1024;
  // 2,000 nested credit actors around 1 MB of text (a few kilobytes gzipped), a 48 MB title of
  // three-byte characters and 2,000 categories of 60 KB: each text is kept once, and capped.
  std::string nested =
      "<programme channel=\"n\" start=\"20240301200000 +0200\" "
      "stop=\"20240301210000 +0200\"><credits>";
  for (int i = 0; i < 2000; ++i) nested += "<actor>";
  nested += std::string(1 << 20, 'a');
  for (int i = 0; i < 2000; ++i) nested += "</actor>";
  nested += "</credits></programme>";
  const std::string nestedGzip = test_panel::gzipBytes("<tv>" + nested + "</tv>");
  std::string euros;
  // Each piece holds 349,525 whole characters, 1,048,575 bytes, so here only the cap can cut a
  // character.
  for (int i = 0; i < (1 << 20) / 3; ++i) euros += "\xE2\x82\xAC";
  const std::string category = "<category>" + std::string(60 * 1024, 'c') + "</category>";

  resetPeakMemory();
  // The baseline is read after the large inputs are built, so their memory does not count towards
  // the growth.
  const std::int64_t before = residentKb("VmRSS:");
  const auto fromGzip = XmltvParser::parse(nestedGzip);
  XmltvParser parser;
  parser.feed("<tv>" + nested);
  parser.feed(R"(<programme channel="n" start="20240301210000 +0200" stop="20240301220000 +0200">)"
              "<title>");
  for (int i = 0; i < 48; ++i) parser.feed(euros);
  parser.feed("</title></programme>");
  parser.feed(
      R"(<programme channel="n" start="20240301220000 +0200" stop="20240301230000 +0200">)");
  for (int i = 0; i < 2000; ++i) parser.feed(category);
  parser.feed("</programme></tv>");
  const auto listings = parser.finish();
  // Read before the checks below, which build large strings of their own.
  const std::int64_t peakKb = residentKb("VmHWM:");
  EXPECT_LT(peakKb - before, 200 * 1024) << "peak " << peakKb / 1024 << " MB";

  EXPECT_EQ(fromGzip.entries("n").at(0).actors, std::string(kField, 'a'));
  const auto n = listings.entries("n");
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].actors, std::string(kField, 'a'));   // the innermost actor's text, capped
  // 65,536 leaves a remainder of 1 when divided by 3, so the title stops at 65,535 bytes instead
  // of keeping one byte of the next character.
  EXPECT_EQ(n[1].title.size(), kField - kField % 3);  // cut at a character boundary
  EXPECT_EQ(n[1].title.substr(n[1].title.size() - 3), "\xE2\x82\xAC");
  // The first category takes 61,440 bytes and the separator 2, which leaves room for 4,094 bytes
  // of the second.
  EXPECT_EQ(n[2].genre.size(), kField);  // the joined list is capped too
  EXPECT_EQ(n[2].genre.substr(0, 3), "ccc");
}

TEST(XmltvParser, TextGoesToTheInnermostCaptureOnly) {
  const std::string doc = tv(
      programme("c", "20240301200000 +0200",
                "<credits><actor>Outer <actor>Inner</actor> again</actor></credits>"
                "<title>Title <category>not a child</category></title><category>Genre</category>"));
  const auto e = XmltvParser::parse(doc).entries("c").at(0);
  // The inner actor closes first and so is listed first. The outer one keeps the blanks on both
  // sides of the gap, hence the double blank.
  EXPECT_EQ(e.actors, "Inner, Outer  again");
  EXPECT_EQ(e.title, "Title not a child");  // an element of no interest feeds its capture
  // A category counts as a genre only as a direct child of the programme, so the one inside the
  // title adds nothing here.
  EXPECT_EQ(e.genre, "Genre");
}

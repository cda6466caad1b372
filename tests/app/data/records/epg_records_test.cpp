/*
 * Follows programme guide entries from the panel's JSON through the cache format to the values
 * shown and used for replay. Panel texts may be base64 and are decoded on reading, while cached
 * texts are stored decoded and must not be decoded again. The later tests use entries built from
 * timestamps and pass the current time in, so results do not depend on the clock. Those that turn
 * timestamps into local texts rely on the fixture's fixed time zone.
 */
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "data/records/epg_entry.h"
#include "data/records/epg_now_next_resolver.h"
#include "data/records/epg_response.h"
#include "record_test_util.h"
#include "support/json/json_error.h"

using namespace tarvio::data;
using tarvio::data::test::readAs;
using tarvio::support::json::JsonParseError;
using tarvio::support::json::JsonTypeError;

namespace {

// 2024-03-01 20:30:00 in Europe/Bucharest (UTC+2 in winter).
constexpr std::int64_t kAt2030 = 1709317800;
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;

// Leaves the start and end texts empty, so labels checked on such an entry can only come from its
// timestamps.
EpgEntry timed(std::int64_t start, std::int64_t stop, bool nowPlaying = false) {
  return EpgEntry{.startTimestamp = start, .stopTimestamp = stop, .isNowPlaying = nowPlaying};
}

// Local date-times in these tests are those of a fixed zone, whatever the machine's.
class EpgTime : public ::testing::Test {
 protected:
  // Runs once before the first test of the fixture. The last argument of setenv replaces a zone
  // already set, and tzset makes the C library take up the new one.
  static void SetUpTestSuite() {
    ::setenv("TZ", "Europe/Bucharest", 1);
    ::tzset();
  }
};

}  // namespace

TEST(EpgBase64, DecodesOnlyValidBase64OfUtf8) {
  // Input that fails any check comes back unchanged, as a panel may send plain text in the same
  // field. "News" has a valid length and alphabet but decodes to the bytes 35 EC 2C, where EC must
  // be followed by a continuation byte. "TWFu" passes all checks and becomes "Man", so a plain
  // word of that form cannot be told apart.
  const std::pair<const char*, const char*> cases[] = {
      {"xZ50aXJpIGRlIHNlYXLEgw==", "Ştiri de seară"},
      {"8J+TuiBUVg==", "📺 TV"},
      {"8J-TuiBUVg==", "📺 TV"},  // URL-safe alphabet
      {"TWE%3D", "Ma"},          // percent-escaped padding
      {"TWFu", "Man"},           // a plain four-letter word that is base64 of UTF-8
      {"Ştiri de seară", "Ştiri de seară"},
      {"News at 9", "News at 9"},
      {"abc", "abc"},      // not a multiple of four
      {"TW=u", "TW=u"},    // padding inside
      {"/w==", "/w=="},    // decodes to 0xFF, not UTF-8
      {"News", "News"},    // decodes to bytes that are not UTF-8
      {"TWFu ", "TWFu "},  // no white space tolerated
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(decodeEpgBase64(std::string_view(in)), out);
  }
}

TEST(EpgEntryFromJson, ReadsPanelEntries) {
  const auto e = readAs<EpgEntry>(R"({"id":1234,"epg_id":"5","title":"TWFu","lang":"ro",
      "start":"2024-03-01 20:30:00","end":"2024-03-01 22:00:00","description":"plain text",
      "channel_id":"tvr1.ro","start_timestamp":"1709317800","stop_timestamp":1709323200,
      "stream_id":77,"now_playing":"1","has_archive":true,"cast":"A, B","year":2020})");
  // Identifiers may come as numbers and are kept as text, and timestamps may come as text and are
  // kept as numbers.
  EXPECT_EQ(e.id, "1234");
  EXPECT_EQ(e.title, "Man");
  // Not valid base64, so the description passes through as sent.
  EXPECT_EQ(e.description, "plain text");
  EXPECT_EQ(e.startTimestamp, kAt2030);
  EXPECT_EQ(e.stopTimestamp, 1709323200);
  EXPECT_EQ(e.streamId, "77");
  EXPECT_TRUE(e.isNowPlaying);
  EXPECT_FALSE(e.hasArchive);  // only 1 or "1" count
  EXPECT_EQ(e.source, "Xtream");
  // The cast key fills the actors when there is no actors key; when both are present, as below,
  // actors wins.
  EXPECT_EQ(e.actors, "A, B");
  EXPECT_EQ(e.year, "2020");

  const auto bare = readAs<EpgEntry>("{}");
  EXPECT_EQ(bare, EpgEntry{});
  EXPECT_EQ(bare.streamId, std::nullopt);
  EXPECT_EQ(readAs<EpgEntry>(R"({"title":null,"source":"XMLTV","actors":"X","cast":"Y"})").actors,
            "X");
  // These keys must hold text. A number is refused here, although id and stream_id accept one.
  for (const char* bad :
       {R"({"lang":1})", R"({"start":1709317800})", R"({"end":{}})", R"({"channel_id":5})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(readAs<EpgEntry>(bad), JsonTypeError);
  }
}

TEST(EpgEntryCacheJson, RoundTripsExactly) {
  // The values are chosen to break a careless round trip. "TWFu" would turn into "Man" if the
  // cache reader decoded it, 9007199254740993 is 2^53 + 1 and would be rounded if it passed
  // through a double, and an empty stream id must not come back as a missing one. The second entry
  // needs quotes and a line break escaped.
  const EpgEntry entries[] = {
      EpgEntry{.id = "1",
               .epgId = "e",
               .title = "TWFu",
               .lang = "ro",
               .start = "2024-03-01 20:30:00",
               .end = "2024-03-01 22:00:00",
               .description = "8J+TuiBUVg==",
               .channelId = "c",
               .startTimestamp = 9007199254740993,
               .stopTimestamp = 9007199254740999,
               .streamId = "",
               .isNowPlaying = true,
               .hasArchive = true,
               .source = "Cache",
               .genre = "News, Sport",
               .year = "2020",
               .rating = "7",
               .actors = "A",
               .director = "D"},
      EpgEntry{.title = "Ştiri \"live\"\n"},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.title);
    EXPECT_EQ(
        EpgEntry::fromCacheJson(tarvio::support::json::Document::parse(e.toCacheJson()).root()), e);
  }
  // Optional fields without a value, such as the stream id and the genre, are left out, while
  // plain fields are written even when empty or zero. The literal also fixes the key order.
  const std::string bare = EpgEntry{}.toCacheJson();
  EXPECT_EQ(
      bare,
      R"({"id":"","epg_id":"","title":"","lang":"","start":"","end":"","description":"",)"
      R"("channel_id":"","start_timestamp":0,"stop_timestamp":0,"now_playing":0,"has_archive":0,)"
      R"("source":"Xtream"})");
}

TEST(EpgResponseFromJson, ListingsAndCacheBlobs) {
  const auto doc = tarvio::support::json::Document::parse(
      R"({"epg_listings":[{"title":"TWFu","start_timestamp":10},{"lang":5},{"title":"B","start_timestamp":30}]})");
  const auto r = EpgResponse::fromJson(doc.root());
  ASSERT_EQ(r.epgListings.size(), 2u);  // the unreadable entry is skipped
  EXPECT_EQ(r.epgListings[0].title, "Man");
  // The next programme must start strictly after the given time, so at 10 the entry starting at 10
  // is passed over, and at 30 there is none left.
  EXPECT_EQ(r.nextAfterNow(10)->title, "B");
  EXPECT_EQ(r.nextAfterNow(30), std::nullopt);
  // A null list counts as empty, but an object in its place is an error.
  EXPECT_TRUE(readAs<EpgResponse>(R"({"epg_listings":null})").epgListings.empty());
  EXPECT_THROW(readAs<EpgResponse>(R"({"epg_listings":{}})"), JsonTypeError);

  const auto cached = decodeEpgListingsJson(R"({"epg_listings":[{"title":"TWFu"}]})");
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0].title, "TWFu");  // cache entries are stored plain
  // JSON of an unexpected shape gives an empty list, whereas text that is not JSON at all throws,
  // so callers reading the cache must be ready for the exception.
  EXPECT_TRUE(decodeEpgListingsJson("[1,2]").empty());
  EXPECT_TRUE(decodeEpgListingsJson("{}").empty());
  EXPECT_THROW(decodeEpgListingsJson("<html>"), JsonParseError);
}

TEST_F(EpgTime, OnAirPastAndProgress) {
  const std::int64_t start = kAt2030;
  const std::int64_t stop = kAt2030 + 90 * kMinute;
  struct Case {
    const char* name;
    EpgEntry entry;
    std::int64_t now;
    bool live;
    bool past;
  };
  // The start belongs to the programme and the stop does not: at the stop second it is past. The
  // panel's flag makes an entry live before its start or without times. Entries with equal times
  // or with a start but no stop are past once started, never live.
  const Case cases[] = {
      {"during", timed(start, stop), start + 60, true, false},
      {"at start", timed(start, stop), start, true, false},
      {"at stop", timed(start, stop), stop, false, true},
      {"before, flagged", timed(start, stop, true), start - 60, true, false},
      {"before", timed(start, stop), start - 60, false, false},
      {"no times, flagged", timed(0, 0, true), start, true, false},
      {"equal times", timed(1000, 1000), start, false, true},
      {"no stop, started", timed(start, 0), start + 60, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.entry.isLiveNow(c.now), c.live);
    EXPECT_EQ(c.entry.isPastProgram(c.now), c.past);
  }
  EXPECT_DOUBLE_EQ(timed(start, stop).progressFraction(start + 45 * kMinute), 0.5);
  // 30 of 90 minutes is 33.3 percent, reported as 33. Times outside the programme are held to 0
  // and 100.
  EXPECT_EQ(timed(start, stop).progressPercent(start + 30 * kMinute), 33);
  EXPECT_EQ(timed(start, stop).progressPercent(stop + 999), 100);
  EXPECT_EQ(timed(start, stop).progressPercent(start - 999), 0);
  // Equal times would divide by zero, so an empty span reports no progress.
  EXPECT_EQ(timed(1000, 1000).progressFraction(start), 0);
}

TEST_F(EpgTime, LabelsAndCatchup) {
  struct Case {
    const char* start;
    std::optional<std::string> param;
    const char* timeOnly;
  };
  // The catch-up parameter joins date and time with a colon, puts a dash between hour and minute
  // and drops the seconds. A start that does not have the form of date, one blank and hh:mm gives
  // no parameter, and the time label then falls back to the whole text.
  const Case cases[] = {
      {"2024-03-01 20:30:00", "2024-03-01:20-30", "20:30"},
      {"2024-03-01 20:30", "2024-03-01:20-30", "20:30"},
      {"2024-03-01", std::nullopt, "2024-03-01"},
      {"2024-03-01 20:3", std::nullopt, "2024-03-01 20:3"},
      {"2024-03-01T20:30:00+02:00", std::nullopt, "2024-03-01T20:30:00+02:00"},
      {"2024-03-01  20:30", std::nullopt, "2024-03-01  20:30"},  // two blanks: empty second part
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    const EpgEntry e{.start = c.start};
    EXPECT_EQ(e.catchupStartParam(), c.param);
    EXPECT_EQ(e.startTimeOnly(), c.timeOnly);
  }

  struct Length {
    std::int64_t minutes;
    const char* label;
    std::int64_t catchup;
  };
  // Catch-up asks for two minutes more than the programme lasts, 90 giving 92. Ten hours are cut
  // to the limit of 480, and an unknown length asks for 120.
  const Length lengths[] = {
      {90, "1h 30min", 92}, {120, "2h", 122}, {45, "45 min", 47}, {600, "10h", 480}, {0, "", 120}};
  for (const auto& l : lengths) {
    SCOPED_TRACE(l.label);
    const auto e = timed(kAt2030, kAt2030 + l.minutes * kMinute);
    EXPECT_EQ(e.durationLabel(), l.label);
    EXPECT_EQ(e.catchupDurationMinutes(), l.catchup);
  }
  // 61 seconds round up to 2 minutes, and the two extra make 4.
  EXPECT_EQ(timed(kAt2030, kAt2030 + 61).catchupDurationMinutes(), 4);  // rounded up
  // The difference of these two does not fit in 64 bits, so the length must be bounded without
  // overflowing; the result is the limit.
  EXPECT_EQ(timed(INT64_MIN, INT64_MAX).catchupDurationMinutes(), 480);

  const EpgEntry withTexts{.start = "2024-03-01 20:30:00", .end = "2024-03-01 22:00:00"};
  // The two range texts differ in the sign between the times, an en dash here and a hyphen in the
  // display form.
  EXPECT_EQ(withTexts.timeRangeLabel(), "20:30 \u2013 22:00");
  EXPECT_EQ(withTexts.timeRangeDisplay(), "20:30 - 22:00");
  EXPECT_EQ(EpgEntry{.start = "2024-03-01 20:30:00"}.timeRangeLabel(), "20:30");
  EXPECT_EQ(EpgEntry{}.timeRangeDisplay(), "");
  const auto local = timed(kAt2030, kAt2030 + 90 * kMinute);
  EXPECT_EQ(local.timeRangeDisplay(), "20:30 - 22:00");  // from the timestamps, local time
  EXPECT_EQ(local.startDateTime()->toString("yyyy-MM-dd HH:mm").toStdString(), "2024-03-01 20:30");
  // A start of 0 means unknown, not the epoch.
  EXPECT_EQ(timed(0, 5).startDateTime(), std::nullopt);
}

TEST_F(EpgTime, ReplayFromTheArchive) {
  // Ten days after the programme's date, though the tests below set the start relative to this
  // moment.
  const std::int64_t now = kAt2030 + 10 * kDay;
  // The start text stays the same for each call, so replay is decided by the timestamps alone. It
  // still has to be readable, as the iso case shows.
  const auto programme = [&](std::int64_t start) {
    return EpgEntry{
        .start = "2024-03-01 20:30:00", .startTimestamp = start, .stopTimestamp = start + 3600};
  };
  const LiveStream archive{.tvArchive = true, .tvArchiveDuration = 0};
  const LiveStream threeDays{.tvArchive = true, .tvArchiveDuration = 3};
  const LiveStream none{.tvArchive = false};
  EXPECT_TRUE(programme(now - 6 * kDay).canReplayOn(archive, now));  // 7 days by default
  EXPECT_FALSE(programme(now - 8 * kDay).canReplayOn(archive, now));
  // The channel's own archive length replaces the default: four days ago lies outside three days
  // but would be within seven.
  EXPECT_FALSE(programme(now - 4 * kDay).canReplayOn(threeDays, now));
  EXPECT_TRUE(programme(now - 2 * kDay).canReplayOn(threeDays, now));
  EXPECT_FALSE(programme(now - 2 * kDay).canReplayOn(none, now));
  EXPECT_FALSE(programme(now - 1800).canReplayOn(archive, now));  // still on air
  EXPECT_FALSE(timed(0, 0, true).canReplayOn(archive, now));
  auto iso = programme(now - kDay);
  // With a T in place of the blank no catch-up parameter can be built, so there is nothing to ask
  // the server for, although the times and the archive fit.
  iso.start = "2024-03-01T20:30:00";
  EXPECT_FALSE(iso.canReplayOn(archive, now));
  // This many days turned into seconds would overflow 64 bits. The window must then stay wide open
  // instead of wrapping to a negative length.
  const LiveStream huge{.tvArchive = true, .tvArchiveDuration = INT64_MAX};
  EXPECT_TRUE(programme(now - 400 * kDay).canReplayOn(huge, now));
}

TEST_F(EpgTime, FillsBlankStartAndEnd) {
  const auto filled = timed(kAt2030, kAt2030 + 3600).withResolvedStartEnd();
  EXPECT_EQ(filled.start, "2024-03-01 20:30:00");
  EXPECT_EQ(filled.end, "2024-03-01 21:30:00");
  // Without a stop timestamp there is nothing to compute the end from, so it stays blank while the
  // start is filled.
  const auto noStop = timed(kAt2030, 0).withResolvedStartEnd();
  EXPECT_EQ(noStop.start, "2024-03-01 20:30:00");
  EXPECT_EQ(noStop.end, "");
  // Texts already present win over the timestamps, even when they are no dates.
  const EpgEntry kept{.start = "a", .end = "b", .startTimestamp = kAt2030};
  EXPECT_EQ(kept.withResolvedStartEnd(), kept);
  // A blank start with no timestamp is left as it is, blank included.
  const EpgEntry untimed{.start = " "};
  EXPECT_EQ(untimed.withResolvedStartEnd(), untimed);
  const EpgEntry startOnly{.start = "x", .startTimestamp = kAt2030};
  // With neither end text nor stop timestamp, the end takes the start text the entry came with. In
  // noStop above that text was empty, so its end stayed empty as well.
  EXPECT_EQ(startOnly.withResolvedStartEnd().end, "x");
}

TEST_F(EpgTime, PicksNowAndNext) {
  const std::int64_t now = kAt2030;
  auto entry = [](const char* id, std::int64_t start, std::int64_t stop, bool flagged = false) {
    EpgEntry e = timed(start, stop, flagged);
    e.id = id;
    return e;
  };
  // Both entries are on air and overlap; the panel's flag decides for "b" although "a" comes
  // first.
  const std::vector<EpgEntry> onAir = {entry("a", now - 600, now + 600),
                                       entry("b", now - 300, now + 900, true)};
  EXPECT_EQ(EpgNowNextResolver::pickNowPlaying(onAir, now)->id, "b");
  EXPECT_EQ(EpgNowNextResolver::pickNowPlaying({onAir[0]}, now)->id, "a");
  EXPECT_EQ(EpgNowNextResolver::pickNowPlaying({}, now), std::nullopt);

  // When no entry is on air by its times, a flagged entry without times is taken. The flag on
  // "ended" does not count, because its times show that it is over.
  const std::vector<EpgEntry> noneByTimes = {entry("ended", now - 900, now - 600, true),
                                             entry("later", now + 600, now + 900),
                                             entry("untimed", 0, 0, true)};
  EXPECT_EQ(EpgNowNextResolver::pickNowPlaying(noneByTimes, now)->id, "untimed");
  EXPECT_EQ(EpgNowNextResolver::pickNowPlaying({noneByTimes[0], noneByTimes[1]}, now),
            std::nullopt);

  // The current programme ends at 21:00; the list is not sorted.
  const std::int64_t at2100 = now + 30 * kMinute;
  // "next" starts at the very second "current" ends and must still qualify, and "late" stands
  // first to show that the earliest start is chosen, not the first in the list.
  const std::vector<EpgEntry> guide = {
      entry("late", at2100 + 3600, at2100 + 7200), entry("current", now - 600, at2100),
      entry("next", at2100, at2100 + 3600), entry("earlier", now - 7200, now - 600)};
  EXPECT_EQ(EpgNowNextResolver::pickNextProgram(guide, now)->id, "next");
  // Given a current programme, the search starts from its end and not from now: "next" ends at
  // 22:00, when "late" begins.
  EXPECT_EQ(EpgNowNextResolver::pickNextProgram(guide, now, guide[2])->id, "late");
  // With nothing on air the search starts from now, and "earlier" is over already.
  EXPECT_EQ(EpgNowNextResolver::pickNextProgram({guide[0], guide[3]}, now)->id, "late");
  EXPECT_EQ(EpgNowNextResolver::pickNextProgram({guide[3]}, now), std::nullopt);
}

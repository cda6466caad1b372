/*
 * Checks the addresses built from a server, a user name and a password, and the diagnostics record
 * that later describes an attempt to play one of them. The address tests compare whole strings, so
 * path layout, key order and encoding are all fixed by them. The radio test checks an ordered list
 * of candidates, where position matters as much as content. The last test passes built addresses
 * on to the diagnostics and expects the credentials to come out masked at each step.
 */
#include "data/records/playback_urls.h"

#include <string>

#include <gtest/gtest.h>

#include "data/records/playback_attempt_diagnostics.h"

using namespace tarvio::data;

TEST(PlaybackUrls, AddressForms) {
  // All the slashes at the end of the server address are removed, so the paths below do not start
  // with a double slash.
  const PlaybackUrls urls("http://panel.example:8080///", "user", "pass");
  EXPECT_EQ(urls.liveHls(42), "http://panel.example:8080/live/user/pass/42.m3u8");
  EXPECT_EQ(urls.liveTs(42), "http://panel.example:8080/live/user/pass/42.ts");
  EXPECT_EQ(urls.vod(7, "mkv"), "http://panel.example:8080/movie/user/pass/7.mkv");
  EXPECT_EQ(urls.seriesEpisode(9, "mp4"), "http://panel.example:8080/series/user/pass/9.mp4");
  EXPECT_EQ(
      urls.catchup(42, "2024-03-01:20-30", 92),
      "http://panel.example:8080/streaming/timeshift.php?username=user&password=pass&stream=42"
      "&start=2024-03-01:20-30&duration=92");
  const LiveStream channel{.streamId = 42};
  // The flag chooses between the two live forms: true gives the .m3u8 address, false the .ts one.
  EXPECT_EQ(urls.liveForStream(channel, true), urls.liveHls(42));
  EXPECT_EQ(urls.liveForStream(channel, false), urls.liveTs(42));
  EXPECT_EQ(PlaybackUrls("http://h", "u", "p").liveTs(1), "http://h/live/u/p/1.ts");
}

// catchupFromStream holds the minutes within 1 to 480: 0 and -30 become 1, 600 becomes 480, and 90
// passes unchanged. The duration is the last key of the address, which is why checking the ending
// is enough.
TEST(PlaybackUrls, CatchupDurationIsClamped) {
  const PlaybackUrls urls("http://h", "u", "p");
  const LiveStream channel{.streamId = 5};
  const std::pair<std::int64_t, const char*> cases[] = {{0, "duration=1"},
                                                        {-30, "duration=1"},
                                                        {600, "duration=480"},
                                                        {90, "duration=90"},
                                                        {480, "duration=480"}};
  for (const auto& [minutes, expected] : cases) {
    SCOPED_TRACE(minutes);
    const auto url = urls.catchupFromStream(channel, "2024-03-01:20-30", minutes);
    EXPECT_TRUE(url.ends_with(std::string("&") + expected)) << url;
  }
}

TEST(PlaybackUrls, ReservedCharactersInCredentialsAreEncoded) {
  struct Case {
    const char* user;
    const char* password;
    const char* live;
  };
  // Characters that would split a path or query are escaped: a slash in "p/ss" becomes %2F and so
  // stays inside its segment. The percent sign is escaped as well, so "100%+" gives 100%25%2B. The
  // characters @, : and ! and the non-ASCII letter in the last row stay as they are.
  const Case cases[] = {
      {"user", "p/ss", "http://h/live/user/p%2Fss/1.ts"},
      {"user", "a&stream=9", "http://h/live/user/a%26stream%3D9/1.ts"},
      {"us?er", "x#y", "http://h/live/us%3Fer/x%23y/1.ts"},
      {"user", "100%+", "http://h/live/user/100%25%2B/1.ts"},
      {"user", "two words", "http://h/live/user/two%20words/1.ts"},
      {"u.ser-_~", "P@ss:w0rd!Ţ", "http://h/live/u.ser-_~/P@ss:w0rd!Ţ/1.ts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(PlaybackUrls("http://h", c.user, c.password).liveTs(1), c.live);
  }
  // A password cannot add a query key to the catch-up form.
  const auto catchup =
      PlaybackUrls("http://h", "u", "x&stream=9").catchup(5, "2024-03-01:20-30", 60);
  EXPECT_EQ(catchup,
            "http://h/streaming/timeshift.php?username=u&password=x%26stream%3D9&stream=5"
            "&start=2024-03-01:20-30&duration=60");
}

TEST(PlaybackUrls, RadioCandidates) {
  const PlaybackUrls urls("http://h/", "u", "p");
  using C = RadioPlaybackCandidate;

  // The direct source, once trimmed, equals the first generated address, so it is not listed again
  // and five candidates remain instead of six. The flag is true for the .m3u8 addresses, which
  // come before the .ts ones.
  const LiveStream panelStation{.streamId = 8, .directSource = " http://h/live/u/p/8.m3u8 "};
  EXPECT_EQ(urls.radioPlaybackCandidates(panelStation),
            (std::vector<C>{{true, "http://h/live/u/p/8.m3u8"},
                            {true, "http://h/u/p/8.m3u8"},
                            {false, "http://h/live/u/p/8.ts"},
                            {false, "http://h/u/p/8.ts"},
                            {false, "http://h/radio/u/p/8"}}));

  const LiveStream withDirect{.streamId = 8, .directSource = "http://radio.example/stream.mp3"};
  const auto six = urls.radioPlaybackCandidates(withDirect);
  ASSERT_EQ(six.size(), 6u);
  // A direct source of its own goes in after the two .m3u8 addresses and ahead of the .ts ones.
  EXPECT_EQ(six[2], (C{false, "http://radio.example/stream.mp3"}));

  // A radio_browser station has no panel addresses to fall back on: its direct source is the one
  // candidate, and without it the list is empty.
  const LiveStream browserEmpty{.streamType = "radio_browser"};
  EXPECT_TRUE(urls.radioPlaybackCandidates(browserEmpty).empty());
  const LiveStream browser{.streamType = "radio_browser", .directSource = "http://r/live.m3u8"};
  EXPECT_EQ(urls.radioPlaybackCandidates(browser), (std::vector<C>{{true, "http://r/live.m3u8"}}));
  // The category can mark such a station too, but it needs a non-empty customSid beside it. With
  // an empty one, as in noSid below, the station gets the full panel list of six.
  const LiveStream byCategory{.streamType = "live",
                              .categoryId = "radio_browser",
                              .customSid = "uuid-1",
                              .directSource = "https://r/a.aac"};
  EXPECT_EQ(urls.radioPlaybackCandidates(byCategory), (std::vector<C>{{false, "https://r/a.aac"}}));
  const LiveStream noSid{
      .categoryId = "radio_browser", .customSid = "", .directSource = "https://r/a.aac"};
  EXPECT_EQ(urls.radioPlaybackCandidates(noSid).size(), 6u);
}

TEST(PlaybackAttemptDiagnostics, KeepsNoCredentials) {
  const PlaybackUrls urls("http://h", "alice", "s3cret");
  const auto start = PlaybackAttemptDiagnostics::start("MKV", urls.vod(7, "mkv"), "vod", "UA-r",
                                                       "UA-p", {"alice", "s3cret"});
  EXPECT_EQ(start.entryUrl, "http://h/movie/***/***/7.mkv");
  EXPECT_FALSE(start.success);
  EXPECT_EQ(start.kind, "vod");

  // The chain mixes a built address with one that has no movie segment before the credentials, and
  // both are masked. The token value in the resolved address is masked although it is not among
  // the credentials passed in.
  const auto resolved = start.withResolution("http://cdn/x.mkv?token=abc",
                                             {urls.vod(7, "mkv"), "http://edge/alice/s3cret/7.mkv"},
                                             {"alice", "s3cret"});
  EXPECT_EQ(resolved.resolvedUrl, "http://cdn/x.mkv?token=***");
  EXPECT_EQ(resolved.redirectChain, (std::vector<std::string>{"http://h/movie/***/***/7.mkv",
                                                              "http://edge/***/***/7.mkv"}));

  // No credentials are passed to copyWith, yet the address inside the error text still comes out
  // masked. The plain timeout message is left untouched.
  const auto failed = resolved.copyWith("open failed: http://h/movie/alice/s3cret/7.mkv",
                                        "timeout after 20 s", true, 850);
  EXPECT_EQ(failed.exoError, "open failed: http://h/movie/***/***/7.mkv");
  EXPECT_EQ(failed.exception, "timeout after 20 s");
  EXPECT_TRUE(failed.success);
  EXPECT_EQ(failed.playerInitDurationMs, 850);
  EXPECT_EQ(failed.entryUrl, start.entryUrl);
  EXPECT_EQ(failed.copyWith().exoError, failed.exoError);

  // Nothing is given as a secret here, so the user name and password values are masked by their
  // query keys. The stream, start and duration values stay readable.
  const auto catchup = PlaybackAttemptDiagnostics::start(
                           "Catchup", urls.catchup(5, "2024-03-01:20-30", 92), "catchup", "", "")
                           .withProgram("News", "20:30 – 22:00", "1h 30min");
  EXPECT_EQ(catchup.entryUrl,
            "http://h/streaming/timeshift.php?username=***&password=***&stream=5"
            "&start=2024-03-01:20-30&duration=92");
  EXPECT_EQ(catchup.programTitle, "News");
}

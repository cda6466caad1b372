/*
 * Checks that redact() replaces credentials in log text with *** and leaves the rest of the
 * message as it was. Tables of input and expected output cover addresses whose form alone gives
 * the credentials away; further tests pass known secrets as a second argument, or use passwords
 * full of characters that might end a match too early. The expectations cut both ways: a
 * credential left standing fails, and so does masking a harmless segment.
 */
#include "support/log/redact.h"

#include <string>

#include <gtest/gtest.h>

using tarvio::support::log::redact;

// Query names match in any letter case and keep their spelling, so "PASSWORD=P" becomes
// "PASSWORD=***". User info before the "@" is masked part by part: two masks for USER:PASS, one
// for USER alone.
TEST(Redact, MasksCredentialsOfAddresses) {
  struct Case {
    const char* name;
    const char* text;
    const char* redacted;
  };
  // After a keyword such as live, movie or timeshift, the two following segments are masked.
  // Without a keyword, the two segments right before a .ts or .m3u8 file are:
  // /panel/USER/PASS/9.m3u8 keeps "panel". The untouched rows mark the limits: /hls/9.m3u8 has
  // only one segment before its file, /live/1234.ts only one after its keyword, and 9.png is no
  // stream file.
  const Case cases[] = {
      {"live", "http://h:8080/live/USER/PASS/1.ts", "http://h:8080/live/***/***/1.ts"},
      {"live hls", "http://h/live/u/p/7.m3u8", "http://h/live/***/***/7.m3u8"},
      {"movie", "https://h/movie/USER/PASS/12.mkv", "https://h/movie/***/***/12.mkv"},
      {"series", "http://h/series/USER/PASS/55.mp4", "http://h/series/***/***/55.mp4"},
      {"timeshift path", "http://h/timeshift/USER/PASS/120/2024-03-01:20-30/9.ts",
       "http://h/timeshift/***/***/120/2024-03-01:20-30/9.ts"},
      {"radio", "http://h/radio/USER/PASS/9", "http://h/radio/***/***/9"},
      {"radio without a keyword", "http://h:8080/USER/PASS/9.m3u8", "http://h:8080/***/***/9.m3u8"},
      {"radio transport stream", "try http://h/USER/PASS/9.TS next",
       "try http://h/***/***/9.TS next"},
      {"radio under a base path", "http://h/panel/USER/PASS/9.m3u8?x=1",
       "http://h/panel/***/***/9.m3u8?x=1"},
      {"a stream file with one segment before", "http://h/hls/9.m3u8", "http://h/hls/9.m3u8"},
      {"not a stream file", "http://h/img/2024/9.png", "http://h/img/2024/9.png"},
      {"credentials last", "http://h/live/USER/PASS", "http://h/live/***/***"},
      {"encoded password", "http://h/live/USER/a%2Fb%26c/1.ts", "http://h/live/***/***/1.ts"},
      {"catch-up query",
       "http://h/streaming/timeshift.php?username=U&password=P&stream=9&start=2024-03-01:20-30",
       "http://h/streaming/"
       "timeshift.php?username=***&password=***&stream=9&start=2024-03-01:20-30"},
      {"player api",
       "GET http://h/player_api.php?Username=U&PASSWORD=P&action=get_live_streams failed",
       "GET http://h/player_api.php?Username=***&PASSWORD=***&action=get_live_streams failed"},
      {"user info", "http://USER:PASS@h:80/x.m3u8", "http://***:***@h:80/x.m3u8"},
      {"user only", "rtmp://USER@h/app", "rtmp://***@h/app"},
      {"two addresses in a message",
       "redirect http://h/live/a/b/1.ts -> http://cdn/live/a/b/1.ts?token=XYZ done",
       "redirect http://h/live/***/***/1.ts -> http://cdn/live/***/***/1.ts?token=*** done"},
      {"quoted", "open \"http://h/movie/u/p/1.mkv\" failed",
       "open \"http://h/movie/***/***/1.mkv\" failed"},
      {"nothing secret", "http://h/images/live.png?w=100", "http://h/images/live.png?w=100"},
      {"one segment only", "http://h/live/1234.ts", "http://h/live/1234.ts"},
      {"plain text", "playback started after 420 ms", "playback started after 420 ms"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole result is compared, so text around an address, such as a closing quote or "done",
    // has to survive too.
    EXPECT_EQ(redact(c.text), c.redacted);
  }
}

// Secrets are handed over in plain form but also have to be found percent-encoded: "s3cr/t" stands
// in the address as "s3cr%2Ft".
TEST(Redact, MasksKnownSecretsWhereverTheyStand) {
  // A radio candidate without its "live" segment: masked by its form and by the known secrets.
  EXPECT_EQ(redact("http://h/alice/s3cr%2Ft/9.m3u8", {"alice", "s3cr/t"}),
            "http://h/***/***/9.m3u8");
  // A secret matches only as a whole word: "alice" followed by a blank is masked, while "alice2"
  // stays because the word goes on.
  EXPECT_EQ(redact("login failed for alice (alice2 is someone else)", {"alice"}),
            "login failed for *** (alice2 is someone else)");
  // The first "abc" is the value of a token; the second, after the ";", has no name before it and
  // is found only as a known secret.
  EXPECT_EQ(redact("token=abc;abc", {"abc"}), "token=***;***");
  EXPECT_EQ(redact("no secrets here", {"", "zzz"}), "no secrets here");
  // The overload for Qt strings takes its secrets as a QStringList and has to give the same masks.
  EXPECT_EQ(redact(QString("http://h/bob/pw/1.ts"), QStringList{"bob", "pw"}),
            QString("http://h/***/***/1.ts"));
}

TEST(Redact, MasksTheWholeCredentialWhateverItHolds) {
  // Passwords as they stand in an address that was not encoded or was shown decoded: the mask
  // reaches the segment's "/" or the value's "&", past blanks, quotes and angle brackets.
  const char* const passwords[] = {"a\"b",   "it's", "<b>x<i>", "a`b",         "two words",
                                   "a\\b^c", "{|}",  "ü€😀x",    "\"'<b>\\ü€😀x"};
  // Each entry is turned into a std::string here, which the concatenations and the search below
  // need.
  for (const std::string password : passwords) {
    SCOPED_TRACE(password);
    // The password is placed in each position a credential can take: after a keyword, before a
    // bare stream file, and as a query value. Some forms use it as the user name too, so both
    // places have to be masked.
    const std::string forms[] = {
        "Playback: open http://h/live/u/" + password + "/1.ts",
        "open \"http://h/movie/" + password + "/" + password + "/12.mkv\" failed",
        "try http://h/u/" + password + "/9.m3u8 next",
        "http://h/streaming/timeshift.php?username=u&password=" + password + "&stream=9",
        "GET http://h/player_api.php?username=" + password + "&password=" + password +
            "&action=get_live_streams",
    };
    for (const auto& form : forms) {
      const std::string redacted = redact(form);
      // The password must not occur in the fixed parts of the forms, or this check would fail even
      // after correct masking. Keep that in mind when adding an entry.
      EXPECT_EQ(redacted.find(password), std::string::npos) << redacted;
      // Guards against passing merely because the credential was dropped: a mask has to stand in
      // its place.
      EXPECT_NE(redacted.find("***"), std::string::npos) << redacted;
    }
  }
  // The loop above only shows that the password is gone; these rows fix where the mask ends. In
  // the first, the quote inside the password is swallowed, yet the one closing the address
  // remains.
  const std::pair<const char*, const char*> exact[] = {
      {"open \"http://h/live/u/a\"b c/1.ts\" done", "open \"http://h/live/***/***/1.ts\" done"},
      {"x?password=a b'c&stream=9 end", "x?password=***&stream=9 end"},
      // A line break ends a credential: the next line is kept.
      {"http://h/live/u/p\nnext /line/", "http://h/live/***/***\nnext /line/"},
  };
  for (const auto& [text, redacted] : exact) {
    SCOPED_TRACE(text);
    EXPECT_EQ(redact(text), redacted);
  }
}

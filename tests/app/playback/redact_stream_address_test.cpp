#include "playback/redact_stream_address.h"

#include <gtest/gtest.h>

namespace tarvio::playback {
namespace {

TEST(RedactStreamAddress, MasksTheAccountInEveryAddressForm) {
  struct Case {
    const char* text;
    const char* redacted;
  };
  const Case cases[] = {
      {"http://srv:8080/live/john/pa55/1234.ts", "http://srv:8080/live/***/***/1234.ts"},
      {"https://srv/movie/john/pa55/77.mkv", "https://srv/movie/***/***/77.mkv"},
      {"http://srv/series/john/pa55/9.mp4", "http://srv/series/***/***/9.mp4"},
      {"http://srv/timeshift/john/pa55/60/2024-01-01:10-00/5.ts",
       "http://srv/timeshift/***/***/60/2024-01-01:10-00/5.ts"},
      {"http://srv/streaming/timeshift.php?username=john&password=pa55&stream=5&start=x",
       "http://srv/streaming/timeshift.php?username=***&password=***&stream=5&start=x"},
      {"http://srv/player_api.php?Username=john&PASSWORD=pa55",
       "http://srv/player_api.php?Username=***&PASSWORD=***"},
      {"http://john:pa55@srv/a.m3u8", "http://***:***@srv/a.m3u8"},
      {"http://token@srv/a.m3u8", "http://***@srv/a.m3u8"},
      {"http://srv/hls/index.m3u8?token=abc123", "http://srv/hls/index.m3u8?token=***"},
      {"Failed to open http://srv/live/john/pa55/1.ts.",
       "Failed to open http://srv/live/***/***/1.ts."},
      {"tcp: Connection to tcp://10.0.0.1:80 failed",
       "tcp: Connection to tcp://10.0.0.1:80 failed"},
      {"no address here", "no address here"},
      {"http://srv/live/1234.ts", "http://srv/live/1234.ts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(redactStreamAddress(c.text), c.redacted);
  }
}

}  // namespace
}  // namespace tarvio::playback

/*
 * Checks which stream a trailer plays, given lists of muxed, silent and sound-only candidates. The
 * rules are tested from the whole choice down to its parts, the best sound track and the best
 * single candidate. The last two tests start from Piped's JSON, which is first turned into the
 * same candidates and then goes through the same choice.
 */
#include "playback/trailers/trailer_stream_pick.h"

#include <gtest/gtest.h>

#include "support/json/document.h"

namespace tarvio::playback {
namespace {

using Candidates = std::vector<TrailerStreamCandidate>;

// Of the two flags at the end, the first says that the stream has sound and the second that it has
// nothing else. Swapping them would turn a muxed stream into a silent one.
TrailerStreamCandidate muxed(const char* url, int height, std::int64_t bitrate) {
  return {url, height, bitrate, true, false};
}
TrailerStreamCandidate videoOnly(const char* url, int height, std::int64_t bitrate) {
  return {url, height, bitrate, false, false};
}
// A sound track has no picture, so its height is 0.
TrailerStreamCandidate audio(const char* url, std::int64_t bitrate) {
  return {url, 0, bitrate, true, true};
}

// Streams of 4,000,000 fit under this cap, those of 5,000,000 and more do not. Several cases
// depend on lying on one side of it.
constexpr std::int64_t kCap = 4'500'000;

TEST(PickTrailerStream, EveryRuleOfTheChoice) {
  struct Case {
    const char* name;
    Candidates audio;
    Candidates video;
    int maxHeight;
    bool muxedOnly;
    std::optional<TrailerStreamPick> pick;
  };
  // With a height limit of 720, v1080 drops out of the third case; v480 is taller than m360 and
  // wins, joined by a-high because a-huge exceeds the bitrate cap. Where no video-only stream fits
  // the height, the limit is lifted and v1080 wins. A silent stream needs a sound track to beat a
  // muxed one and has to be taller; at equal height the muxed one wins even with a lower bitrate.
  // With no muxed stream at all, the picture is played without sound although a track exists.
  const Case cases[] = {
      {"nothing", {}, {}, 720, false, std::nullopt},
      {"audio only gives no video", {audio("a", 128'000)}, {}, 720, false, std::nullopt},
      {"taller video-only with the best audio within the cap",
       {audio("a-low", 64'000), audio("a-high", 160'000), audio("a-huge", 9'000'000)},
       {muxed("m360", 360, 700'000), videoOnly("v480", 480, 1'000'000),
        videoOnly("v1080", 1080, 4'000'000)},
       720,
       false,
       TrailerStreamPick{"v480", "a-high", 480}},
      {"no video-only fits the height: the whole list stays in the running",
       {audio("a", 128'000)},
       {muxed("m360", 360, 700'000), videoOnly("v1080", 1080, 4'000'000)},
       720,
       false,
       TrailerStreamPick{"v1080", "a", 1080}},
      {"taller video-only but no audio: the muxed stream",
       {},
       {muxed("m360", 360, 700'000), videoOnly("v480", 480, 1'000'000)},
       720,
       false,
       TrailerStreamPick{"m360", std::nullopt, 360}},
      {"muxed-only keeps the muxed stream",
       {audio("a", 128'000)},
       {muxed("m360", 360, 700'000), videoOnly("v480", 480, 1'000'000)},
       720,
       true,
       TrailerStreamPick{"m360", std::nullopt, 360}},
      {"only muxed, all above the cap: the tallest",
       {},
       {muxed("m1080", 1080, 3'000'000), muxed("m1440", 1440, 4'000'000)},
       720,
       false,
       TrailerStreamPick{"m1440", std::nullopt, 1440}},
      {"only video-only: the best, silent",
       {audio("a", 128'000)},
       {videoOnly("v480", 480, 1'000'000), videoOnly("v720", 720, 2'000'000)},
       720,
       false,
       TrailerStreamPick{"v720", std::nullopt, 720}},
      {"equal heights: the higher bitrate within the cap",
       {},
       {muxed("m720a", 720, 2'000'000), muxed("m720b", 720, 3'000'000),
        muxed("m720c", 720, 6'000'000)},
       720,
       false,
       TrailerStreamPick{"m720b", std::nullopt, 720}},
      {"none within the bitrate cap: the filter is dropped",
       {},
       {muxed("m720", 720, 6'000'000), muxed("m480", 480, 5'000'000)},
       720,
       false,
       TrailerStreamPick{"m720", std::nullopt, 720}},
      {"muxed as tall as video-only: the muxed stream",
       {audio("a", 128'000)},
       {muxed("m720", 720, 2'000'000), videoOnly("v720", 720, 3'000'000)},
       720,
       false,
       TrailerStreamPick{"m720", std::nullopt, 720}},
  };
  // The cap is the same for all cases, while the height limit and the muxed-only flag vary.
  for (const auto& c : cases) {
    EXPECT_EQ(pickTrailerStream(c.audio, kCap, c.maxHeight, c.video, c.muxedOnly), c.pick)
        << c.name;
  }
}

TEST(BestAudioTrack, HighestBitrateWithinTheCapElseOfAll) {
  EXPECT_EQ(bestAudioTrack({}, kCap), std::nullopt);
  // Both fit under the cap, so the higher bitrate wins.
  EXPECT_EQ(bestAudioTrack({audio("a", 64'000), audio("b", 160'000)}, kCap)->url, "b");
  // Neither 6,000,000 nor 5,000,000 fits, so the cap is ignored and the higher one wins again; a
  // track over the cap is better than none.
  EXPECT_EQ(bestAudioTrack({audio("a", 6'000'000), audio("b", 5'000'000)}, kCap)->url, "a");
}

// One list is asked three times. Up to 1080, v720 is taller than the muxed m480 and wins. Up to
// 480, v720 is out and m480 beats v360. Without the preference for sound the answer is v360,
// although m480 is taller and within the limit.
TEST(PickTrailerStreamCandidate, PreferringSoundYieldsOnlyToTallerSilence) {
  const Candidates list{muxed("m480", 480, 1'000'000), videoOnly("v720", 720, 1'000'000),
                        videoOnly("v360", 360, 1'000'000)};
  EXPECT_EQ(pickTrailerStreamCandidate(list, kCap, 1080, true)->url, "v720");
  EXPECT_EQ(pickTrailerStreamCandidate(list, kCap, 480, true)->url, "m480");
  EXPECT_EQ(pickTrailerStreamCandidate(list, kCap, 480, false)->url, "v360");
}

TEST(PipedCandidate, ReadsAddressHeightAndBitrate) {
  struct Case {
    const char* json;
    bool audioOnly;
    std::optional<TrailerStreamCandidate> candidate;
  };
  // The height comes from the digits that open the quality, so "720p60" is 720, or else from the
  // height field, where 480.9 is cut to 480; with neither it is 720. A missing bitrate is
  // estimated from the height, such as 2,500,000 for 480 and 10,000,000 for 1080. A stream counts
  // as having sound unless videoOnly is true. Blanks around the address are trimmed, and "httpfoo"
  // shows that beginning with "http" is not enough.
  const Case cases[] = {
      {R"({"url":" https://p.example/v1 ","quality":"720p","bitrate":1200000,"videoOnly":true})",
       false, TrailerStreamCandidate{"https://p.example/v1", 720, 1'200'000, false, false}},
      {R"({"url":"https://p.example/v2","quality":"720p60","bitrate":1})", false,
       TrailerStreamCandidate{"https://p.example/v2", 720, 1, true, false}},
      {R"({"url":"https://p.example/v3","quality":"1080p","videoOnly":false})", false,
       TrailerStreamCandidate{"https://p.example/v3", 1080, 10'000'000, true, false}},
      {R"({"url":"https://p.example/v4","height":480.9})", false,
       TrailerStreamCandidate{"https://p.example/v4", 480, 2'500'000, true, false}},
      {R"({"url":"https://p.example/v5"})", false,
       TrailerStreamCandidate{"https://p.example/v5", 720, 5'000'000, true, false}},
      {R"({"url":"https://p.example/v6","quality":"2160p"})", false,
       TrailerStreamCandidate{"https://p.example/v6", 2160, 28'000'000, true, false}},
      {R"({"url":"https://p.example/v7","quality":"1440p","bitrate":7.5e6})", false,
       TrailerStreamCandidate{"https://p.example/v7", 1440, 7'500'000, true, false}},
      {R"({"url":"https://p.example/a1","bitrate":130000})", true,
       TrailerStreamCandidate{"https://p.example/a1", 0, 130'000, true, true}},
      {R"({"url":"ftp://p.example/v8","quality":"720p"})", false, std::nullopt},
      {R"({"url":"httpfoo","quality":"720p"})", false, std::nullopt},
      {R"js({"url":"javascript:alert(1)"})js", false, std::nullopt},
      {R"({"url":"   "})", false, std::nullopt},
      {R"({"url":42})", false, std::nullopt},
      {R"({"quality":"720p"})", false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto doc = support::json::Document::parse(c.json);
    EXPECT_EQ(pipedCandidate(doc.root(), c.audioOnly), c.candidate) << c.json;
  }
}

TEST(PickPipedTrailerStream, DropsUnusableMapsAndPicksLikeTheManifest) {
  // The ftp entry is dropped before the choice. Of the rest, v480 is taller than m360 and a sound
  // track is there, so the two are played together. The "128 kbps" of the track does not affect
  // the height of the pick, which is that of the picture.
  const auto doc = support::json::Document::parse(R"({
    "videoStreams": [
      {"url":"ftp://p.example/dropped","quality":"480p","videoOnly":true},
      {"url":"https://p.example/m360","quality":"360p","bitrate":700000},
      {"url":"https://p.example/v480","quality":"480p","bitrate":1000000,"videoOnly":true}
    ],
    "audioStreams": [{"url":"https://p.example/a","bitrate":128000,"quality":"128 kbps"}]
  })");
  std::vector<support::json::Value> video;
  std::vector<support::json::Value> audioMaps;
  for (auto v : doc.root()["videoStreams"].elements()) video.push_back(v);
  for (auto v : doc.root()["audioStreams"].elements()) audioMaps.push_back(v);
  EXPECT_EQ(pickPipedTrailerStream(audioMaps, kCap, 720, false, video),
            (TrailerStreamPick{"https://p.example/v480", "https://p.example/a", 480}));
  // Empty lists give no pick rather than an error.
  EXPECT_EQ(pickPipedTrailerStream({}, kCap, 720, false, {}), std::nullopt);
}

}  // namespace
}  // namespace tarvio::playback

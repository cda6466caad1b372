/*
 * Tests reading song titles out of an internet radio stream, from pure parsing up to a poller
 * talking to a loopback server. The parser and framing tests feed bytes directly. The fixture
 * tests start a server, run a poller against a path whose query selects the stream's shape or
 * fault, and collect the reported titles in a vector. A poller works in runs, one per attempt at
 * the stream, and pauses between them, so tests wait for a number of finished runs and set the
 * pause to allow or prevent another.
 */
#include "radio/playback/icy_metadata_poller.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "icy_stream_server.h"
#include "playback_test_env.h"
#include "radio/playback/icy_metadata_reader.h"
#include "support/http/http_headers.h"

namespace tarvio::radio {
namespace {

using namespace std::chrono_literals;
using playback::testing::spin;
using playback::testing::waitUntil;
using test_panel::IcyStreamServer;

// The most bytes a reader may buffer at once. However the stream is cut or broken, the peak must
// stay within one metadata block.
constexpr std::int64_t kOneBlock = IcyMetadataReader::kMaxBlockBytes;

class IcyMetadataPollerTest : public ::testing::Test {
 protected:
  void SetUp() override { server.start(); }
  void TearDown() override {
    end();
    server.stop();
  }

  // Stops the poller and lets its loop finish before it goes.
  void end() {
    // Nothing to do when a test started no poller or has already ended it, which lets the table
    // test call this after each case and TearDown call it again.
    if (!poller) return;
    poller->stop();
    EXPECT_TRUE(waitUntil([&] { return !poller->isRunning(); }));
    poller.reset();
  }

  // Call end() before a second run, as the old poller would otherwise be replaced while its loop
  // is active. The callback writes to titles, which is declared after poller and so destroyed
  // before it, hence the end() in TearDown.
  IcyMetadataPoller& run(const std::string& path, IcyPollerTimings timings = {}) {
    poller = std::make_unique<IcyMetadataPoller>(
        QString::fromStdString(server.url(path)),
        [this](const QString& title) { titles.push_back(title); }, QStringLiteral("TarvioTests/1"),
        timings);
    poller->start();
    return *poller;
  }

  IcyStreamServer server;
  std::unique_ptr<IcyMetadataPoller> poller;
  std::vector<QString> titles;
};

TEST(IcyMetadataPollerTitles, ParsesTheStreamTitleOfABlock) {
  // Static because fromRawData does not copy the bytes. The size is passed explicitly, less one
  // for the terminator, so that the three padding zeros reach the parser; a plain string
  // conversion would stop at the first zero.
  static constexpr char kPadded[] = "StreamTitle='Artist - Song';StreamUrl='';\0\0\0";
  // The key matches in any case, and a title ends at the next apostrophe, so 'Rock 'n' Roll' gives
  // "Rock". Blank titles count as none. The lone byte E9 is not valid UTF-8 and is read as
  // Latin-1. Runs of control characters and spaces shrink to one space, including U+0085, sent as
  // C2 85.
  const std::vector<std::pair<QByteArray, std::optional<QString>>> cases{
      {QByteArray::fromRawData(kPadded, sizeof kPadded - 1), "Artist - Song"},
      {"streamtitle='lower case';", "lower case"},
      {"STREAMTITLE='Upper';", "Upper"},
      {"StreamTitle='Rock 'n' Roll';", "Rock"},
      {"StreamTitle='   ';", std::nullopt},
      {"StreamTitle='';", std::nullopt},
      {"StreamUrl='http://x';", std::nullopt},
      {QByteArray(32, '\0'), std::nullopt},
      {"StreamTitle='  padded  ';", "padded"},
      {"StreamTitle='Caf\xe9';", QStringLiteral("Caf\u00e9")},
      {"StreamTitle='\xc8\x98tefan B\xc4\x83nic\xc4\x83';",
       QStringLiteral("\u0218tefan B\u0103nic\u0103")},
      {"StreamTitle='A\x1b\x07 B\nC\x7f\xc2\x85 D';", "A B C D"},
  };
  for (const auto& [block, expected] : cases) {
    EXPECT_EQ(IcyMetadataPoller::_parseStreamTitle(block), expected) << block.toStdString();
  }
}

TEST(IcyMetadataPollerTitles, ReadsTheIntervalHeaderWithinItsBound) {
  // 1048576 is the largest interval accepted. One more, a sign, trailing letters or no digits all
  // give 0, the same result as a missing header.
  const std::vector<std::pair<QByteArray, std::int64_t>> cases{
      {"8000", 8000}, {" 16000 ", 16000}, {"1048576", 1048576}, {"1048577", 0}, {"2000000000", 0},
      {"abc", 0},     {"-5", 0},          {"8000x", 0},         {"", 0},        {"0", 0},
  };
  for (const auto& [text, expected] : cases) {
    support::http::HttpHeaders headers{{"Icy-MetaInt", text}};
    EXPECT_EQ(IcyMetadataPoller::metadataInterval(headers), expected) << text.toStdString();
  }
  EXPECT_EQ(IcyMetadataPoller::metadataInterval(support::http::HttpHeaders{}), 0);
}

TEST(IcyMetadataReaderFraming, AnyChunkingGivesTheSameBlocks) {
  QByteArray body;
  std::vector<QByteArray> served;
  // Each round is 100 audio bytes followed by a length byte. Every third round sends length zero,
  // which must produce no block and must not shift what follows.
  for (int k = 0; k < 40; ++k) {
    body += QByteArray(100, static_cast<char>('a' + k % 26));
    if (k % 3 == 0) {
      body += '\0';
      continue;
    }
    QByteArray entry = "StreamTitle='t" + QByteArray::number(k) + "';";
    // Blocks are padded with zeros to a multiple of 16, since the length byte counts units of 16.
    // "StreamTitle='t1';" has 17 characters, so (17 + 15) / 16 * 16 gives 32 and the length byte
    // is 2.
    entry.resize((entry.size() + 15) / 16 * 16, '\0');
    body += static_cast<char>(entry.size() / 16);
    body += entry;
    served.push_back(entry);
  }
  // The sizes place cuts inside the audio, right at its end (100), just after the length byte
  // (101) and within a block. 5000 exceeds the whole 4872-byte body, so everything arrives at
  // once.
  for (const qsizetype chunk : {1, 2, 7, 100, 101, 117, 5000}) {
    IcyMetadataReader reader(100);
    std::vector<QByteArray> blocks;
    for (qsizetype at = 0; at < body.size(); at += chunk) {
      reader.feed(QByteArrayView(body).sliced(at, std::min(chunk, body.size() - at)),
                  [&](QByteArrayView block) { blocks.emplace_back(block.toByteArray()); });
    }
    EXPECT_EQ(blocks, served) << chunk;
    // Each block in this body is 32 bytes, so a higher peak would mean that audio was being
    // buffered too.
    EXPECT_LE(reader.peakBufferBytes(), 32) << chunk;
  }
}

TEST_F(IcyMetadataPollerTest, ReportsEachServedTitleOnceOverRandomChunks) {
  auto& p =
      run("/icy/s.mp3?metaint=8000&period=1&titles=One|Two|Three&paced=0&loops=1"
          "&fault=split-blocks");
  ASSERT_TRUE(waitUntil([&] { return p.finishedRuns() >= 1; }));
  EXPECT_EQ(titles, (std::vector<QString>{"One", "Two", "Three"}));
  EXPECT_LE(p.peakBufferBytes(), kOneBlock);
}

TEST_F(IcyMetadataPollerTest, StaysInStepOverAMegabyteOfEmptyBlocks) {
  // If one empty block were miscounted, audio bytes would be taken for lengths and the title would
  // not come through cleanly.
  auto& p = run("/icy/z.mp3?metaint=8000&titles=After&paced=0&fault=zero-blocks");
  ASSERT_TRUE(waitUntil([&] { return !titles.empty(); }));
  EXPECT_EQ(titles, std::vector<QString>{"After"});
  EXPECT_LE(p.peakBufferBytes(), kOneBlock);
}

TEST_F(IcyMetadataPollerTest, ReportsTheStationNameOnceAcrossReconnects) {
  IcyPollerTimings timings;
  timings.nameReadLimit = 150ms;
  timings.pauseBetweenRuns = 100ms;
  auto& p = run("/icy/name-only", timings);
  // Two runs finish over two connections, yet the name is there once: the poller remembers what it
  // last reported from one run to the next.
  ASSERT_TRUE(waitUntil([&] { return p.finishedRuns() >= 2; }));
  EXPECT_EQ(titles, std::vector<QString>{"Radio X"});
  EXPECT_EQ(server.connections().labelled("/icy/name-only").size(), 2u);
}

TEST_F(IcyMetadataPollerTest, StopWhileTheHeadersAreAwaitedEndsTheLoop) {
  IcyPollerTimings timings;
  // A pause much shorter than the 200 ms wait below, so a loop that survived stop() would have
  // time to connect again and be counted.
  timings.pauseBetweenRuns = 50ms;
  auto& p = run("/icy/e.mp3?fault=endless-header", timings);
  ASSERT_TRUE(waitUntil([&] { return server.connections().connections().size() == 1; }));
  spin(100ms);
  p.stop();
  ASSERT_TRUE(waitUntil([&] { return server.connections().openCount() == 0; }));
  spin(200ms);
  EXPECT_EQ(server.connections().connections().size(), 1u);
  EXPECT_EQ(p.runs(), 1);
  EXPECT_TRUE(titles.empty());
}

TEST_F(IcyMetadataPollerTest, EveryFaultEndsTheRunWithBoundedReading) {
  struct Case {
    std::string path;
    std::vector<QString> titles;
    std::size_t requests;
  };
  const std::string once = "&paced=0&loops=1&period=1";
  // Unusable intervals fall back to the station name. The looping redirect is given up after six
  // requests, while three hops plus the final stream make four. The target inside the hop address
  // is percent-encoded so that its own parameters are not taken for those of the redirect.
  const std::vector<Case> cases{
      {"/icy/a.mp3?fault=huge-metaint", {"Radio X"}, 1},
      {"/icy/a.mp3?metaint=abc", {"Radio X"}, 1},
      {"/icy/a.mp3?metaint=-5", {"Radio X"}, 1},
      {"/icy/a.mp3?metaint=8000x", {"Radio X"}, 1},
      {"/icy/a.mp3?fault=big-block" + once, {}, 1},
      {"/icy/a.mp3?fault=endless-header", {}, 1},
      {"/icy/a.mp3?fault=control-title" + once, {"Ctl A B C D E"}, 1},
      {"/icy/a.mp3?fault=utf8-title" + once, {QStringLiteral("\u0218tefan B\u0103nic\u0103")}, 1},
      {"/icy/a.mp3?fault=latin1-title" + once, {QStringLiteral("Caf\u00e9 Latin")}, 1},
      {"/icy/a.mp3?fault=apostrophe-title" + once, {"Rock"}, 1},
      {"/icy/redirect?fault=redirect-file", {}, 1},
      {"/icy/redirect?fault=redirect-loop", {}, 6},
      {"/icy/redirect?hops=3&to=%2Ficy%2Fhop.mp3%3Ftitles%3DHop%26paced%3D0%26loops%3D1",
       {"Hop"},
       4},
      {"/icy/a.mp3?fault=stall&titles=Stalled", {"Stalled"}, 1},
      {"/icy/a.mp3?fault=close-early", {}, 1},
      {"/icy/plain.mp3", {}, 1},
  };
  IcyPollerTimings timings;
  // Long enough for a loaded machine: only the stalling cases wait them out.
  timings.headerDeadline = 2s;
  timings.idleTimeout = 2s;
  timings.nameReadLimit = 150ms;
  // Long enough that no second run starts before end(), which would add requests to the count.
  timings.pauseBetweenRuns = 10s;
  for (const auto& c : cases) {
    titles.clear();
    // The server keeps its connection log across cases, so each case looks only at the entries
    // added after this point.
    const std::size_t before = server.connections().connections().size();
    auto& p = run(c.path, timings);
    ASSERT_TRUE(waitUntil([&] { return p.finishedRuns() >= 1; })) << c.path;
    EXPECT_EQ(titles, c.titles) << c.path;
    EXPECT_LE(p.peakBufferBytes(), kOneBlock) << c.path;
    end();
    // Requests, not sockets: Qt sends a GET again on a new connection when the first one closes
    // before it reads the answer, which a loaded machine makes happen.
    const auto all = server.connections().connections();
    std::set<std::string> targets;
    std::string seen;
    for (std::size_t k = before; k < all.size(); ++k) {
      targets.insert(all[k].label);
      seen += all[k].label + "\n";
    }
    EXPECT_EQ(targets.size(), c.requests) << c.path << "\n" << seen;
  }
}

}  // namespace
}  // namespace tarvio::radio

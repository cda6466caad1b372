#include "test_panel/media/panel_stream_routes.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

namespace tarvio::test_panel {
namespace {

// About 0.6 s of the paced live TS: more than one key-frame interval.
constexpr std::size_t kLiveBytes = 20'000;

class SolidColourChannelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    s_media = new MediaLibrary(s_dir->path().toStdString());
    s_media->ensureSolidColours();
    s_media->ensure({MediaAsset::liveTsGop05});
  }
  static void TearDownTestSuite() {
    delete s_media;
    delete s_dir;
  }

  // The first bytes of a paced live stream, or the whole answer of a finite one.
  static std::string fetch(MediaServer& server, const std::string& path) {
    httplib::Client client("127.0.0.1", server.port());
    client.set_follow_location(true);
    // A demo channel is made on its first request, which takes a while on a loaded machine.
    client.set_read_timeout(std::chrono::seconds(60));
    std::string body;
    client.Get(path, [&](const char* data, std::size_t length) {
      body.append(data, length);
      return body.size() < kLiveBytes;
    });
    return body;
  }

  // Every pixel of the first picture ffmpeg decodes from `media`, as RGB24.
  static QByteArray firstPicture(const std::string& media) {
    const std::string file = s_dir->filePath("probe.ts").toStdString();
    std::ofstream(file, std::ios::binary) << media;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-hide_banner", "-loglevel", "error", "-i", QString::fromStdString(file),
                  "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ffmpeg.waitForFinished(30'000);
    return ffmpeg.readAllStandardOutput();
  }

  static bool allPixelsNear(const QByteArray& rgb, std::uint32_t colour) {
    if (rgb.size() != MediaLibrary::kWidth * MediaLibrary::kHeight * 3) return false;
    const int want[3] = {static_cast<int>(colour >> 16), static_cast<int>((colour >> 8) & 0xFF),
                         static_cast<int>(colour & 0xFF)};
    for (qsizetype k = 0; k < rgb.size(); ++k) {
      if (std::abs(static_cast<unsigned char>(rgb[k]) - want[k % 3]) > 24) return false;
    }
    return true;
  }

  static QTemporaryDir* s_dir;
  static MediaLibrary* s_media;
};

QTemporaryDir* SolidColourChannelsTest::s_dir = nullptr;
MediaLibrary* SolidColourChannelsTest::s_media = nullptr;

TEST_F(SolidColourChannelsTest, EachStreamIdPlaysItsColourOverTsAndHls) {
  struct Case {
    std::int64_t id;
    std::uint32_t colour;
    bool hls;
  };
  const Case cases[] = {
      {1, 0xFF0000, false}, {2, 0x00FF00, false}, {9, 0x0000FF, false},
      {1, 0xFF0000, true},  {2, 0x00FF00, true},  {12, 0x00FFFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.hls ? " hls" : " ts"));
    MediaServer server(*s_media, {.panelLiveAsHls = c.hls, .solidColourLive = true});
    const std::string live = "/live/u/p/" + std::to_string(c.id);
    std::string media;
    if (c.hls) {
      const std::string playlist = fetch(server, live + ".m3u8");
      const auto segment = playlist.find(std::to_string(c.id) + "/");
      ASSERT_NE(segment, std::string::npos) << playlist;
      const auto end = playlist.find('\n', segment);
      media = fetch(server, "/live/u/p/" + playlist.substr(segment, end - segment));
    } else {
      media = fetch(server, live + ".ts");
      EXPECT_EQ(server.connections().labelled("live " + std::to_string(c.id)).size(), 1u);
    }
    const QByteArray picture = firstPicture(media);
    EXPECT_TRUE(allPixelsNear(picture, c.colour)) << picture.size() << " bytes";
  }
}

// The first time stamp of `media`, in seconds, as ffprobe reads it; negative when none.
double startSeconds(const QTemporaryDir& dir, const std::string& media) {
  const std::string file = dir.filePath("start.ts").toStdString();
  std::ofstream(file, std::ios::binary) << media;
  QProcess ffprobe;
  ffprobe.start("ffprobe", {"-v", "error", "-show_entries", "format=start_time", "-of",
                            "default=noprint_wrappers=1:nokey=1", QString::fromStdString(file)});
  ffprobe.waitForFinished(30'000);
  bool ok = false;
  const double seconds = ffprobe.readAllStandardOutput().trimmed().toDouble(&ok);
  return ok ? seconds : -1;
}

// A live HLS channel loops its segments, yet a player sees one timeline: a segment of a later
// loop carries the times of its file moved on by the loops before it, so they never jump back
// at a wrap (a player joining just before one waited out the jump for its first picture), and
// the playlist marks no discontinuity.
TEST_F(SolidColourChannelsTest, LoopedHlsSegmentsKeepOneTimeline) {
  MediaServer server(*s_media, {.panelLiveAsHls = true, .solidColourLive = true});
  constexpr int loop = MediaLibrary::kSolidColourHlsSegments;
  const auto start = [&](int index) {
    return startSeconds(*s_dir, fetch(server, "/live/u/p/3/" + std::to_string(index) + ".ts"));
  };
  const double first = start(0);
  const double lastOfLoop = start(loop - 1);
  const double wrapped = start(loop);
  const double third = start(2 * loop + 1);
  ASSERT_GE(first, 0);
  constexpr double segment = MediaLibrary::kHlsSegmentSeconds;
  EXPECT_NEAR(wrapped - lastOfLoop, segment, 0.1);
  EXPECT_NEAR(wrapped - first, loop * segment, 0.1);
  EXPECT_NEAR(third - first, (2 * loop + 1) * segment, 0.1);
  // The colour stays the channel's.
  EXPECT_TRUE(allPixelsNear(
      firstPicture(fetch(server, "/live/u/p/3/" + std::to_string(loop) + ".ts")), 0x0000FF));
  EXPECT_EQ(fetch(server, "/live/u/p/3.m3u8").find("DISCONTINUITY"), std::string::npos);
}

TEST_F(SolidColourChannelsTest, WithoutTheOptionChannelsKeepTheTestPicture) {
  MediaServer server(*s_media);
  const QByteArray picture = firstPicture(fetch(server, "/live/u/p/1.ts"));
  ASSERT_EQ(picture.size(), MediaLibrary::kWidth * MediaLibrary::kHeight * 3);
  for (const auto& colour : MediaLibrary::kSolidColours) {
    EXPECT_FALSE(allPixelsNear(picture, colour.rgb)) << colour.name;
  }
}

// The demo's channels: each plays its own colour with its number drawn in the top right corner,
// over TS and HLS, and the archive plays the channel too.
TEST_F(SolidColourChannelsTest, NumberedChannelsShowTheirColourAndNumber) {
  struct Case {
    std::int64_t id;
    const char* form;  // "ts", "hls" or "archive"
  };
  const Case cases[] = {{1001, "ts"}, {1002, "ts"}, {1013, "hls"}, {1002, "archive"}};
  constexpr int w = MediaLibrary::kNumberedWidth;
  constexpr int h = MediaLibrary::kNumberedHeight;
  MediaServer server(
      *s_media, {.channelNumber = [](std::int64_t id) { return static_cast<int>(id - 1000); }});
  std::vector<std::uint32_t> seen;
  for (const Case& c : cases) {
    const int number = static_cast<int>(c.id - 1000);
    SCOPED_TRACE(std::to_string(number) + " " + c.form);
    const std::string live = "/live/u/p/" + std::to_string(c.id);
    std::string media;
    if (c.form == std::string_view("hls")) {
      const std::string playlist = fetch(server, live + ".m3u8");
      const auto segment = playlist.find(std::to_string(c.id) + "/");
      ASSERT_NE(segment, std::string::npos) << playlist;
      const auto end = playlist.find('\n', segment);
      media = fetch(server, "/live/u/p/" + playlist.substr(segment, end - segment));
    } else if (c.form == std::string_view("archive")) {
      media = fetch(server, "/streaming/timeshift.php?username=u&password=p&stream=" +
                                std::to_string(c.id) + "&start=2024-03-01:20-00&duration=30");
    } else {
      media = fetch(server, live + ".ts");
    }
    const QByteArray rgb = firstPicture(media);
    ASSERT_EQ(rgb.size(), w * h * 3);
    const auto pixel = [&](int x, int y) {
      const auto at = static_cast<qsizetype>((y * w + x) * 3);
      return QByteArray(rgb.constData() + at, 3);
    };
    const auto near = [](const QByteArray& p, std::uint32_t colour) {
      for (int k = 0; k < 3; ++k) {
        const int want = static_cast<int>(colour >> (16 - 8 * k)) & 0xFF;
        if (std::abs(static_cast<unsigned char>(p[k]) - want) > 24) return false;
      }
      return true;
    };
    const std::uint32_t colour = MediaLibrary::numberedChannelColour(number);
    EXPECT_TRUE(near(pixel(w / 2, h / 2), colour));
    EXPECT_TRUE(near(pixel(4, h - 4), colour));
    // The number: white strokes in the top right quarter.
    int white = 0;
    for (int y = 0; y < h / 2; ++y) {
      for (int x = w / 2; x < w; ++x) white += near(pixel(x, y), 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_GT(white, 20);
    seen.push_back(colour);
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
}

}  // namespace
}  // namespace tarvio::test_panel

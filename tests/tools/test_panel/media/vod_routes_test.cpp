/*
 * Runs a local media server and requests movie and episode addresses over HTTP, checking the
 * status, redirect target, body and what the server logged. Tests on the fixture share one media
 * library for the whole suite, but each gets a fresh server and client, so counts from one test
 * never reach the next. Those that count connections first poll until the log shows none open. The
 * solid-colour test builds its own library, and the counting rules of the log are checked
 * directly, without a server.
 */
#include "test_panel/media/vod_routes.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTemporaryDir>

#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"
#include "test_panel/media/stream_connection_log.h"

namespace tarvio::test_panel {
namespace {

using namespace std::chrono_literals;

class VodRoutesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    s_media = new MediaLibrary(s_dir->path().toStdString());
    s_media->ensure({MediaAsset::vod});
  }
  static void TearDownTestSuite() {
    // The library works in the temporary directory, which is removed with its files when s_dir is
    // deleted, so the library goes first.
    delete s_media;
    delete s_dir;
  }

  // Polls up to 200 times, 10 ms apart, so it gives up with false after about two seconds. Wrap it
  // in ASSERT_TRUE, or later counts may be read too early.
  bool waitClosed(int expectedOpen = 0) {
    for (int i = 0; i < 200; ++i) {
      if (server.connections().openCount() == expectedOpen) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  static QTemporaryDir* s_dir;
  static MediaLibrary* s_media;
  // Must stay above client, whose initialiser asks the server for its port; members are built in
  // the order they are declared.
  MediaServer server{*s_media};
  httplib::Client client{"127.0.0.1", server.port()};
};

QTemporaryDir* VodRoutesTest::s_dir = nullptr;
MediaLibrary* VodRoutesTest::s_media = nullptr;

TEST_F(VodRoutesTest, PanelAddressesAnswerTheFileBehindTheConfiguredChain) {
  struct Case {
    const char* name;
    const char* path;
    VodRouteOptions options;
    int status;
    std::string location;  // expected path of the first Location, "" when none
  };
  // The number in a hop address is how many hops still follow: two hops start at /vod-hop/1, then
  // /vod-hop/0 answers the file. A missing id gets its 404 at once, even with hops configured.
  const Case cases[] = {
      {"movie, no hops", "/movie/u/p/7.mp4", {}, 200, ""},
      {"episode, no hops", "/series/u/p/8.mkv", {}, 200, ""},
      {"movie, two hops",
       "/movie/u/p/7.mp4",
       {.redirectHops = 2, .redirectStatus = 302, .missingIds = {}},
       302,
       "/vod-hop/1/movie/7.mp4"},
      {"episode, 301",
       "/series/u/p/8.mkv",
       {.redirectHops = 1, .redirectStatus = 301, .missingIds = {}},
       301,
       "/vod-hop/0/series/8.mkv"},
      {"missing id",
       "/movie/u/p/404.mp4",
       {.redirectHops = 2, .redirectStatus = 302, .missingIds = {404}},
       404,
       ""},
      {"last hop", "/vod-hop/0/movie/7.mp4", {}, 200, ""},
  };
  const auto fileSize = std::filesystem::file_size(s_media->file(MediaAsset::vod));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.setVodRoutes(c.options);
    // The client does not follow redirects by default, so this is the first answer of the chain.
    const auto res = client.Get(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    if (c.status == 200) {
      EXPECT_EQ(res->body.size(), fileSize);
    }
    const auto location = res->get_header_value("Location");
    if (c.location.empty()) {
      EXPECT_TRUE(location.empty()) << location;
    } else {
      EXPECT_EQ(location, server.url(c.location));
    }
  }
}

TEST_F(VodRoutesTest, FollowingTheChainEndsAtTheFileAndLogsOneConnection) {
  server.setVodRoutes({.redirectHops = 3, .redirectStatus = 302, .missingIds = {}});
  client.set_follow_location(true);
  const auto res = client.Get("/movie/user/secret/12.mp4");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  ASSERT_TRUE(waitClosed());
  const auto connections = server.connections().connections();
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0].label, "movie 12");
  EXPECT_TRUE(connections[0].closed);
  EXPECT_EQ(server.streamConnections().size(), 1u);
  // Three redirects and the file itself make four requests, though only the last counts as a
  // stream connection.
  EXPECT_EQ(server.requests().size(), 4u);
}

// In the solid-colour mode every title answers the whole file of its id's colour, so two
// episodes whose ids have different colours answer different files.
TEST(VodRoutesSolidColour, EachTitleAnswersTheFileOfItsOwnColour) {
  // Declared in order of need: on leaving the test the server goes first, then the library, then
  // the directory with the files.
  QTemporaryDir dir;
  MediaLibrary media(dir.path().toStdString());
  media.ensureSolidColours();
  ASSERT_TRUE(media.hasSolidColours());
  MediaServer server(media);
  server.setVodRoutes({.solidColour = true});
  httplib::Client client("127.0.0.1", server.port());
  struct Case {
    const char* path;
    std::int64_t id;
  };
  for (const Case c : {Case{"/series/u/p/40001.mkv", 40001}, Case{"/series/u/p/40002.mkv", 40002},
                       Case{"/movie/u/p/7.mp4", 7}}) {
    SCOPED_TRACE(c.path);
    const auto res = client.Get(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto colourFile = media.solidColourTs(MediaLibrary::solidColourIndex(c.id));
    EXPECT_EQ(res->body.size(), std::filesystem::file_size(colourFile));
  }
  // Guards the choice of ids: if both episodes had the same colour, the loop could not tell their
  // files apart.
  EXPECT_NE(MediaLibrary::solidColourIndex(40001), MediaLibrary::solidColourIndex(40002));
}

TEST_F(VodRoutesTest, RangesAreAnsweredAndOverlappingConnectionsCounted) {
  const auto whole = client.Get("/movie/u/p/1.mp4");
  ASSERT_TRUE(whole);
  // The server logs a close after the client has its answer: the next request waits for it, or
  // two requests in a row could read as overlapping.
  ASSERT_TRUE(waitClosed());
  // Both ends of a byte range are included, so 100-199 is 100 bytes, the same as substr(100, 100).
  const auto part = client.Get("/movie/u/p/1.mp4", {{"Range", "bytes=100-199"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, whole->body.substr(100, 100));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(server.connections().overlappingOpens(), 0);
}

TEST(StreamConnectionLog, CountsOnlyConnectionsThatOpenWhileAnotherIsOpen) {
  StreamConnectionLog log;
  const auto first = log.opened("/a");
  log.closed(first);
  const auto second = log.opened("/b");  // after the first closed
  EXPECT_EQ(log.openCount(), 1);
  // The only open that finds another connection open, hence the single overlap expected below; the
  // second opened after the first had closed.
  const auto third = log.opened("/a");  // while the second is open
  log.closed(second);
  log.closed(third);
  log.closed(third);  // a second close changes nothing
  EXPECT_EQ(log.openCount(), 0);
  EXPECT_EQ(log.overlappingOpens(), 1);
  // Closed connections stay in the log, so the first and third are both found under this label.
  EXPECT_EQ(log.labelled("/a").size(), 2u);
}

}  // namespace
}  // namespace tarvio::test_panel

/*
 * Loads XMLTV guides through XmltvService, from a test panel over HTTP and from files in a
 * temporary folder, and checks the parsed counts or the way the load fails. The fixture makes one
 * small guide and serves it plain, gzipped, under misleading names and cut short. blockingWait
 * runs each load to its end and lets its exception out. Bad sources, bad documents, size limits
 * and superseded loads come out as XmltvLoadError with a kind, while statuses, time-outs and
 * bodies that do not decode come out as HttpError.
 */
#include "panel/guide/xmltv_service.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "guide_panel.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_error.h"
#include "test_panel.h"
#include "xmltv_fixture.h"

using namespace tarvio;
using namespace std::chrono_literals;
using panel::XmltvFailure;
using panel::XmltvLoadError;
using panel::XmltvService;
using support::blockingWait;

namespace {

// The failure kind of a load that must fail with XmltvLoadError.
template <class Load>
XmltvFailure failureOf(Load&& load) {
  try {
    // The load is made inside the try, so an error thrown while making the task is caught like one
    // thrown while waiting for it. An exception of another type passes through and fails the test
    // by itself.
    blockingWait(load());
  } catch (const XmltvLoadError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "the load did not fail with XmltvLoadError";
  return XmltvFailure::readFailed;
}

class XmltvServiceTest : public ::testing::Test {
 protected:
  XmltvServiceTest() {
    guide.serveDocument("/epg/plain.xml", m_plain);
    guide.serveDocument("/epg/gzip-named.xml", m_gzip);  // gzip, whatever the name and type say
    guide.serveDocument("/epg/plain-named.xml.gz", m_plain, "application/gzip");
    // The first third of the document lacks the closing root tag, yet it arrives as a complete
    // HTTP body.
    guide.serveDocument("/epg/broken.xml", m_plain.substr(0, m_plain.size() / 3));
    panel.start();
  }

  std::string url(const std::string& path) const { return panel.baseUrl() + path; }
  void writeFile(const QString& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a load opens the file. Binary mode keeps gzip bytes unchanged where text mode would
    // translate line ends.
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
  }

  const std::string m_plain =
      test_panel::makeXmltvGuide({.channels = 3, .programmesPerChannel = 5});
  // Must stay below m_plain: members are initialised in the order of their declaration, and this
  // one compresses m_plain.
  const std::string m_gzip = test_panel::gzipBytes(m_plain);
  test_panel::TestPanel panel;
  // Built on panel, so it has to be declared after it.
  test_panel::GuidePanel guide{panel};
  QTemporaryDir dir;
};

TEST_F(XmltvServiceTest, GzipIsFoundByItsFirstBytesWhateverTheNameSays) {
  XmltvService service;
  for (const char* path : {"/epg/plain.xml", "/epg/gzip-named.xml", "/epg/plain-named.xml.gz"}) {
    SCOPED_TRACE(path);
    const auto listings = blockingWait(service.loadFromUrl(url(path)));
    EXPECT_EQ(listings->channelCount(), 3u);
    // 3 channels with 5 programmes each make 15.
    EXPECT_EQ(listings->programmeCount(), 15u);
    // An ampersand has to be escaped in XML, so this also checks that titles are decoded.
    EXPECT_EQ(listings->entries("ch0002.test").at(0).title, "Programme 1 & more");
  }
  // Every request asks past any cache.
  const auto requests = panel.requests("/epg/gzip-named.xml");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("Cache-Control"), "no-cache");
  EXPECT_EQ(requests[0].header("Pragma"), "no-cache");

  // The same rule holds for files: gzip bytes under a plain .xml name.
  writeFile(dir.filePath("guide.xml"), m_gzip);
  const auto fromFile = blockingWait(service.loadFromFile(dir.filePath("guide.xml").toStdString()));
  EXPECT_EQ(fromFile->programmeCount(), 15u);
}

TEST_F(XmltvServiceTest, SourcesThatAreRefused) {
  XmltvService service;
  for (const char* address :
       {"ftp://127.0.0.1/guide.xml", "file:///etc/passwd", "guide.xml", "", "http://"}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(failureOf([&] { return service.loadFromUrl(address); }), XmltvFailure::badSource);
  }
  // A folder exists but is no readable document, so it is refused and not treated like a missing
  // file.
  EXPECT_EQ(failureOf([&] { return service.loadFromFile(dir.path().toStdString()); }),
            XmltvFailure::badSource);
  // This device never ends. The expected kind is badSource and not tooLarge, so it is refused for
  // what it is, not after reading up to a limit.
  EXPECT_EQ(failureOf([&] { return service.loadFromFile("/dev/zero"); }), XmltvFailure::badSource);
  // A missing file is an empty guide, not an error.
  const auto missing = blockingWait(service.loadFromFile(dir.filePath("none.xml").toStdString()));
  EXPECT_TRUE(missing->empty());
  EXPECT_TRUE(panel.requests().empty());
}

TEST_F(XmltvServiceTest, FailuresReachTheCaller) {
  XmltvService service;
  // The transfer itself succeeds here, so the failure is about the document. The 404 below keeps
  // its HttpError and status.
  EXPECT_EQ(failureOf([&] { return service.loadFromUrl(url("/epg/broken.xml")); }),
            XmltvFailure::notXml);
  try {
    blockingWait(service.loadFromUrl(url("/epg/missing.xml")));
    FAIL() << "a 404 was read as a guide";
  } catch (const support::http::HttpError& e) {
    EXPECT_EQ(e.statusCode(), 404);
  }

  // Both limits are low enough that the plain, the gzipped and the file source all end in
  // tooLarge. The checks do not tell which of the two limits was hit.
  XmltvService small({.limits = {.maxCompressedBytes = 200, .maxDocumentBytes = 2000}});
  EXPECT_EQ(failureOf([&] { return small.loadFromUrl(url("/epg/plain.xml")); }),
            XmltvFailure::tooLarge);
  EXPECT_EQ(failureOf([&] { return small.loadFromUrl(url("/epg/gzip-named.xml")); }),
            XmltvFailure::tooLarge);
  writeFile(dir.filePath("big.xml"), m_plain);
  EXPECT_EQ(failureOf([&] { return small.loadFromFile(dir.filePath("big.xml").toStdString()); }),
            XmltvFailure::tooLarge);
}

TEST_F(XmltvServiceTest, ASilentServerTimesOut) {
  panel.setFault("/epg/plain.xml", test_panel::PanelFault::hanging());
  // The connection is made at once, so it is the 300 ms receive time-out that ends this load.
  XmltvService service({.connectTimeout = 1000ms, .receiveTimeout = 300ms});
  try {
    blockingWait(service.loadFromUrl(url("/epg/plain.xml")));
    FAIL() << "the load never timed out";
  } catch (const support::http::HttpError& e) {
    EXPECT_EQ(e.kind(), support::http::HttpErrorKind::receiveTimeout);
  }
  // Lets the held request go before the fixture takes the panel down.
  panel.releaseHangs();
}

TEST_F(XmltvServiceTest, ATricklingSourceFailsAtTheDeadline) {
  // One byte every 50 ms: never idle for the receive time-out, never done.
  panel.addRoute("GET", "/epg/trickle.xml", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/xml", [](std::size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(50ms);
      // The provider is called again and again because it never marks the body as done. The write
      // reports false once the client has gone, which ends the response.
      return sink.write(" ", 1);
    });
  });
  // The receive time-out is forty times the 50 ms gap between bytes, so only the 400 ms deadline
  // can end the load.
  XmltvService service({.receiveTimeout = 2000ms, .downloadDeadline = 400ms});
  QElapsedTimer timer;
  timer.start();
  try {
    blockingWait(service.loadFromUrl(url("/epg/trickle.xml")));
    FAIL() << "the trickle was read as a guide";
  } catch (const support::http::HttpError& e) {
    EXPECT_EQ(e.kind(), support::http::HttpErrorKind::receiveTimeout);
    // The deadline shares its kind with the receive time-out, so only the message tells the two
    // apart.
    EXPECT_NE(std::string(e.what()).find("deadline"), std::string::npos) << e.what();
  }
  // Below the 2000 ms receive time-out, so that one cannot have ended the load, and well above 400
  // ms for slow machines.
  EXPECT_LT(timer.elapsed(), 1800);
  // A download that ends in time is not touched by the deadline.
  EXPECT_EQ(blockingWait(service.loadFromUrl(url("/epg/plain.xml")))->programmeCount(), 15u);
}

TEST_F(XmltvServiceTest, AContentEncodingThatDoesNotDecodeIsATransferError) {
  // 64 << 20 is 67,108,864 zero bytes, which gzip packs into a tiny fraction of that size.
  const std::string bomb = test_panel::gzipBytes(std::string(64 << 20, '\0'));
  std::string damaged = test_panel::gzipBytes(m_plain);
  // Replaces 64 bytes in the middle with as many others. The length and the gzip header stay
  // right, so the damage shows only while decoding.
  damaged.replace(damaged.size() / 2, 64, std::string(64, '\x5a'));
  struct Case {
    const char* path;
    std::string bytes;
  };
  const Case cases[] = {{"/epg/bomb.xml", bomb}, {"/epg/damaged.xml", damaged}};
  for (const auto& c : cases) {
    // The handler runs after this loop has moved on, so it keeps its own copy of the bytes.
    const std::string bytes = c.bytes;
    panel.addRoute("GET", c.path, [bytes](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bytes, "application/octet-stream");
    });
  }
  XmltvService service;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      blockingWait(service.loadFromUrl(url(c.path)));
      FAIL() << "a body that did not decode was read as a guide";
    } catch (const support::http::HttpError& e) {
      EXPECT_EQ(e.kind(), support::http::HttpErrorKind::unknown);
    } catch (const XmltvLoadError& e) {
      // This error would mean that partly decoded bytes had been handed on to the guide reader.
      ADD_FAILURE() << "read as a complete body: " << e.what();
    }
  }
}

TEST_F(XmltvServiceTest, ANewerLoadDropsTheStaleOne) {
  panel.setFault("/epg/plain.xml", test_panel::PanelFault::delayed(300ms), std::nullopt);
  XmltvService service;
  auto stale = service.loadFromUrl(url("/epg/plain.xml"));  // runs up to the request
  service.supersedePendingLoads();
  // The task has already started and is moved out here, so this callable can run only once.
  EXPECT_EQ(failureOf([&] { return std::move(stale); }), XmltvFailure::superseded);
  // Loads started afterwards are not affected.
  EXPECT_EQ(blockingWait(service.loadFromUrl(url("/epg/gzip-named.xml")))->programmeCount(), 15u);
}

}  // namespace

/*
 * Loads pictures from a local test panel through the loader's network managers and uses the
 * panel's request count to tell a disk hit from a real download. A loader is given a cache folder,
 * makes a manager, and that manager answers requests while the test runs the event loop. Building
 * a second loader on the same folder stands for the next run of the program. The other tests cover
 * which addresses may be loaded and how a hanging or refused load ends.
 */
#include "ui/images/picture_loader.h"

#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include "support/quick/qml_test_util.h"
#include "test_panel.h"
#include "test_pictures.h"
#include "ui/images/tv_picture_address.h"

using namespace tarvio;
using tarvio::test::waitUntil;
using tarvio::test_panel::TestPanel;
using tarvio::test_panel::TestPictures;

namespace {

// One loading thread's manager of a loader, as the engine makes it.
struct Fetch {
  // Created without a parent, so this struct owns the manager and deletes it. Declare a Fetch
  // after its loader, so that the manager goes first.
  explicit Fetch(ui::PictureLoader& loader) : manager(loader.create(nullptr)) {}
  ~Fetch() { delete manager; }
  // The body, or an empty array on an error (the error kept in `error`).
  QByteArray get(const QString& url) {
    // The reply is deleted on leaving `get`, before the manager; its body is therefore read out
    // here and returned by value.
    std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(QUrl(url))));
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }, 10000)) << url.toStdString();
    error = reply->error();
    return error == QNetworkReply::NoError ? reply->readAll() : QByteArray();
  }
  QNetworkAccessManager* manager;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

struct LoaderTest : ::testing::Test {
  void SetUp() override {
    panel.start();
    // A fatal failure in SetUp keeps the test body from running without a folder to cache in.
    ASSERT_TRUE(folder.isValid());
  }
  QString url(int id) const {
    return QString::fromStdString(panel.baseUrl() + TestPictures::patternPath(id));
  }
  TestPanel panel;
  QTemporaryDir folder;
};

}  // namespace

TEST_F(LoaderTest, ALaterRunTakesEveryPictureFromTheDiskUntilTheCacheIsDropped) {
  {
    // The inner scope ends the first run completely before the second loader opens the same
    // folder.
    ui::PictureLoader firstRun(folder.path());
    Fetch fetch(firstRun);
    for (int id : {1, 2, 3}) {
      const QImage image = QImage::fromData(fetch.get(url(id)));
      ASSERT_FALSE(image.isNull()) << id;
      // `pixel` returns alpha in the top byte; the mask leaves the 24 colour bits to compare.
      EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, TestPictures::patternColor(id)) << id;
    }
    EXPECT_EQ(panel.pictureRequests(), 3);
    fetch.get(url(2));  // the same run asks again: from the cache
    EXPECT_EQ(panel.pictureRequests(), 3);
  }
  ui::PictureLoader secondRun(folder.path());
  Fetch fetch(secondRun);
  for (int id : {1, 2, 3}) EXPECT_FALSE(fetch.get(url(id)).isEmpty()) << id;
  // Still 3 after six successful loads and one repeat, so the second run asked the panel for
  // nothing. After the clear, one more load makes it 4.
  EXPECT_EQ(panel.pictureRequests(), 3);

  secondRun.clearCaches();
  QCoreApplication::processEvents();  // the clear is queued to the cache's thread
  EXPECT_FALSE(fetch.get(url(1)).isEmpty());
  EXPECT_EQ(panel.pictureRequests(), 4);
}

TEST_F(LoaderTest, DroppingBeforeAnyLoadEmptiesTheLastRunsFolder) {
  {
    ui::PictureLoader lastRun(folder.path() + "/pictures");
    Fetch fetch(lastRun);
    fetch.get(url(7));
  }
  ui::PictureLoader thisRun(folder.path() + "/pictures");
  // The order is the point: the clear comes before this loader has made a manager. If it missed
  // the files of the last run, picture 7 would come from disk and the count would stay at 1
  // instead of 2.
  thisRun.clearCaches();
  Fetch fetch(thisRun);
  fetch.get(url(7));
  EXPECT_EQ(panel.pictureRequests(), 2);
}

TEST_F(LoaderTest, OnlyHttpAddressesWithAHostLeaveTheProgram) {
  struct Case {
    const char* address;
    bool loadable;
  };
  const Case cases[] = {
      {"http://127.0.0.1:1/a.png", true}, {"  https://example.org/a.png ", true},
      {"HTTP://EXAMPLE.ORG/A.PNG", true}, {"file:///etc/passwd", false},
      {"qrc:/assets/ui/logo.png", false}, {"data:image/png;base64,iVBORw0KGgo=", false},
      {"/pictures/poster/1.png", false},  {"http:///no-host.png", false},
      {"ftp://example.org/a.png", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!ui::TvPictureAddress::loadable(QString::fromUtf8(c.address)).isEmpty(), c.loadable)
        << c.address;
  }
  // The manager itself refuses other schemes, whatever asks it.
  ui::PictureLoader loader(folder.path());
  Fetch fetch(loader);
  const QString localFile = folder.path() + "/secret.txt";
  {
    // The file really exists and is closed, hence written out, before the fetch; an empty body
    // then means a refusal and not a missing file.
    QFile file(localFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("secret");
  }
  EXPECT_TRUE(fetch.get(QUrl::fromLocalFile(localFile).toString()).isEmpty());
  EXPECT_NE(fetch.error, QNetworkReply::NoError);
}

TEST_F(LoaderTest, AHangingServerEndsInTheTimeOut) {
  panel.setFault(TestPictures::patternPath(9), test_panel::PanelFault::hanging());
  // The 300 has to end the load well inside the 10 seconds `get` waits, and the reply then reports
  // a cancelled operation.
  ui::PictureLoader loader(folder.path(), ui::PictureLoader::kDefaultCacheBytes, 300);
  Fetch fetch(loader);
  EXPECT_TRUE(fetch.get(url(9)).isEmpty());
  EXPECT_EQ(fetch.error, QNetworkReply::OperationCanceledError);
  panel.releaseHangs();
}

// An image cancelled as soon as it asked (a list scrolled past) ends its refused load once:
// one finished signal, an error, no warning.
TEST_F(LoaderTest, ARefusedAddressEndsOnceEvenWhenCancelledAtOnce) {
  ui::PictureLoader loader(folder.path());
  Fetch fetch(loader);
  for (const char* how : {"left", "aborted", "closed"}) {
    SCOPED_TRACE(how);
    test::WarningCollector warnings;
    std::unique_ptr<QNetworkReply> reply(fetch.manager->get(QNetworkRequest(QUrl())));
    int finishedCount = 0;
    // Connecting after `get` is enough only because the refusal is reported later, from the event
    // loop; a signal sent inside `get` would leave the count at 0.
    QObject::connect(reply.get(), &QNetworkReply::finished, [&] { ++finishedCount; });
    if (std::string_view(how) == "aborted") reply->abort();
    if (std::string_view(how) == "closed") reply->close();
    // The condition is never true, so this just runs the event loop for 50 ms, long enough for a
    // second finished signal to be counted.
    waitUntil([] { return false; }, 50);
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(finishedCount, 1);
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    // `close` may leave the reply closed, and reading a closed device makes Qt print a warning,
    // which would fail the check below.
    if (reply->isOpen()) {
      EXPECT_TRUE(reply->readAll().isEmpty());
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
  }
}

/*
 * Shows the QML picture item in real scenes and checks that it ends either with a decoded image or
 * with its fallback. An address is set on the item, the event loop runs until the inner image
 * settles, and then the item's state, the panel's request count and the scene's warnings are
 * compared. The second test serves pictures of a gigabyte and samples the heap while they load, to
 * show that a body is dropped at a cap instead of being read whole.
 */
#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "support/peak_memory.h"
#include "support/quick/qml_test_util.h"
#include "test_panel.h"
#include "test_pictures.h"

using namespace tarvio;
using tarvio::test::QmlScene;
using tarvio::test::waitUntil;
using tarvio::test_panel::PanelFault;
using tarvio::test_panel::TestPanel;
using tarvio::test_panel::TestPictures;

namespace {

// The alias on the root is how the test reaches the item, and the fallback's objectName is how it
// finds out whether the fallback exists at the moment.
constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Ui
Item {
    property alias picture: picture
    TvPicture {
        id: picture
        width: 66; height: 99
        fallback: Rectangle { objectName: "fallback"; color: "#402010" }
    }
}
)";

}  // namespace

TEST(TvPicture, LoadsAPanelPictureAtItsShownSizeAndFallsBackOtherwise) {
  TestPanel panel;
  panel.start();
  struct Case {
    std::string address;
    bool ready;
    int requests;  // the panel's picture requests after the case
  };
  const std::string pictures = panel.baseUrl() + "/pictures/";
  // One panel serves all rows, so `requests` is a running total: the first picture makes it 1, the
  // file and qrc addresses leave it there because they are not sent to the panel, and the missing
  // picture makes it 2. TARVIO_SOURCE_DIR must be set for the second row.
  const Case cases[] = {
      {panel.baseUrl() + TestPictures::patternPath(4), true, 1},
      {"file://" + std::string(std::getenv("TARVIO_SOURCE_DIR")) + "/README.md", false, 1},
      {"qrc:/scene.qml", false, 1},
      {pictures + "missing.png", false, 2},
  };
  for (const auto& c : cases) {
    // A new scene for each row, so neither a warning nor a loaded picture carries over to the
    // next.
    QmlScene scene(kScene, 200, 200);
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    auto* picture = scene.root()->property("picture").value<QQuickItem*>();
    picture->setProperty("address", QString::fromStdString(c.address));
    // Found by objectName, not by QML id; this is the image inside the item, whose status and
    // decoded size are read below.
    auto* image = picture->findChild<QQuickItem*>("picture");
    // Ready, or settled on the fallback (failed or never loaded).
    waitUntil(
        [&] {
          // A refused address need not reach Loading, so for such a row a status other than
          // Loading is enough. A row that should succeed also waits for `ready`, since the status
          // before its load starts would satisfy the first half alone.
          return image->property("status").toInt() != 2 /* Loading */ &&
                 (c.ready ? picture->property("ready").toBool() : true);
        },
        5000);
    EXPECT_EQ(picture->property("ready").toBool(), c.ready) << c.address;
    // The fallback has to be absent, not just hidden, once the picture is ready.
    EXPECT_EQ(picture->findChild<QQuickItem*>("fallback") != nullptr, !c.ready) << c.address;
    if (c.ready) {
      // Decoded at the shown size: the 200 × 300 picture arrives as 66 × 99.
      EXPECT_EQ(image->property("implicitWidth").toInt(), 66);
      EXPECT_EQ(image->property("implicitHeight").toInt(), 99);
    }
    // The total is 2 only in the missing.png row, so the next check can use it to pick the one row
    // that expects a warning.
    EXPECT_EQ(panel.pictureRequests(), c.requests) << c.address;
    // Only the failed load is reported (by the Image itself).
    EXPECT_EQ(scene.warnings().size(), c.requests == 2 ? 1 : 0)
        << scene.warnings().join('\n').toStdString();
  }
}

namespace {

// A poster, a channel logo and a backdrop, each at the size it is shown.
constexpr const char* kHugeScene = R"(
import QtQuick
import Tarvio.Ui
Item {
    property alias poster: poster
    property alias logo: logo
    property alias backdrop: backdrop
    TvPicture {
        id: poster
        width: 200; height: 300
        fallback: Rectangle { objectName: "fallback"; color: "#402010" }
    }
    TvPicture {
        id: logo
        x: 220; width: 96; height: 96
        fallback: Rectangle { objectName: "fallback"; color: "#204010" }
    }
    TvPicture {
        id: backdrop
        y: 320; width: 640; height: 360
        fallback: Rectangle { objectName: "fallback"; color: "#102040" }
    }
}
)";

}  // namespace

TEST(TvPicture, AHugePictureIsDroppedAtTheCapAndItsFallbackShows) {
  TestPanel panel;
  panel.start();
  constexpr std::int64_t kGiB = 1LL << 30;
  struct Case {
    const char* item;
    const char* path;
    PanelFault fault;
  };
  const Case cases[] = {
      {"poster", "/pictures/huge-poster.jpg", PanelFault::huge(kGiB, true)},
      {"logo", "/pictures/huge-logo.png", PanelFault::huge(kGiB, false)},
      {"backdrop", "/pictures/huge-backdrop.jpg", PanelFault::huge(kGiB, false, true)},
  };
  // Set before an address is given to an item, so that the first request for each path already
  // meets its fault.
  for (const auto& c : cases) panel.setFault(c.path, c.fault);

  QmlScene scene(kHugeScene, 700, 700);
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  // Measured once the scene stands, so that its own memory does not count as growth.
  const std::int64_t heapBefore = heapInUse();
  std::int64_t heapPeak = heapBefore;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // The row's name is looked up as a property of the root, so it must match an alias in the
    // scene.
    auto* picture = scene.root()->property(c.item).value<QQuickItem*>();
    auto* image = picture->findChild<QQuickItem*>("picture");
    picture->setProperty("address", QString::fromStdString(panel.baseUrl() + c.path));
    ASSERT_TRUE(waitUntil(
        [&] {
          // The peak is sampled each time the condition is polled, as the growth is over by the
          // time the load has failed.
          heapPeak = std::max(heapPeak, heapInUse());
          return image->property("status").toInt() == 3 /* Error */;
        },
        30000));
    EXPECT_FALSE(picture->property("ready").toBool());
    EXPECT_NE(picture->findChild<QQuickItem*>("fallback"), nullptr);
    // Proves that the address was really requested, so the error comes from the answer and not
    // from a refusal beforehand.
    EXPECT_FALSE(panel.requests(c.path).empty());
  }
  // Three pictures of a gigabyte each: what one read stays near the cap and is let go.
  EXPECT_LT(heapPeak - heapBefore, 50LL << 20) << "peak growth " << (heapPeak - heapBefore);
  // The limits are 50 MiB (52,428,800 bytes) at the peak and 12 MiB once all three have failed,
  // against some 3 GiB offered. The second catches a buffer that is kept after its load was
  // dropped.
  EXPECT_LT(heapInUse() - heapBefore, 12LL << 20) << "kept " << (heapInUse() - heapBefore);
}

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"
#include "test_panel.h"
#include "test_pictures.h"

using namespace tarvio;
using tarvio::test::QmlScene;
using tarvio::test::waitUntil;
using tarvio::test_panel::TestPanel;
using tarvio::test_panel::TestPictures;

namespace {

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
  const Case cases[] = {
      {panel.baseUrl() + TestPictures::patternPath(4), true, 1},
      {"file://" + std::string(std::getenv("TARVIO_SOURCE_DIR")) + "/README.md", false, 1},
      {"qrc:/scene.qml", false, 1},
      {pictures + "missing.png", false, 2},
  };
  for (const auto& c : cases) {
    QmlScene scene(kScene, 200, 200);
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    auto* picture = scene.root()->property("picture").value<QQuickItem*>();
    picture->setProperty("address", QString::fromStdString(c.address));
    auto* image = picture->findChild<QQuickItem*>("picture");
    // Ready, or settled on the fallback (failed or never loaded).
    waitUntil(
        [&] {
          return image->property("status").toInt() != 2 /* Loading */ &&
                 (c.ready ? picture->property("ready").toBool() : true);
        },
        5000);
    EXPECT_EQ(picture->property("ready").toBool(), c.ready) << c.address;
    EXPECT_EQ(picture->findChild<QQuickItem*>("fallback") != nullptr, !c.ready) << c.address;
    if (c.ready) {
      // Decoded at the shown size: the 200 × 300 picture arrives as 66 × 99.
      EXPECT_EQ(image->property("implicitWidth").toInt(), 66);
      EXPECT_EQ(image->property("implicitHeight").toInt(), 99);
    }
    EXPECT_EQ(panel.pictureRequests(), c.requests) << c.address;
    // Only the failed load is reported (by the Image itself).
    EXPECT_EQ(scene.warnings().size(), c.requests == 2 ? 1 : 0)
        << scene.warnings().join('\n').toStdString();
  }
}

// The poster tiles under X over the loopback panel's pattern posters: in the TV browse style a
// caption band darkens the poster's bottom with the light title on it while the poster shows
// above; a card tile draws its poster above its title. The PNG lands in the test's folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/pixel_regions.h"
#include "support/quick/qml_test_util.h"
#include "test_panel.h"
#include "test_pictures.h"

namespace tarvio::home {
namespace {

using tarvio::test::countMatching;
using tarvio::test::nearColour;
using tarvio::test::PixelRegion;
using tarvio::test::sceneRect;

TEST(PosterTilesPixels, TheCaptionBandLiesOverTheBottomOfThePoster) {
  test_panel::TestPanel panel;
  panel.start();
  panel.servePictureAddresses();
  const QString base = QString::fromStdString(panel.baseUrl());
  {
    tarvio::test::QmlScene scene(
        "import QtQuick\nimport Tarvio.Ui\nimport Tarvio.Home\nRectangle {\n"
        "  property string base; color: 'black'\n"
        "  Row { x: 20; y: 20; spacing: 20\n"
        "    MovieGridTile { objectName: 'browse'; width: 160; height: 240; tvBrowseStyle: true;\n"
        "      title: 'Movie 20001'; year: '2021'; rating: '7.5';\n"
        "      poster: base + '/pictures/pattern/20001.png' }\n"
        "    MovieGridTile { objectName: 'card'; width: 130; height: 220;\n"
        "      title: 'Movie 20002'; poster: base + '/pictures/pattern/20002.png' } } }",
        400, 300, {{QStringLiteral("base"), base}});
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    ASSERT_TRUE(tarvio::test::waitUntil([&] { return panel.pictureRequests() >= 2; }, 8000));
    ASSERT_TRUE(tarvio::test::waitUntil(
        [&] {
          const auto pictures =
              tarvio::test::visualItemsNamed(scene.root(), QStringLiteral("picture"));
          int ready = 0;
          for (auto* picture : pictures) ready += picture->property("status").toInt() == 1;
          return ready >= 2;
        },
        8000));
    tarvio::test::waitForFrames(scene.window(), 6);
    const QImage image = scene.window().grabWindow();
    image.save(QDir::current().filePath(QStringLiteral("poster_tiles.png")));

    auto* browse = scene.root()->findChild<QQuickItem*>("browse");
    ASSERT_TRUE(browse);
    auto* band = browse->findChild<QQuickItem*>("posterCaptionBand");
    auto* title = browse->findChild<QQuickItem*>("posterCaptionTitle");
    ASSERT_TRUE(band && title);
    const QRect tileAt = sceneRect(browse);
    const QRect bandAt = sceneRect(band);
    ASSERT_GT(bandAt.height(), 30);
    EXPECT_EQ(bandAt.bottom(), tileAt.bottom());
    const QColor poster = QColor::fromRgb(test_panel::TestPictures::patternColor(20001));
    // Above the band: the poster itself.
    const QRect above(tileAt.left(), tileAt.top(), tileAt.width(), bandAt.top() - tileAt.top());
    const PixelRegion shown{"poster", above, [&](QColor c) { return nearColour(c, poster, 30); },
                            above.width() * above.height() / 4};
    EXPECT_GE(countMatching(image, shown), shown.atLeast);
    // The band's lowest rows: the poster darkened, no longer its own colour.
    const QRect foot(bandAt.left(), bandAt.bottom() - 4, bandAt.width(), 4);
    const PixelRegion dark{"band", foot, [](QColor c) { return c.lightness() < 40; },
                           foot.width() * foot.height() * 3 / 4};
    EXPECT_GE(countMatching(image, dark), dark.atLeast);
    // The title in white on it.
    const PixelRegion name{"title", sceneRect(title), [](QColor c) { return c.lightness() > 200; },
                           20};
    EXPECT_GE(countMatching(image, name), name.atLeast);
    // The card tile: its poster in the card.
    auto* card = scene.root()->findChild<QQuickItem*>("card");
    ASSERT_TRUE(card);
    const QRect cardAt = sceneRect(card->findChild<QQuickItem*>("posterCard"));
    const QColor second = QColor::fromRgb(test_panel::TestPictures::patternColor(20002));
    const PixelRegion cardPoster{"card", cardAt,
                                 [&](QColor c) { return nearColour(c, second, 30); },
                                 cardAt.width() * cardAt.height() / 4};
    EXPECT_GE(countMatching(image, cardPoster), cardPoster.atLeast);
    scene.releasePictures();
  }
  panel.stop();
}

}  // namespace
}  // namespace tarvio::home

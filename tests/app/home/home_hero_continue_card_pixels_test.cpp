// Real pixels of the continue card under Xvfb (OpenGL): the test panel's poster in its box and
// the amber bar up to the watched fraction, checked against the lane while it still loads. A PNG
// lands in the working directory for review.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/home/home_hero_card_heroes.h"
#include "home/cosmic_last_activity_strip_view_model.h"
#include "home/home_hero_continue_card_view_model.h"
#include "support/quick/qml_test_util.h"
#include "test_panel.h"
#include "test_pictures.h"

namespace tarvio::home {
namespace {

using test_panel::TestPictures;

constexpr QRgb kAmber = 0xFFF5A623;
constexpr QRgb kTrack = 0xFF2E2A26;

bool near(QColor a, QColor b, int tolerance = 10) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor rgb(std::uint32_t value) { return QColor(QRgb(0xFF000000U | value)); }

// What the loaded card must show where it stands: the poster's colours in its box, the amber bar
// up to the fraction and the dark track after it. The names of the checks that fail.
std::vector<std::string> cardPixelFaults(const QImage& image, QObject& root) {
  auto at = [&](const char* name, double fx, double fy) {
    auto* part = root.findChild<QQuickItem*>(QString::fromLatin1(name));
    const QPoint p = part->mapToScene(QPointF(part->width() * fx, part->height() * fy)).toPoint();
    return image.pixelColor(p);
  };
  struct Check {
    const char* name;
    const char* part;
    double fx, fy;
    QColor colour;
  };
  const Check checks[] = {
      {"poster top", "heroPosterImage", 0.5, 0.15, rgb(TestPictures::kPosterColor)},
      {"poster band", "heroPosterImage", 0.5, 0.5, rgb(TestPictures::kPosterBand)},
      {"poster bottom", "heroPosterImage", 0.5, 0.85, rgb(TestPictures::kPosterColor)},
      {"bar at a quarter", "heroProgressTrack", 0.25, 0.5, QColor(kAmber)},
      {"bar before the half", "heroProgressTrack", 0.45, 0.5, QColor(kAmber)},
      {"track after the half", "heroProgressTrack", 0.6, 0.5, QColor(kTrack)},
      {"track near the end", "heroProgressTrack", 0.9, 0.5, QColor(kTrack)},
  };
  std::vector<std::string> faults;
  for (const auto& check : checks) {
    if (!near(at(check.part, check.fx, check.fy), check.colour)) faults.emplace_back(check.name);
  }
  return faults;
}

TEST(HomeHeroContinueCardPixels, ThePanelsPosterFillsItsBoxAndTheBarStopsAtTheFraction) {
  test_panel::TestPanel panel(test_panel::CatalogueSize::tiny());
  panel.start();
  auto hero = test::movieHero(0.5);
  hero.posterUrl = panel.baseUrl() + TestPictures::posterPath(1);
  hero.backdropUrl = panel.baseUrl() + TestPictures::backdropPath(1);

  auto engine = tarvio::test::makeQmlEngine();
  tarvio::test::WarningCollector warnings;
  warnings.watch(*engine);
  QQmlComponent component(engine.get());
  component.setData(R"(
import QtQuick
import Tarvio.Home
Item { CosmicLastActivityStrip { objectName: "strip"; x: 20; y: 20; width: 640 } }
)",
                    QUrl(QStringLiteral("qrc:/home_pixels.qml")));
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto window = tarvio::test::makeBlackWindow(700, 240);
  auto* item = qobject_cast<QQuickItem*>(root.get());
  item->setParentItem(window->contentItem());
  item->setSize(QSizeF(700, 240));
  auto* strip = root->findChild<QQuickItem*>("strip");
  auto* lane = strip->property("model").value<CosmicLastActivityStripViewModel*>();
  lane->setPart(CosmicLastActivityPart::movie);
  using Picks = support::state::AsyncValue<frame::HomeLastActivityCosmicModel>;

  // While the picks load the lane is an empty gap: every check of the card must fail there.
  lane->show(Picks::loading(), data::AppUiLanguage::english);
  ASSERT_TRUE(tarvio::test::waitForFrames(*window, 3));
  EXPECT_EQ(strip->height(), CosmicLastActivityStripViewModel::kLoadingHeight);
  EXPECT_EQ(cardPixelFaults(window->grabWindow(), *root).size(), 7U);

  lane->show(Picks::data({.movieHero = hero}), data::AppUiLanguage::english);
  auto* poster = root->findChild<QQuickItem*>("heroPosterImage");
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return poster->property("status").toInt() == 1; },
                                      5000));  // Image.Ready
  ASSERT_TRUE(tarvio::test::waitForFrames(*window, 3));
  const QImage image = window->grabWindow();
  image.save(QDir::current().filePath(QStringLiteral("home_hero_continue_card.png")));
  EXPECT_EQ(cardPixelFaults(image, *root), std::vector<std::string>{});
  root.reset();
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

}  // namespace
}  // namespace tarvio::home

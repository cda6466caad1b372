#include "home/cosmic_last_activity_strip_view_model.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/home/home_hero_card_heroes.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio;
using namespace tarvio::home;
using Picks = support::state::AsyncValue<frame::HomeLastActivityCosmicModel>;

namespace {

TEST(CosmicLastActivityStripViewModel, AGapWhileLoadingNothingOnErrorElseThePartsCard) {
  const frame::HomeLastActivityCosmicModel seriesOnly{.seriesHero = home::test::seriesHero()};
  const frame::HomeLastActivityCosmicModel both{.seriesHero = home::test::seriesHero(),
                                                .movieHero = home::test::movieHero()};
  struct Case {
    const char* name;
    Picks picks;
    CosmicLastActivityPart part;
    bool loading;
    int height;
  };
  const Case cases[] = {
      {"loading", Picks::loading(), CosmicLastActivityPart::series, true, 120},
      {"failed", Picks::failure(std::make_exception_ptr(std::runtime_error("x"))),
       CosmicLastActivityPart::movie, false, 0},
      {"no heroes", Picks::data({}), CosmicLastActivityPart::series, false, 0},
      {"series only, series lane", Picks::data(seriesOnly), CosmicLastActivityPart::series, false,
       2 + 196 + 10},
      {"series only, movie lane", Picks::data(seriesOnly), CosmicLastActivityPart::movie, false, 0},
      {"both, movie lane", Picks::data(both), CosmicLastActivityPart::movie, false, 2 + 168 + 10},
      {"reloading keeps the card", Picks::loading(both), CosmicLastActivityPart::series, false,
       2 + 196 + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CosmicLastActivityStripViewModel strip;
    strip.setPart(c.part);
    strip.show(c.picks, false);
    EXPECT_EQ(strip.loading(), c.loading);
    EXPECT_EQ(strip.stripHeight(), c.height);
    EXPECT_EQ(strip.showsCard(), c.height > 120);
  }
}

TEST(CosmicLastActivityStrip, TheStripTakesTheGapAndThenTheCardsHeight) {
  tarvio::test::QmlScene scene(R"(
import QtQuick
import Tarvio.Home
Item { CosmicLastActivityStrip { objectName: "strip"; width: 640 } }
)",
                               700, 300);
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  auto* strip = scene.root()->findChild<QQuickItem*>("strip");
  auto* model = strip->property("model").value<CosmicLastActivityStripViewModel*>();
  model->show(Picks::loading(), true);
  EXPECT_EQ(strip->height(), 120);
  EXPECT_FALSE(scene.root()->findChild<QQuickItem*>("cosmicLastActivityCard")->isVisible());
  auto hero = home::test::movieHero();
  model->show(Picks::data({.movieHero = hero}), true);  // a series lane: no movie card
  EXPECT_EQ(strip->height(), 0);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

}  // namespace

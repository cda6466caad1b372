/*
 * Checks what a last-activity strip shows for the different states of the account's picks: a gap,
 * nothing, or one hero card. The first test sets a part and hands states straight to the view
 * model; the second does so through the model inside the QML strip and reads the item's own
 * height. The last one lets two view models, one per part, follow a real container through
 * sign-in, saved episode progress and sign-out.
 */
#include "home/cosmic_last_activity_strip_view_model.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/frame/frame_test_fixture.h"
#include "app/home/home_hero_card_heroes.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/series_providers.h"
#include "frame/home/home_last_activity_providers.h"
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
  // Only a load with nothing to show yet takes the 120 px gap; a reload that still carries its
  // heroes counts as data. A card's height is a sum of three parts: 2 + 196 + 10 = 208 for the
  // series hero, 2 + 168 + 10 = 180 for the movie hero.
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
    strip.show(c.picks, data::AppUiLanguage::english);
    EXPECT_EQ(strip.loading(), c.loading);
    EXPECT_EQ(strip.stripHeight(), c.height);
    // Both card heights lie above the gap's 120, so the height alone tells whether a card is due:
    // 180 and 208 mean yes, 120 and 0 mean no.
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
  model->show(Picks::loading(), data::AppUiLanguage::romanian);
  EXPECT_EQ(strip->height(), 120);
  EXPECT_FALSE(scene.root()->findChild<QQuickItem*>("cosmicLastActivityCard")->isVisible());
  auto hero = home::test::movieHero();
  model->show(Picks::data({.movieHero = hero}),
              data::AppUiLanguage::romanian);  // a series lane: no movie card
  EXPECT_EQ(strip->height(), 0);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

class CosmicLastActivityStripTest : public ::testing::Test, public frame::test::FrameFixture {};

// Attached to a real container: the signed-in account's episode appears in the series lane and
// leaves with a sign-out.
TEST_F(CosmicLastActivityStripTest, TheSeriesLaneFollowsTheAccountsPicks) {
  auto c = std::make_unique<support::state::ProviderContainer>(overrides(
      {frame::catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles())}));
  ASSERT_TRUE(support::blockingWait(
      c->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
  // Not probing could also hold before the first probe has begun, so the wait asks for the time of
  // a finished probe as well.
  ASSERT_TRUE(waitFor(
      [&] {
        auto* selector = c->read(frame::backendSelectorServiceProvider);
        return !selector->isProbing() && selector->lastProbeAt().has_value();
      },
      5000));
  const data::SeriesEpisode episode{.id = 91,
                                    .episodeNumber = 4,
                                    .title = "Series S01E04",
                                    .seasonNumber = 1,
                                    .seriesId = 9,
                                    .seriesName = "Series"};
  support::blockingWait(
      c->read(frame::seriesRepositoryProvider)->saveEpisodeProgress(episode, 60, 600));

  // Declared after the container, so both are destroyed before the container they are attached to.
  CosmicLastActivityStripViewModel series;
  CosmicLastActivityStripViewModel movie;
  series.attach(*c, CosmicLastActivityPart::series);
  movie.attach(*c, CosmicLastActivityPart::movie);
  ASSERT_TRUE(waitFor([&] { return series.showsCard(); }));
  EXPECT_EQ(series.stripHeight(), 2 + 196 + 10);
  EXPECT_EQ(series.card()->subtitle(), "Sezon 1 · Episod 4 — Series S01E04");  // Romanian UI
  // Zero rather than 120: the movie strip has its answer too and is not still waiting in the
  // loading gap.
  EXPECT_EQ(movie.stripHeight(), 0);

  support::blockingWait(c->notifier(frame::authProvider).logout());
  EXPECT_TRUE(waitFor([&] { return !series.showsCard(); }));
  // After the sign-out the strip closes up entirely; it does not fall back to the loading gap.
  EXPECT_EQ(series.stripHeight(), 0);
}

}  // namespace

/*
 * Signs in to the fixture's panel, then toggles one movie's favourite state three times and
 * compares the stored ids and the messages after each step. The steps build on one another, so
 * their order matters: added, removed, then added again with the screen gone.
 */
#include "home/cosmic_cover_favorite.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/vod_providers.h"
#include "ui/controls/snack_messages.h"

using namespace tarvio;
using namespace tarvio::home;
using support::blockingWait;

namespace {

// Collects the messages for as long as it lives. The presenter captures this object, so the
// destructor has to clear it, or a later message would be written into a dead object.
struct Snacks {
  Snacks() {
    ui::SnackMessages::setPresenter([this](const QString& text, std::chrono::milliseconds shown) {
      texts.push_back(text.toStdString());
      durations.push_back(shown);
    });
  }
  ~Snacks() { ui::SnackMessages::setPresenter({}); }
  std::vector<std::string> texts;
  std::vector<std::chrono::milliseconds> durations;
};

}  // namespace

TEST(CosmicCoverFavorite, TheToggleSaysWhichWayItWentWhileTheScreenIsShown) {
  frame::test::FrameFixture fixture;
  auto c = std::make_unique<support::state::ProviderContainer>(fixture.overrides(
      {frame::catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles())}));
  c->read(frame::vodCategoriesProvider);
  ASSERT_TRUE(blockingWait(
      c->notifier(frame::authProvider).loginFromResolvedCredentials(fixture.credentials())));
  ASSERT_TRUE(fixture.waitFor([&] { return !c->read(frame::vodCategoriesProvider).isLoading; }));
  fixture.spin(100);
  const auto& first = fixture.panel.catalogue().movies().at(0);
  data::VodStream movie;
  movie.streamId = first.streamId;
  movie.name = first.name;
  movie.categoryId = first.categoryId;
  const CosmicCoverItem cover = CosmicMovieCover{movie};
  Snacks snacks;

  struct Step {
    bool shown;
    const char* message;  // "" for none
    bool favoriteAfter;
  };
  // The last step still stores the favourite; a screen that is no longer shown only suppresses the
  // message.
  const Step steps[] = {{true, "Added to favorites", true},
                        {true, "Removed from favorites", false},
                        {false, "", true}};  // the screen went away meanwhile
  for (const auto& step : steps) {
    blockingWait(c->future(frame::vodFavoriteIdsProvider));  // the id set the toggle reads
    snacks.texts.clear();
    blockingWait(toggleCosmicCoverFavorite(*c, cover, ui::AppStrings(data::AppUiLanguage::english),
                                           [&] { return step.shown; }));
    const auto ids = blockingWait(c->future(frame::vodFavoriteIdsProvider));
    EXPECT_EQ(ids.contains(movie.streamId), step.favoriteAfter) << step.message;
    EXPECT_EQ(snacks.texts, step.message[0] ? std::vector<std::string>{step.message}
                                            : std::vector<std::string>{});
  }
  // The texts are cleared before each step but the durations are not, so the front one belongs to
  // the first message.
  EXPECT_EQ(snacks.durations.front(), std::chrono::milliseconds(2000));
  showCosmicFavoriteSnack(ui::AppStrings(data::AppUiLanguage::romanian), true);
  EXPECT_EQ(snacks.texts.back(), "Adăugat la favorite");
  // The container goes before the fixture that supplied its overrides, and the spin lets work that
  // is still queued run while the fixture exists.
  c.reset();
  fixture.spin(100);
}

/*
 * Checks which page colour the home screen's view model gives, first through its static rule
 * alone, then through live containers whose gate providers load asynchronously. The second test
 * compares the running build's gates with a container where all three are overridden to false.
 */
#include "home/home_screen_view_model.h"

#include <memory>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/home/cinema_shell_providers.h"

namespace tarvio::home {
namespace {

using frame::test::FrameFixture;

TEST(HomeScreenPage, ItsColourFollowsTheHomeAndTheShellLooks) {
  struct Case {
    bool cosmicHome;
    bool cosmicShell;
    bool cinema;
    QColor colour;
  };
  // Either cosmic flag alone makes the page transparent, even with cinema on. Cinema only picks
  // between the two opaque colours once both cosmic flags are off.
  const Case cases[] = {
      {true, false, false, Qt::transparent},
      {false, true, true, Qt::transparent},
      {false, true, false, Qt::transparent},
      {false, false, true, QColor::fromRgba(0xFF050508)},
      {false, false, false, QColor::fromRgba(0xFF070C16)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HomeScreenViewModel::pageColorFor(c.cosmicHome, c.cosmicShell, c.cinema), c.colour)
        << c.cosmicHome << c.cosmicShell << c.cinema;
  }
}

// This build opens every gate once they load: the page lets the shell's backdrop through; with
// every gate shut the classic home keeps its own deep blue page.
TEST(HomeScreenPage, TheGatesOfTheRunningBuildReachThePage) {
  FrameFixture fixture;
  auto opened = fixture.makeContainer();
  HomeScreenViewModel built(*opened);
  ASSERT_TRUE(FrameFixture::waitFor([&] { return built.cosmic() && built.cosmicShell(); }));
  // Cinema is on here as well, so the transparent page below also shows that the cosmic looks win
  // over it.
  EXPECT_TRUE(built.cinemaBackdrop());
  EXPECT_EQ(built.pageColor(), QColor(Qt::transparent));

  const auto shut = [](support::state::Ref&) -> QCoro::Task<bool> { co_return false; };
  auto closed = std::make_unique<support::state::ProviderContainer>(
      fixture.overrides({frame::cosmicHomeEnabledProvider.overrideWith(shut),
                         frame::cosmicShellBackdropEnabledProvider.overrideWith(shut),
                         frame::cinemaBackdropEnabledProvider.overrideWith(shut)}));
  HomeScreenViewModel classic(*closed);
  // The expected flags are all false, so there is no change to wait for; the spin gives the
  // overridden gates time to load.
  FrameFixture::spin(50);
  EXPECT_FALSE(classic.cosmic());
  EXPECT_FALSE(classic.cosmicShell());
  EXPECT_EQ(classic.pageColor(), QColor::fromRgba(0xFF070C16));
  EXPECT_TRUE(FrameFixture::endAndSettle(closed));
  EXPECT_TRUE(FrameFixture::endAndSettle(opened));
}

}  // namespace
}  // namespace tarvio::home

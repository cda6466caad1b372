/*
 * Checks the badge's size limits, and the texts and colours it takes from the route indicator's
 * state. The first test needs no container; the second shows one result after another through the
 * provider and reads the badge after each.
 */
#include "live/route_indicator_badge.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/backend/iptv_backend_providers.h"
#include "live/player_fullscreen_epg_bar.h"
#include "support/state/provider_container.h"

namespace tarvio::live {
namespace {

TEST(RouteIndicatorBadge, ScaleIsClampedToHalfAndOneAndAHalf) {
  // The cast gives the null pointer its type; the scale works without a container to follow.
  RouteIndicatorBadge badge(static_cast<support::state::ProviderContainer*>(nullptr));
  const std::vector<std::pair<double, double>> cases{{3, 1.5}, {0.1, 0.5}, {1, 1}, {0.8, 0.8}};
  for (const auto& [given, used] : cases) {
    badge.setScale(given);
    EXPECT_DOUBLE_EQ(badge.scale(), used) << given;
    // The diameter follows the clamped scale: 3 becomes 1.5 and gives 66, 0.1 becomes 0.5 and
    // gives 22.
    EXPECT_DOUBLE_EQ(badge.diameter(), 44 * used) << given;
  }
}

TEST(RouteIndicatorBadge, FollowsTheIndicatorAndColoursTheLatency) {
  frame::test::FrameFixture fixture;
  std::unique_ptr<support::state::ProviderContainer> c = fixture.makeContainer();
  RouteIndicatorBadge badge(c.get());
  EXPECT_FALSE(badge.shown()) << "nothing held: nothing drawn";
  using Tone = PlayerFullscreenEpgBar::LatencyTone;
  struct Case {
    std::optional<int> rtt;
    QString text;
    Tone tone;
  };
  // The cases sit on both sides of each limit: 500 ms is already slow and 1500 ms already bad. A
  // missing time gives a dash.
  const std::vector<Case> cases{{499, "499 ms", Tone::Fast},
                                {500, "500 ms", Tone::Slow},
                                {1499, "1499 ms", Tone::Slow},
                                {1500, "1500 ms", Tone::Bad},
                                {std::nullopt, "—", Tone::None}};
  int route = 1;
  for (const auto& k : cases) {
    // The number is raised before use, so the first case shows 2, and each case has to replace the
    // one before.
    c->notifier(frame::routeIndicatorProvider).show(k.rtt, ++route);
    EXPECT_TRUE(badge.shown());
    EXPECT_EQ(badge.routeText(), QString::number(route)) << "a new request replaces the number";
    EXPECT_EQ(badge.latencyText(), k.text);
    EXPECT_EQ(badge.latencyColor(), PlayerFullscreenEpgBar::latencyColor(k.tone))
        << k.text.toStdString();
  }
  EXPECT_TRUE(frame::test::FrameFixture::endAndSettle(c));
}

}  // namespace
}  // namespace tarvio::live

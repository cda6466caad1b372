/*
 * Checks the start-up progress bar: reports set a target and a stage, and ticks move the drawn
 * progress towards that target. A manual clock supplies the time, so each tick covers an exact
 * number of milliseconds and nothing depends on the speed of the machine. A report can raise the
 * target but not lower it; marking the content cache ready finishes the bar at once, and reset
 * returns it to its default state. The last tests cover the exponential behind the movement and
 * the splash exit gate.
 */
#include "frame/startup/startup_progress_notifier.h"

#include <cmath>

#include <gtest/gtest.h>

#include "frame/startup/startup_providers.h"
#include "support/state/provider_container.h"

using namespace tarvio;
using namespace tarvio::frame;

namespace {

class StartupProgressTest : public ::testing::Test {
 protected:
  StartupProgressNotifier& bar() { return container.notifier(startupProgressProvider); }
  StartupProgressState now() { return container.read(startupProgressProvider); }
  void tickAfter(int ms) {
    clock.advance(ms);
    bar().tick();
  }

  // Declared before the container, which is given its address: members are destroyed in reverse
  // order, so the clock outlives its user.
  support::ManualClock clock{1'000'000};
  support::state::ProviderContainer container{{clockProvider.overrideWithValue(&clock)}};
};

TEST_F(StartupProgressTest, ReportsOnlyRaiseTheTargetAndAlwaysSetTheStage) {
  struct Case {
    const char* name;
    std::function<void(support::state::ProviderContainer&)> act;
    double target;
    StartupBootStage stage;
  };
  using S = StartupBootStage;
  // Milestone 4 puts the target at 0.68, so the later 0.32 changes only the stage. Values are
  // clamped to 0 to 1 and milestone numbers to 0 to 6.
  const std::vector<Case> cases = {
      {"a lower target after milestone 4",
       [](auto& c) {
         reportStartupMilestone(c, 4);
         reportStartupProgress(c, S::loadingLive, 0.32);
       },
       0.68, S::loadingLive},
      {"above 1", [](auto& c) { reportStartupProgress(c, S::loadingMovies, 1.7); }, 1.0,
       S::loadingMovies},
      {"below 0 keeps the target",
       [](auto& c) {
         reportStartupMilestone(c, 3);
         reportStartupProgress(c, S::loadingSeries, -0.2);
       },
       0.48, S::loadingSeries},
      {"milestone 9 is milestone 6", [](auto& c) { reportStartupMilestone(c, 9); }, 1.0,
       S::finalizing},
      {"milestone -1 is milestone 0", [](auto& c) { reportStartupMilestone(c, -1); }, 0.0,
       S::connectingServers},
      {"milestone 2", [](auto& c) { reportStartupMilestone(c, 2); }, 0.28, S::loadingLive},
  };
  for (const auto& c : cases) {
    // A new container for each case, since a target raised by one case would hide a lower one in
    // the next.
    support::state::ProviderContainer fresh({clockProvider.overrideWithValue(&clock)});
    c.act(fresh);
    const auto s = fresh.read(startupProgressProvider);
    EXPECT_DOUBLE_EQ(s.target, c.target) << c.name;
    EXPECT_EQ(s.stage, c.stage) << c.name;
    // No tick has run yet, so a report alone does not move the drawn bar; it only starts the
    // animation.
    EXPECT_DOUBLE_EQ(s.progress, 0.0) << c.name;
    EXPECT_TRUE(fresh.notifier(startupProgressProvider).animating()) << c.name;
  }
}

TEST_F(StartupProgressTest, AStallCountsAsFiftyMilliseconds) {
  reportStartupProgress(container, StartupBootStage::loadingLive, 0.5);
  tickAfter(200);
  const double stalled = now().progress;
  // Starts from another time than the fixture's clock, which shows that only the difference
  // between ticks counts.
  support::ManualClock other{0};
  support::state::ProviderContainer second({clockProvider.overrideWithValue(&other)});
  reportStartupProgress(second, StartupBootStage::loadingLive, 0.5);
  other.advance(50);
  second.notifier(startupProgressProvider).tick();
  EXPECT_DOUBLE_EQ(stalled, second.read(startupProgressProvider).progress);
  // The exponent is 9 per second times the capped 0.05 s, or 0.45, which moves the bar from 0 to
  // about 0.181. Uncapped, 200 ms would give 1.8 and about 0.417.
  EXPECT_NEAR(stalled, 0.5 * (1 - std::exp(-0.45)), 1e-6);
}

TEST_F(StartupProgressTest, WithoutReportsTheBarSettlesJustAboveNinetyNineAndWaits) {
  reportStartupMilestone(container, 1);
  double last = 0;
  for (int i = 0; i < 30000; ++i) {  // about 8 minutes of 16 ms ticks
    tickAfter(16);
    ASSERT_GE(now().progress, last) << "tick " << i;  // never backwards
    last = now().progress;
  }
  EXPECT_GE(last, StartupProgressNotifier::kHoldFrom);
  // The margin of 0.000352 equals 0.022 per second over one 16 ms tick, so the bar may pass the
  // hold point by at most one such step.
  EXPECT_LE(last, StartupProgressNotifier::kHoldFrom + 0.022 * 0.016);
  EXPECT_DOUBLE_EQ(now().target, StartupProgressNotifier::kCreepLimit);
  EXPECT_TRUE(bar().animating());

  markContentCacheReady(container);
  // No tick is needed: progress, target and stage jump to their end values together.
  EXPECT_EQ(now(), (StartupProgressState{1.0, 1.0, StartupBootStage::finalizing}));
  EXPECT_FALSE(bar().animating());
  EXPECT_TRUE(container.read(contentCacheReadyProvider));
  bar().reset();
  EXPECT_EQ(now(), StartupProgressState{});
}

TEST_F(StartupProgressTest, ATargetOfOneIsReachedAndStopsTheTimer) {
  reportStartupMilestone(container, 6);
  int ticks = 0;
  // The bound of 1000 ticks, 16 s of clock time, keeps the loop from running forever if the
  // animation does not stop.
  while (bar().animating() && ticks < 1000) {
    tickAfter(16);
    ++ticks;
  }
  EXPECT_DOUBLE_EQ(now().progress, 1.0);
  EXPECT_FALSE(bar().animating());
}

TEST(StartupProgressSeries, TheExponentialIsBoundedAtEight) {
  auto series = [](double x) {
    double sum = 0, term = 1;
    // Sums the twelve terms from 1 to x^11/11!. k is raised before the division, so it is at least
    // 1 there. At 8 and -8 this cut-off sum differs visibly from std::exp, so the comparison is
    // with the sum itself.
    for (int k = 0; k < 12; ++k, term *= x / k) sum += term;
    return sum;
  };
  EXPECT_EQ(StartupProgressNotifier::decayFactor(-8.0001), 0.0);
  EXPECT_EQ(StartupProgressNotifier::decayFactor(8.0001), 2980.0);
  EXPECT_DOUBLE_EQ(StartupProgressNotifier::decayFactor(-8), series(-8));
  EXPECT_DOUBLE_EQ(StartupProgressNotifier::decayFactor(8), series(8));
  EXPECT_NEAR(StartupProgressNotifier::decayFactor(-0.144), std::exp(-0.144), 1e-12);
}

TEST(StartupGates, TheSplashExitGateOpensAndCloses) {
  support::state::ProviderContainer c;
  EXPECT_FALSE(c.read(splashExitReadyProvider));
  markSplashExitReady(c);
  EXPECT_TRUE(c.read(splashExitReadyProvider));
  resetSplashExitGate(c);
  EXPECT_FALSE(c.read(splashExitReadyProvider));
}

}  // namespace

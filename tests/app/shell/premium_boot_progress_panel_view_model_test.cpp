/*
 * Pins down the numbers behind the boot progress panel without loading any QML. The static
 * functions map a progress value or a time in seconds to badge states, connector lights,
 * percentage text and opacity, and tables of cases probe them at and near their switching points.
 * The last test then drives a model object through its setters and checks that its section list
 * agrees with those rules and that change signals fire only on real changes.
 */
#include "shell/premium_boot_progress_panel_view_model.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVariantMap>

namespace tarvio::shell {
namespace {

using Model = PremiumBootProgressPanelViewModel;
using Section = Model::Section;
using State = Model::State;

TEST(PremiumBootProgressPanelViewModel, SectionsConnectorsAndPercentFollowTheProgress) {
  struct Case {
    double progress;
    State auth, live, movies, series;
    bool liveLit, moviesLit, seriesLit;
    const char* percent;
  };
  constexpr auto W = State::Waiting;
  constexpr auto L = State::Loading;
  constexpr auto D = State::Done;
  // A section loads from its start value and is done at its end value, both inclusive: sign-in
  // still loads at 0.199 and is done at 0.2. Neighbours overlap, so live TV starts at 0.18 before
  // sign-in ends. The percentage rounds to nearest, which makes 0.005 read 1% and 0.179 read 18%.
  const Case cases[] = {
      {0.0, L, W, W, W, false, false, false, "0%"},
      {0.004, L, W, W, W, false, false, false, "0%"},
      {0.005, L, W, W, W, false, false, false, "1%"},
      {0.179, L, W, W, W, false, false, false, "18%"},
      {0.18, L, L, W, W, true, false, false, "18%"},
      {0.199, L, L, W, W, true, false, false, "20%"},
      {0.2, D, L, W, W, true, false, false, "20%"},
      {0.38, D, L, L, W, true, true, false, "38%"},
      {0.42, D, D, L, W, true, true, false, "42%"},
      {0.58, D, D, L, L, true, true, true, "58%"},
      {0.64, D, D, D, L, true, true, true, "64%"},
      {0.86, D, D, D, D, true, true, true, "86%"},
      {1.0, D, D, D, D, true, true, true, "100%"},
      // Out of range and undefined values are held to the bar's ends.
      {-0.5, L, W, W, W, false, false, false, "0%"},
      {1.7, D, D, D, D, true, true, true, "100%"},
      {std::numeric_limits<double>::quiet_NaN(), L, W, W, W, false, false, false, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(Model::stateAt(Section::auth, c.progress), c.auth);
    EXPECT_EQ(Model::stateAt(Section::liveTv, c.progress), c.live);
    EXPECT_EQ(Model::stateAt(Section::movies, c.progress), c.movies);
    EXPECT_EQ(Model::stateAt(Section::series, c.progress), c.series);
    // Sign-in comes first and has no connector leading into it, so it stays unlit at every
    // progress.
    EXPECT_FALSE(Model::connectorLitAt(Section::auth, c.progress));
    EXPECT_EQ(Model::connectorLitAt(Section::liveTv, c.progress), c.liveLit);
    EXPECT_EQ(Model::connectorLitAt(Section::movies, c.progress), c.moviesLit);
    EXPECT_EQ(Model::connectorLitAt(Section::series, c.progress), c.seriesLit);
    EXPECT_EQ(Model::percentAt(c.progress).toStdString(), c.percent);
  }
}

TEST(PremiumBootProgressPanelViewModel, OnlyALoadingBadgeBreathes) {
  struct Case {
    State state;
    double seconds;
    double level;
  };
  // sin(3.2·s) = 1 at s = π/6.4, −1 at 3π/6.4: the loading level swings 0.55·(0.55..1).
  const double peak = std::numbers::pi / 6.4;
  // At zero seconds the sine is 0 and the factor sits midway between 0.55 and 1, at 0.775, giving
  // 0.42625; the trough gives 0.3025. Waiting and done are sampled at different times to show that
  // they hold still.
  const Case cases[] = {
      {State::Waiting, 0, 0.28},         {State::Waiting, peak, 0.28},
      {State::Loading, peak, 0.55},      {State::Loading, 3 * peak, 0.55 * 0.55},
      {State::Loading, 0, 0.55 * 0.775}, {State::Done, peak, 0.95},
      {State::Done, 3 * peak, 0.95},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Model::levelAt(c.state, c.seconds), c.level, 1e-12)
        << Model::stateName(c.state) << " at " << c.seconds;
  }
  EXPECT_NEAR(Model::connectorOpacityAt(std::numbers::pi / 5), 0.63, 1e-12);
  EXPECT_NEAR(Model::connectorOpacityAt(0), 0.55, 1e-12);
}

TEST(PremiumBootProgressPanelViewModel, TheQmlFacingListCarriesEachBadgeInOrder) {
  Model model;
  // The spy must be connected before the first setter, or the progress change would go uncounted.
  QSignalSpy changed(&model, &Model::changed);
  model.setProgress(0.2);
  model.setSeconds(0.5);
  model.setSeconds(0.5);  // unchanged: no signal
  EXPECT_EQ(changed.count(), 2);
  const auto& sections = model.sections();
  // Stops the test before the loop indexes a list of another length.
  ASSERT_EQ(sections.size(), 4u);
  const char* names[] = {"auth", "liveTv", "movies", "series"};
  const State states[] = {State::Done, State::Loading, State::Waiting, State::Waiting};
  const bool lit[] = {false, true, false, false};
  // Values are alpha, red, green, blue, so the leading FF requires full opacity.
  const QRgb colours[] = {0xFFF5A623, 0xFF5EC8FF, 0xFF9B59FF, 0xFFE31C23};
  for (std::size_t i = 0; i < 4; ++i) {
    const PremiumBootSection& s = sections[i];
    EXPECT_EQ(s.name.toStdString(), names[i]);
    EXPECT_EQ(s.state, states[i]) << i;
    EXPECT_EQ(s.connectorLit, lit[i]) << i;
    EXPECT_EQ(s.colour.rgba(), colours[i]) << i;
    EXPECT_FALSE(s.label.isEmpty()) << i;
  }
  EXPECT_EQ(sections[0].label, QStringLiteral("Autentificare"));
  EXPECT_EQ(model.percentText(), QStringLiteral("20%"));
  // Labels are assigned by position and replace the built-in ones, so the defaults have to be
  // checked before this call.
  model.setLabels({"A", "B", "C", "D"});
  EXPECT_EQ(model.sections()[3].label, QStringLiteral("D"));
}

}  // namespace
}  // namespace tarvio::shell

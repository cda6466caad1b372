#pragma once

#include <cstdint>

#include <QTimer>

#include "frame/startup/startup_progress_state.h"
#include "support/state/state_notifier.h"
#include "support/time/clock.h"

namespace tarvio::frame {

// The animated start-up bar. Reports only raise the target; a 16 ms tick eases the shown value
// towards it, and between reports a slow creep raises the target itself up to 0.985, so the bar
// keeps moving up to 0.99 and never runs backwards. Only complete() (or a target of 1) takes it
// to 1. UI thread only.
class StartupProgressNotifier : public support::state::StateNotifier<StartupProgressState> {
 public:
  static constexpr int kTickMs = 16;
  static constexpr double kCreepLimit = 0.985;
  static constexpr double kHoldFrom = 0.99;
  static constexpr double kMinimumStepPerSecond = 0.022;
  static constexpr double kSnapToEnd = 1e-6;

  explicit StartupProgressNotifier(const support::Clock& clock = support::Clock::system());
  ~StartupProgressNotifier() override;

  void setTarget(StartupBootStage stage, double target);
  void complete();
  void reset();

  // One animation step (the timer runs it; tests drive it with a pinned clock).
  void tick();
  bool animating() const { return m_timer.isActive(); }

  // e^x as the sum of the series' first twelve terms, 0 below -8 and 2980 above 8.
  static double decayFactor(double exponent);

 private:
  void ensureTimer();
  void stopTimer();

  const support::Clock& m_clock;
  QTimer m_timer;
  std::int64_t m_lastTickMs = 0;
};

}  // namespace tarvio::frame

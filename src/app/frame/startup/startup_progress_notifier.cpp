/*
 * Eases the displayed progress towards a target that only rises until a reset. A report raises the
 * target and starts the timer; each tick measures the time passed, may move the target on a
 * little, publishes the new value and stops the timer once it reaches 1. Completing and resetting
 * stop the timer before they overwrite the state.
 */
#include "frame/startup/startup_progress_notifier.h"

#include <algorithm>

namespace tarvio::frame {

StartupProgressNotifier::StartupProgressNotifier(const support::Clock& clock)
    : StateNotifier<StartupProgressState>(StartupProgressState{}), m_clock(clock) {
  m_timer.setInterval(kTickMs);
  QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
}

StartupProgressNotifier::~StartupProgressNotifier() { stopTimer(); }

void StartupProgressNotifier::setTarget(StartupBootStage stage, double target) {
  const double clamped = std::clamp(target, 0.0, 1.0);
  auto next = state();
  // A lower report leaves the target where it is, though the stage still changes.
  next.target = std::max(next.target, clamped);
  next.stage = stage;
  setState(next);
  ensureTimer();
}

void StartupProgressNotifier::complete() {
  stopTimer();
  setState({1.0, 1.0, StartupBootStage::finalizing});
}

void StartupProgressNotifier::reset() {
  stopTimer();
  setState({});
}

void StartupProgressNotifier::ensureTimer() {
  if (m_timer.isActive()) return;
  // The first tick measures from here, not from the 0 that stopTimer() leaves.
  m_lastTickMs = m_clock.nowMs();
  m_timer.start();
}

void StartupProgressNotifier::stopTimer() {
  m_timer.stop();
  m_lastTickMs = 0;
}

double StartupProgressNotifier::decayFactor(double exponent) {
  if (exponent < -8) return 0;
  if (exponent > 8) return 2980;
  double sum = 0;
  double term = 1;
  for (int k = 0; k < 12; ++k) {
    sum += term;
    term *= exponent / (k + 1);
  }
  return sum;
}

void StartupProgressNotifier::tick() {
  const std::int64_t now = m_clock.nowMs();
  // A tick that comes 400 ms late counts as 0.05 s, so a stall of the UI thread does not make the
  // bar leap.
  const double dt = std::clamp(static_cast<double>(now - m_lastTickMs) / 1000.0, 0.001, 0.05);
  m_lastTickMs = now;

  const double p = state().progress;
  double t = state().target;
  if (p < kCreepLimit) {
    const double rate = p < 0.3 ? 0.055 : p < 0.6 ? 0.042 : p < 0.85 ? 0.028 : 0.016;
    const double creep = std::clamp(p + rate * dt, 0.0, kCreepLimit);
    if (creep > t) t = creep;
  }
  double gap = std::max(t, p) - p;
  const double minimumStep = kMinimumStepPerSecond * dt;
  if (p < kHoldFrom && gap < minimumStep) gap = minimumStep;
  // A 16 ms tick gives an exponent of -0.144 and a factor near 0.866, so about 13 percent of the
  // gap is covered.
  const double f = decayFactor(-9 * dt);
  double next = std::clamp(p + gap * (1 - f), 0.0, 1.0);
  if (next <= p && p < kHoldFrom) next = std::clamp(p + minimumStep, 0.0, 1.0);
  // The ease alone only comes within rounding of 1 and would tick for ever: snap the last bit.
  if (t >= 1.0 && 1.0 - next < kSnapToEnd) next = 1.0;

  auto published = state();
  published.progress = next;
  published.target = t;
  setState(published);
  if (next >= 1.0) stopTimer();
}

}  // namespace tarvio::frame

/*
 * Runs the splash page from its first frame until the exit gate opens. start launches the boot and
 * the ambience sound, while listeners on progress, cache readiness and sign-in keep the page
 * current. Progress, readiness and the boot's return lead to maybeExit, which either begins the
 * exit, notes a later time to look again or does nothing. A single ticker calls poll, which serves
 * all these deadlines and steps the exit animation, so the timing rests on the injected clock. The
 * gate is marked ready only after the last animation step has had its time.
 */
#include "shell/splash_view_model.h"

#include <utility>

#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/boot_sound_provider.h"
#include "frame/startup/startup_bootstrap.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/with_timeout.h"
#include "support/state/provider_container.h"
#include "support/time/clock.h"
#include "ui/strings/app_strings.h"

namespace tarvio::shell {

using frame::AuthStatus;

SplashViewModel::SplashViewModel(QObject* parent) : ScopedViewModel(parent), m_boot(startupBoot()) {
  setUp();
}

SplashViewModel::SplashViewModel(support::state::ProviderContainer& container, Boot boot,
                                 QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container), m_boot(std::move(boot)) {
  setUp();
  attach();
}

void SplashViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
  emit changed();
}

// The gate stays unset when the page goes mid-exit: nothing after this runs. The boot sounds of
// a session still running stop at once (a finished one plays its finish sound out).
SplashViewModel::~SplashViewModel() {
  // The boot may still be running and its callback holds this; ending the token turns that
  // callback into a no-op.
  m_alive.end();
  if (m_ambienceStarted && m_bootSound) m_bootSound->resetSession();
}

SplashViewModel::Boot SplashViewModel::startupBoot() {
  return [](support::state::ProviderContainer& c, std::function<void()> done) {
    // The inner lambda captures nothing and takes its values as parameters. A coroutine keeps its
    // parameters in its frame, but captures would die with the temporary lambda at the first
    // suspension.
    [](support::state::ProviderContainer& container,
       std::function<void()> returned) -> QCoro::Task<void> {
      co_await frame::StartupBootstrap::run(container);
      returned();
    }(c, std::move(done));
  };
}

// A boot that only waits for sign-in to settle. An authenticated state reports the milestone and
// marks the cache ready, an unauthenticated one just finishes, and any other state keeps waiting.
SplashViewModel::Boot SplashViewModel::leastBoot() {
  return [](support::state::ProviderContainer& c, std::function<void()> done) {
    // Shared so that the listener can release its own subscription. The two hold each other until
    // the delayed reset below breaks the cycle.
    auto settled = std::make_shared<support::state::Subscription>();
    auto finish = [&c, settled, done = std::move(done)](const frame::AuthState& s) {
      if (s.status == AuthStatus::authenticated) {
        frame::reportStartupMilestone(c, 5);
        frame::markContentCacheReady(c);
      } else if (s.status != AuthStatus::unauthenticated) {
        return false;
      }
      done();
      return true;
    };
    // If sign-in has already settled, done runs before this call returns and no listener is made.
    if (finish(c.read(frame::authProvider))) return;
    // The listener ends once, and is dropped after its call (not inside it).
    auto ended = std::make_shared<bool>(false);
    *settled = c.listen(frame::authProvider,
                        [settled, ended, finish](const auto&, const frame::AuthState& s) {
                          // Until the delayed drop happens, further sign-in changes can still
                          // arrive; the flag keeps done from running twice.
                          if (*ended || !finish(s)) return;
                          *ended = true;
                          QTimer::singleShot(0, [settled] { *settled = {}; });
                        });
  };
}

void SplashViewModel::setUp() {
  m_ticker.setInterval(16);
  connect(&m_ticker, &QTimer::timeout, this, &SplashViewModel::poll);
}

void SplashViewModel::attach() {
  if (!m_container) return;
  // The clock has to be read before now() is used below, since now() gives 0 without one.
  m_clock = m_container->read(frame::clockProvider);
  m_bootSound = m_container->read(frame::bootSoundServiceProvider);
  m_shownAt = now();
  m_progress =
      m_container->listen(frame::startupProgressProvider, [this](const auto&, const auto&) {
        followProgress();
        maybeExit();
        emit changed();
      });
  m_cache = m_container->listen(frame::contentCacheReadyProvider, [this](const auto&, bool ready) {
    if (ready) maybeExit();
    emit changed();
  });
  m_auth = m_container->listen(frame::authProvider,
                               [this](const auto&, const auto&) { emit changed(); });
  m_preferences = m_container->listen(frame::appPreferencesProvider,
                                      [this](const auto&, const auto&) { emit changed(); });
  m_ticker.start();
}

std::int64_t SplashViewModel::now() const { return m_clock ? m_clock->nowMs() : 0; }

data::AppUiLanguage SplashViewModel::language() const {
  return m_container ? m_container->read(frame::appPreferencesProvider).preferences.uiLanguage
                     : data::AppUiLanguage::romanian;
}

QString SplashViewModel::tagline() const { return ui::AppStrings(language()).splashTagline(); }

QStringList SplashViewModel::sectionLabels() const {
  const ui::AppStrings strings(language());
  return {strings.bootSectionAuth(), strings.bootSectionLiveTv(), strings.bootSectionMovies(),
          strings.bootSectionSeries()};
}

QString SplashViewModel::statusLabel() const {
  if (!m_container) return {};
  const auto stage = m_container->read(frame::startupProgressProvider).stage;
  const bool ready = m_container->read(frame::contentCacheReadyProvider);
  const ui::AppStrings strings(language());
  // After start, the general loading text stands in for the stage texts until the cache is ready.
  if (!ready && m_statusSet) return strings.splashLoadingContent();
  switch (stage) {
    case frame::StartupBootStage::connectingServers:
      return strings.splashStageConnecting();
    case frame::StartupBootStage::loadingLive:
      return strings.splashStageLive();
    case frame::StartupBootStage::loadingMovies:
      return strings.splashStageMovies();
    case frame::StartupBootStage::loadingSeries:
      return strings.splashStageSeries();
    case frame::StartupBootStage::finalizing:
      // Shares the return below with any value the switch doesn't name.
      break;
  }
  return strings.splashStageFinalizing();
}

QString SplashViewModel::errorText() const {
  if (!m_container) return {};
  const auto& error = m_container->read(frame::authProvider).error;
  return error ? QString::fromStdString(*error) : QString();
}

// The bar gives way to an error or to the signed-out state.
bool SplashViewModel::showProgress() const {
  if (!m_container) return false;
  const auto& auth = m_container->read(frame::authProvider);
  return !auth.error && auth.status != AuthStatus::unauthenticated;
}

double SplashViewModel::progress() const {
  return m_container ? m_container->read(frame::startupProgressProvider).progress : 0.0;
}

void SplashViewModel::start() {
  if (!m_container || m_started) return;
  m_started = true;
  // Progress and gate are reset before the boot runs, so results of an earlier session can't
  // trigger the exit.
  m_container->notifier(frame::startupProgressProvider).reset();
  frame::resetSplashExitGate(*m_container);
  m_statusSet = true;
  m_booting = true;
  startAmbience();
  // The deadline and m_booting are set before the boot is called, because a boot may return at
  // once. bootReturned then clears both; set afterwards, they would stay on for a boot already
  // over.
  m_watchdogAt = now() + kWatchdogMs;
  emit changed();
  const support::LifeToken::Watch alive = m_alive.watch();
  m_boot(*m_container, [this, alive] {
    if (alive.alive()) bootReturned();
  });
}

void SplashViewModel::startSoon() {
  // Remembered so that setWindow can arm the wait if the window arrives later.
  m_startAfterSwap = true;
  startAfterNextSwap();
}

void SplashViewModel::setWindow(QQuickWindow* window) {
  if (!m_frames.setWindow(window)) return;
  if (m_startAfterSwap) startAfterNextSwap();
  emit windowChanged();
}

void SplashViewModel::startAfterNextSwap() {
  // Drops an earlier wait, so at most one frame connection is pending.
  QObject::disconnect(m_swapped);
  QQuickWindow* window = m_frames.window();
  if (window == nullptr || m_started) return;
  // Queued from the render thread once the frame is on the screen.
  m_swapped = connect(
      window, &QQuickWindow::frameSwapped, this,
      [this] {
        QObject::disconnect(m_swapped);
        start();
      },
      Qt::QueuedConnection);
  // Asks for a frame, since a window with nothing to redraw might not swap.
  window->update();
  // A window that draws nothing (hidden or minimised at start) must not hold the boot back.
  QTimer::singleShot(kBootWithoutFrameMs, this, [this] {
    QObject::disconnect(m_swapped);
    // Whichever of frame and timer comes second finds m_started set and does nothing. Without a
    // window the boot isn't started.
    if (m_frames.window() != nullptr) start();
  });
}

void SplashViewModel::startAmbience() {
  if (m_ambienceStarted) return;
  m_ambienceStarted = true;
  m_bootSound->startBootAmbience();  // not awaited
}

void SplashViewModel::bootReturned() {
  // The boot is over, so the watchdog has nothing left to guard.
  m_watchdogAt.reset();
  m_booting = false;
  emit changed();
  maybeExit();
}

void SplashViewModel::poll() {
  if (!m_container) return;
  const std::int64_t t = now();
  m_uiSeconds = static_cast<double>(t - m_shownAt) / 1000.0;
  emit ticked();
  if (m_watchdogAt && t >= *m_watchdogAt) {
    m_watchdogAt.reset();
    const auto& auth = m_container->read(frame::authProvider);
    // A signed-in session whose boot is still running at the deadline gets its cache marked ready,
    // which lets the page move on. In other states the deadline just lapses.
    if (m_booting && auth.status == AuthStatus::authenticated &&
        !m_container->read(frame::contentCacheReadyProvider)) {
      frame::markContentCacheReady(*m_container);
      m_booting = false;
      emit changed();
    }
  }
  // Set by maybeExit when it was asked too early; this is the second look.
  if (m_minShowAt && t >= *m_minShowAt) {
    m_minShowAt.reset();
    maybeExit();
  }
  if (m_fallbackAt && t >= *m_fallbackAt) {
    m_fallbackAt.reset();
    // Everything is checked again because it may have changed during the wait. The time alone
    // isn't enough: progress must have reached kExitAt.
    if (!m_exiting && !m_container->read(frame::splashExitReadyProvider) &&
        m_container->read(frame::contentCacheReadyProvider) && progress() >= kExitAt) {
      runExit();
    }
  }
  // Catches up after late ticks. With 28 ms steps, a tick 100 ms into the exit moves from step 1
  // to step 4, as 84 ms have passed but not 112.
  while (m_exitStartedAt && m_exitStep < kExitSteps &&
         t >= *m_exitStartedAt + m_exitStep * kExitStepMs) {
    ++m_exitStep;
    m_exitProgress = static_cast<double>(m_exitStep) / kExitSteps;
    emit changed();
  }
  // Step 14 appears after 13 * 28 = 364 ms, and the gate opens at 392 ms. Clearing the start time
  // makes this happen once.
  if (m_exitStartedAt && m_exitStep == kExitSteps &&
      t >= *m_exitStartedAt + kExitSteps * kExitStepMs) {
    m_exitStartedAt.reset();
    frame::markSplashExitReady(*m_container);
    // Not awaited; the cap keeps a stuck sound core from holding the task for ever.
    support::withTimeout(m_bootSound->stopBootAmbience(), kSoundStopLimit);
  }
}

void SplashViewModel::followProgress() {
  if (m_ambienceStarted && m_bootSound) m_bootSound->updateProgress(progress());
}

void SplashViewModel::maybeExit() {
  if (m_exiting || !m_container) return;
  const bool ready = m_container->read(frame::contentCacheReadyProvider);
  const double p = progress();
  followProgress();
  const std::int64_t t = now();
  // An early call doesn't exit but leaves a deadline for poll; a splash shown for long enough goes
  // on below.
  if (t - m_shownAt < kMinimumShowMs) {
    m_minShowAt = m_shownAt + kMinimumShowMs;
    return;
  }
  if (ready && p >= kExitAt) {
    runExit();
  } else if (ready && p >= kFallbackFrom) {
    scheduleFallback();
  }
}

void SplashViewModel::scheduleFallback() {
  // Each call restarts the wait, so further progress within the fallback range pushes the deadline
  // back.
  m_fallbackAt.reset();
  if (m_exiting || m_container->read(frame::splashExitReadyProvider)) return;
  m_fallbackAt = now() + kFallbackMs;
}

void SplashViewModel::runExit() {
  if (m_exiting) return;
  // Set before the signal below, so a call to maybeExit from one of its receivers can't begin a
  // second exit.
  m_exiting = true;
  m_fallbackAt.reset();
  // Step n shows n/14 and then waits 28 ms; the gate opens after the 14th wait.
  m_exitStartedAt = now();
  m_exitStep = 1;
  m_exitProgress = 1.0 / kExitSteps;
  emit changed();
}

}  // namespace tarvio::shell

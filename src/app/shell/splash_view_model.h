#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_ui_language.h"
#include "frame/common/scoped_view_model.h"
#include "support/coro/life_token.h"
#include "support/state/subscription.h"
#include "ui/controls/tv_window_frames.h"

namespace tarvio::support {
class Clock;
}
namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::frame {
class BootSoundService;
}

namespace tarvio::shell {

// The page of "/": starts the boot, shows its progress and leaves once the content is ready, the
// bar has (almost) reached its end and the page has shown for 4 s, after a 14-step exit that
// opens the splash exit gate. Every deadline is read from the container's clock on each frame
// tick (poll), so tests drive the page with a pinned clock.
class SplashViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString tagline READ tagline NOTIFY changed)
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
  Q_PROPERTY(QStringList sectionLabels READ sectionLabels NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool showProgress READ showProgress NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(double exitProgress READ exitProgress NOTIFY changed)
  Q_PROPERTY(double uiSeconds READ uiSeconds NOTIFY ticked)
  // The page's window, which QML binds (`window: splash.Window.window`): the boot sounds wait for
  // its next frame.
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

 public:
  static constexpr std::int64_t kMinimumShowMs = 4000;
  static constexpr std::int64_t kWatchdogMs = 62000;
  // The boot starts after the window's first frame, or after this without one.
  static constexpr int kBootWithoutFrameMs = 1000;
  static constexpr std::int64_t kFallbackMs = 4000;
  static constexpr int kExitSteps = 14;
  static constexpr std::int64_t kExitStepMs = 28;
  static constexpr double kExitAt = 0.99;
  static constexpr double kFallbackFrom = 0.95;
  static constexpr std::chrono::milliseconds kSoundStopLimit{3000};

  // The boot: gets a function to call once it has returned (never, for one that hangs).
  using Boot = std::function<void(support::state::ProviderContainer&, std::function<void()> done)>;

  // Over the program's container (`services`) and the start-up run.
  explicit SplashViewModel(QObject* parent = nullptr);
  SplashViewModel(support::state::ProviderContainer& container, Boot boot,
                  QObject* parent = nullptr);
  ~SplashViewModel() override;

  // The start-up run (StartupBootstrap).
  static Boot startupBoot();
  // Waits for a session restored elsewhere to settle and, signed in, opens the content gate.
  static Boot leastBoot();

  QString title() const { return QStringLiteral("TARVIO PRO"); }
  QString tagline() const;
  QString statusLabel() const;
  // The progress panel's four badges: sign-in, live TV, movies, series.
  QStringList sectionLabels() const;
  QString errorText() const;
  bool showProgress() const;
  double progress() const;
  double exitProgress() const { return m_exitProgress; }
  double uiSeconds() const { return m_uiSeconds; }
  bool booting() const { return m_booting; }
  bool exiting() const { return m_exiting; }
  QQuickWindow* window() const { return m_frames.window(); }
  void setWindow(QQuickWindow* window);

  // Runs the boot once.
  Q_INVOKABLE void start();
  // The page's start: the boot and its sounds (which open libmpv) once the window has swapped its
  // next frame (the first frame of one given later), so the first frame waits for neither the
  // session restore, the keyring nor the sound cores.
  Q_INVOKABLE void startSoon();
  // One frame: the animation clock, the due timers and exit steps.
  Q_INVOKABLE void poll();

 signals:
  void changed();
  void ticked();
  void windowChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  // What it needs with or without a container.
  void setUp();
  void attach();
  void bootReturned();
  void maybeExit();
  void scheduleFallback();
  void runExit();
  void followProgress();
  void startAmbience();
  void startAfterNextSwap();
  std::int64_t now() const;
  data::AppUiLanguage language() const;

  support::state::ProviderContainer* m_container = nullptr;
  std::shared_ptr<frame::BootSoundService> m_bootSound;
  Boot m_boot;
  const support::Clock* m_clock = nullptr;
  support::LifeToken m_alive;
  std::int64_t m_shownAt = 0;
  bool m_started = false;
  bool m_booting = false;
  bool m_statusSet = false;
  bool m_exiting = false;
  bool m_ambienceStarted = false;
  ui::TvWindowFrames m_frames{this};
  // Started by its page: the boot waits for the window's next swapped frame.
  bool m_startAfterSwap = false;
  QMetaObject::Connection m_swapped;
  double m_exitProgress = 0;
  double m_uiSeconds = 0;
  int m_exitStep = 0;
  std::optional<std::int64_t> m_watchdogAt;
  std::optional<std::int64_t> m_minShowAt;
  std::optional<std::int64_t> m_fallbackAt;
  std::optional<std::int64_t> m_exitStartedAt;
  QTimer m_ticker;
  support::state::Subscription m_progress;
  support::state::Subscription m_cache;
  support::state::Subscription m_auth;
  support::state::Subscription m_preferences;
};

}  // namespace tarvio::shell

#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QCoro/QCoroTask>

#include "frame/common/frame_hooks.h"
#include "frame/startup/startup_limits.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

// The limits of the start-up run (tests shrink them).
extern const support::state::Provider<StartupLimits> startupLimitsProvider;
// What the frame uses of the settings, update and download subsystems (the app entry puts the
// ones it was given).
extern const support::state::Provider<FrameHooks> frameHooksProvider;
// The content warm-up the run awaits (StartupContentWarmup::warm).
using StartupWarmup = std::function<QCoro::Task<void>(support::state::ProviderContainer&)>;
extern const support::state::Provider<StartupWarmup> startupWarmupProvider;

// The ordered, time-boxed start the splash runs: settings, crash recovery, the session restore,
// the preferences, the content warm-up and gate, then the follow-ups that nobody awaits. Every
// phase has its own limit and the run a cap, so it always ends: a signed-in user reaches the
// shell, anyone else the sign-in step with a message. One line a phase under "Bootstrap":
// "<ms>ms — <phase> | <detail>". Holds nothing between runs; a run may be repeated.
class StartupBootstrap {
 public:
  static constexpr const char* kRestoreTimeoutText =
      "Serverul IPTV nu răspunde. Verificați rețeaua sau reconectați-vă.";
  static constexpr const char* kTooLongText =
      "Pornirea a durat prea mult. Verificați conexiunea și reîncercați.";
  static constexpr const char* kFailurePrefix = "Eroare la pornire: ";

  // Ends when the run has ended, normally or after recovery.
  static QCoro::Task<void> run(support::state::ProviderContainer& c);

  using Log = std::function<void(const std::string& phase, const std::string& detail)>;

 private:
  struct Run;
  static QCoro::Task<void> runPhases(support::state::ProviderContainer& c, Log log,
                                     std::shared_ptr<Run> run);
  static void recoverBootstrapTimeout(support::state::ProviderContainer& c, const Log& log,
                                      const Run& run);
  static void ensureShellCanOpen(support::state::ProviderContainer& c, const Log& log);
  static QCoro::Task<void> clearGuideCachesOfStoredAccount(support::state::ProviderContainer& c);
  static QCoro::Task<bool> isFireTv(support::state::ProviderContainer& c);
  static QCoro::Task<void> maybeApplyFireTvDefaults(support::state::ProviderContainer& c, Log log);
  static QCoro::Task<void> maybeCheckUpdates(support::state::ProviderContainer& c, Log log);
  static QCoro::Task<void> maybeSyncIntroCatalog(support::state::ProviderContainer& c, Log log);
  static QCoro::Task<void> resumeOfflineDownloads(support::state::ProviderContainer& c, Log log);
  static QCoro::Task<void> maybeUserSync(support::state::ProviderContainer& c, Log log);
};

}  // namespace tarvio::frame

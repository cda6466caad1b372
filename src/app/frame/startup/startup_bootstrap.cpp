/*
 * Drives the start as one capped coroutine, runPhases, and then repairs the state it left behind.
 * run shares a Run record with the phases: the cap sets its abandoned flag, which they check
 * between steps, and the session restore notes there that it has set its own message. A time-out,
 * a failure and a normal end all meet at ensureShellCanOpen, so the gate is open for a signed-in
 * user however the phases ended. The follow-ups start last and are not awaited; they hold the
 * container by reference and may outlast the run, so the container has to outlive them.
 */
#include "frame/startup/startup_bootstrap.h"

#include <exception>
#include <optional>
#include <utility>

#include <QString>

#include "data/local/account_dao.h"
#include "data/local/epg_cache_dao.h"
#include "data/local/epg_xmltv_cache_dao.h"
#include "data/local/ota_rollback_dao.h"
#include "frame/common/frame_log.h"
#include "frame/common/service_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/fire_tv_detector.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_content_warmup.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/with_timeout.h"
#include "support/errors/timeout_error.h"
#include "support/log/redact.h"

namespace tarvio::frame {

using support::state::ProviderContainer;
using support::state::Ref;

// What the phases leave for the run's recovery.
struct StartupBootstrap::Run {
  bool restoreTimedOut = false;  // the session restore ran out and set its own message
  bool abandoned = false;        // the cap ran out: the phases stop at their next step
};

namespace {

const char* statusName(AuthStatus status) {
  switch (status) {
    case AuthStatus::unknown:
      return "unknown";
    case AuthStatus::loading:
      return "loading";
    case AuthStatus::authenticated:
      return "authenticated";
    case AuthStatus::unauthenticated:
      return "unauthenticated";
  }
  // Reached only by a value outside the enum; every named status returns above.
  return "unknown";
}

// Whole seconds are shortened, anything else stays in milliseconds: 8000 gives "8s", 1500 gives
// "1500ms".
std::string limitText(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + "s";
  return std::to_string(limit.count()) + "ms";
}

// The pointer must hold an exception, since rethrowing a null one is undefined. The message is
// redacted here, before it reaches a log line or the sign-in step; anything not derived from
// std::exception gets the fixed text.
std::string errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return support::log::redact(e.what());
  } catch (...) {
    return "unknown error";
  }
}

void mark(ProviderContainer& c, const char* name) {
  c.read(performanceTrackerProvider)->start(QString::fromUtf8(name));
}
void endMark(ProviderContainer& c, const char* name) {
  c.read(performanceTrackerProvider)->end(QString::fromUtf8(name));
}

// Awaits a load under its limit; a time-out is answered with false, a failure passes on.
QCoro::Task<bool> finishedWithin(QCoro::Task<void> load, std::chrono::milliseconds limit) {
  try {
    auto limited = support::withTimeout(std::move(load), limit);
    co_await std::move(limited);
  } catch (const support::TimeoutError&) {
    co_return false;
  }
  co_return true;
}

// Both settings loads run together; the result is each one's outcome.
struct Outcome {
  // Stays true when the load failed, so a caller has to look at error as well: false means only
  // that the limit ran out.
  bool inTime = true;
  std::exception_ptr error;
};

// Turns a failure into a value, so that the caller can start two loads, wait for both and only
// then decide which error to raise.
QCoro::Task<Outcome> outcomeOf(QCoro::Task<bool> load) {
  Outcome outcome;
  try {
    outcome.inTime = co_await std::move(load);
  } catch (...) {
    outcome.error = std::current_exception();
  }
  co_return outcome;
}

}  // namespace

const support::state::Provider<StartupLimits> startupLimitsProvider("startupLimitsProvider",
                                                                    [](Ref&) {
                                                                      return StartupLimits{};
                                                                    });

const support::state::Provider<FrameHooks> frameHooksProvider("frameHooksProvider",
                                                              [](Ref&) { return FrameHooks{}; });

const support::state::Provider<StartupWarmup> startupWarmupProvider(
    "startupWarmupProvider", [](Ref&) { return StartupWarmup(&StartupContentWarmup::warm); });

QCoro::Task<void> StartupBootstrap::run(ProviderContainer& c) {
  const auto* clock = c.read(clockProvider);
  const auto startedAt = clock->nowMs();
  // Captures by value because copies of this function go into the follow-ups, which may still log
  // after run has returned. Times are counted from startedAt, so a line written 250 ms into the
  // run begins with "250ms".
  Log log = [clock, startedAt](const std::string& phase, const std::string& detail) {
    QString line = QString::number(clock->nowMs() - startedAt) + QStringLiteral("ms — ") +
                   QString::fromStdString(phase);
    if (!detail.empty()) line += QStringLiteral(" | ") + QString::fromStdString(detail);
    qCInfo(lcBootstrap).noquote() << line;
  };
  const auto limits = c.read(startupLimitsProvider);
  log("app_start", "");
  reportStartupMilestone(c, 0);
  mark(c, "app_start");

  // Shared rather than local: phases left behind by the cap may still resume after run has moved
  // on, and they read the flag from here.
  auto state = std::make_shared<Run>();
  bool timedOut = false;
  std::exception_ptr failure;
  try {
    auto phases = runPhases(c, log, state);
    // The cap doesn't stop the phases by itself; it raises this flag, and they leave at their next
    // check without touching the state that the recovery has set.
    std::function<void()> abandon = [state] { state->abandoned = true; };
    auto capped = support::withTimeout(std::move(phases), limits.total, limitText(limits.total),
                                       std::move(abandon), std::chrono::milliseconds(0));
    co_await std::move(capped);
  } catch (const support::TimeoutError&) {
    // Reached by the total cap and also by the session restore's own time-out, which runPhases
    // throws on. Run::restoreTimedOut tells the two apart in the recovery.
    timedOut = true;
  } catch (...) {
    failure = std::current_exception();
  }

  auto& auth = c.notifier(authProvider);
  if (timedOut) {
    log("total_timeout", limitText(limits.total) + " exceeded");
    recoverBootstrapTimeout(c, log, *state);
  } else if (failure) {
    const auto text = errorText(failure);
    log("fatal_error", text);
    qCWarning(lcBootstrap).noquote()
        << QStringLiteral("Bootstrap failed: ") + QString::fromStdString(text);
    // A failure after the sign-in, such as one while the preferences load, keeps the session; only
    // a user who isn't signed in is sent back with the message.
    if (auth.state().status != AuthStatus::authenticated) {
      auth.abortBootstrap(support::log::redact(std::string(kFailurePrefix) + text));
    }
  }

  // Has to follow the recovery above, since it judges by the status that the recovery leaves
  // behind. It runs on all three outcomes.
  ensureShellCanOpen(c, log);
  endMark(c, "app_start");
  log("bootstrap_finished", statusName(c.read(authProvider).status));
  // The run counts as a clean start; nobody waits for the note.
  const auto hooks = c.read(frameHooksProvider);
  // The hooks and the database are handed over as parameters, not captured: a coroutine keeps its
  // parameters in its own frame, while a lambda's captures go with the temporary lambda at its
  // first suspension. The shared pointer also keeps the database alive until the note is written.
  auto database = c.read(databaseHelperProvider);
  [](FrameHooks h, std::shared_ptr<data::DatabaseHelper> db) -> QCoro::Task<void> {
    try {
      if (h.onAppReady) {
        co_await h.onAppReady();
      } else {
        data::OtaRollbackDao rollback(*db);
        co_await rollback.markCleanBoot();
      }
    } catch (const std::exception& e) {
      qCWarning(lcBootstrap) << "clean start not recorded:" << e.what();
    }
  }(hooks, database);
}

QCoro::Task<void> StartupBootstrap::runPhases(ProviderContainer& c, Log log,
                                              std::shared_ptr<Run> run) {
  const auto limits = c.read(startupLimitsProvider);

  // Settings. A load over its limit is logged and the run goes on with the defaults; a load that
  // fails ends the run.
  log("sqlite_init", "");
  mark(c, "sqlite_init");
  // A QCoro task starts when it is called, so both loads are under way before the first co_await,
  // and the phase waits for the slower one instead of the sum.
  auto userAgent =
      outcomeOf(finishedWithin(c.notifier(userAgentSettingsProvider).load(), limits.settingsLoad));
  auto sort =
      outcomeOf(finishedWithin(c.notifier(alphabeticalSortProvider).load(), limits.settingsLoad));
  const auto userAgentOutcome = co_await std::move(userAgent);
  const auto sortOutcome = co_await std::move(sort);
  // Checked after waits throughout this method: once the cap has run out, run has already
  // recovered and a late phase must not report progress or change the session.
  if (run->abandoned) co_return;
  if (!userAgentOutcome.inTime) log("sqlite_init_timeout", "user agent settings");
  if (!sortOutcome.inTime) log("cache_load_timeout", "alphabetical sort settings");
  // Thrown only after both loads have ended and any time-out is logged. When both failed, the user
  // agent's error is the one reported.
  if (userAgentOutcome.error) std::rethrow_exception(userAgentOutcome.error);
  if (sortOutcome.error) std::rethrow_exception(sortOutcome.error);
  endMark(c, "sqlite_init");
  reportStartupProgress(c, StartupBootStage::connectingServers, 0.08);

  auto database = c.read(databaseHelperProvider);
  const auto info = database->initInfo();
  log("journal_mode", info.journalMode + " sqlite=" + info.sqliteVersion +
                          " wal=" + (info.walApplied ? "true" : "false"));

  // Crash recovery, before any session exists: the stored account's guide caches go.
  try {
    data::OtaRollbackDao rollback(*database);
    const auto streak = co_await rollback.getCrashStreak();
    if (run->abandoned) co_return;
    // One unclean start is tolerated: a streak of 1 leaves the caches alone, a streak of 2 clears
    // them.
    if (streak > 1) {
      log("crash_recovery", "streak=" + std::to_string(streak) + " — clear EPG cache");
      co_await clearGuideCachesOfStoredAccount(c);
    }
  } catch (const std::exception& e) {
    // Recovery is optional: if the streak can't be read or a cache can't be cleared, the start
    // goes on to the session restore.
    log("crash_recovery_skip", support::log::redact(e.what()));
  }
  if (run->abandoned) co_return;

  // The session restore.
  log("secure_storage + xtream_auth", "");
  mark(c, "bootstrap");
  auto& auth = c.notifier(authProvider);
  try {
    auto restoring = auth.bootstrap();
    auto limited = support::withTimeout(std::move(restoring), limits.sessionRestore,
                                        limitText(limits.sessionRestore));
    co_await std::move(limited);
  } catch (const support::TimeoutError&) {
    if (run->abandoned) co_return;
    log("auth_bootstrap_timeout", limitText(limits.sessionRestore));
    // The message is set before the rethrow, and restoreTimedOut then keeps
    // recoverBootstrapTimeout from replacing it with kTooLongText. The rethrow skips the
    // preferences, the warm-up and the follow-ups.
    auth.abortBootstrap(kRestoreTimeoutText);
    run->restoreTimedOut = true;
    throw;
  }
  if (run->abandoned) co_return;
  endMark(c, "bootstrap");
  reportStartupProgress(c, StartupBootStage::loadingLive, 0.22);

  // The preferences; the status read here decides the warm-up and the follow-ups.
  log("prefs_load", "");
  auto& preferences = c.notifier(appPreferencesProvider);
  co_await preferences.loaded();
  // Waits for the stored preferences first, then puts the last path back to home, whether or not
  // anybody is signed in.
  co_await preferences.setLastShellPath("/home");
  if (run->abandoned) co_return;
  const auto status = c.read(authProvider).status;
  const bool signedIn = status == AuthStatus::authenticated;

  if (signedIn) {
    log("content_cache_warm", "");
    const auto* clock = c.read(clockProvider);
    const auto warmStart = clock->nowMs();
    mark(c, "cache_load");
    try {
      // The provider holds a function, so the first call reads it and the second starts the
      // warm-up.
      auto warming = c.read(startupWarmupProvider)(c);
      auto limited = support::withTimeout(std::move(warming), limits.contentWarmup,
                                          limitText(limits.contentWarmup));
      co_await std::move(limited);
    } catch (const support::TimeoutError&) {
      // Neither a time-out nor a standard exception stops the start: both fall through to
      // markContentCacheReady, and the shell opens with whatever content is there.
      log("content_cache_warm_timeout", limitText(limits.contentWarmup) + " cap");
    } catch (const std::exception& e) {
      log("content_cache_warm_error", support::log::redact(e.what()));
    }
    // Leaving before the gate is opened is fine here, because recoverBootstrapTimeout opens it for
    // an authenticated user when the cap runs out.
    if (run->abandoned) co_return;
    markContentCacheReady(c);
    endMark(c, "cache_load");
    log("content_cache_warm_done", std::to_string(clock->nowMs() - warmStart) + "ms");
  }

  log("home_render_ready", statusName(status));
  mark(c, "home_render");
  endMark(c, "home_render");

  if (!signedIn) co_return;
  // These calls drop their tasks on purpose. Each runs up to its first suspension right here and
  // goes on by itself later, and each has to catch its own exceptions because nobody is left to
  // receive them.
  maybeApplyFireTvDefaults(c, log);
  maybeCheckUpdates(c, log);
  maybeSyncIntroCatalog(c, log);
  bool downloads = false;
  try {
    // Unlike the follow-ups around it, this is awaited and so counts towards the total cap. A
    // failure leaves downloads false, and the sync below still starts.
    downloads = co_await c.future(offlineDownloadFeatureEnabledProvider);
  } catch (const std::exception& e) {
    log("offline_downloads_resume_skip", support::log::redact(e.what()));
  }
  if (run->abandoned) co_return;
  if (downloads) resumeOfflineDownloads(c, log);
  maybeUserSync(c, log);
}

// The cap can run out after the sign-in has succeeded, for example while the warm-up is running.
// The session is then kept and the gate opened; otherwise the bootstrap is aborted with a message,
// unless the restore has already given its own.
void StartupBootstrap::recoverBootstrapTimeout(ProviderContainer& c, const Log& log,
                                               const Run& run) {
  if (c.read(authProvider).status == AuthStatus::authenticated) {
    log("total_timeout_recover", "authenticated — open shell");
    markContentCacheReady(c);
    return;
  }
  if (!run.restoreTimedOut) c.notifier(authProvider).abortBootstrap(kTooLongText);
}

// Last resort for a signed-in user whose phases ended before the gate was opened, such as after a
// failure in the preferences. It does nothing when the gate is already open or nobody is signed
// in.
void StartupBootstrap::ensureShellCanOpen(ProviderContainer& c, const Log& log) {
  if (c.read(authProvider).status != AuthStatus::authenticated) return;
  if (c.read(contentCacheReadyProvider)) return;
  log("force_cache_ready", "shell entry recovery");
  markContentCacheReady(c);
}

// Works from the database alone, as no session exists yet at this point. Without an active account
// there is nothing to clear; a failure goes to the crash recovery's handler in runPhases.
QCoro::Task<void> StartupBootstrap::clearGuideCachesOfStoredAccount(ProviderContainer& c) {
  auto database = c.read(databaseHelperProvider);
  data::AccountDao accounts(*database);
  const auto account = co_await accounts.getActiveAccount();
  if (!account) co_return;
  data::EpgCacheDao shortGuide(*database);
  co_await shortGuide.clearAccount(account->id);
  data::EpgXmltvCacheDao xmltv(*database);
  co_await xmltv.clearAccount(account->id);
}

// No answer within the limit counts as no. Other failures pass on to the callers, which log them
// as a skip.
QCoro::Task<bool> StartupBootstrap::isFireTv(ProviderContainer& c) {
  const auto limit = c.read(startupLimitsProvider).fireTvCheck;
  try {
    auto limited = support::withTimeout(FireTvDetector::isFireTv(), limit);
    co_return co_await std::move(limited);
  } catch (const support::TimeoutError&) {
    co_return false;
  }
}

QCoro::Task<void> StartupBootstrap::maybeApplyFireTvDefaults(ProviderContainer& c, Log log) {
  try {
    // A Fire TV never runs this program: the defaults stay as they are.
    co_await isFireTv(c);
  } catch (const std::exception& e) {
    log("fire_tv_defaults_skip", support::log::redact(e.what()));
  }
}

QCoro::Task<void> StartupBootstrap::maybeCheckUpdates(ProviderContainer& c, Log log) {
  try {
    const auto hooks = c.read(frameHooksProvider);
    // Stays false without a loadAppUpdates hook, so the check runs only when that hook exists and
    // answers true, and a checkForUpdate hook was given too.
    bool automatic = false;
    if (hooks.loadAppUpdates) automatic = co_await hooks.loadAppUpdates(c);
    co_await isFireTv(c);
    if (!automatic || !hooks.checkForUpdate) co_return;
    log("update_check", "windows");
    co_await hooks.checkForUpdate(c);
  } catch (const std::exception& e) {
    log("update_check_skip", support::log::redact(e.what()));
  }
}

QCoro::Task<void> StartupBootstrap::maybeSyncIntroCatalog(ProviderContainer& c, Log log) {
  try {
    auto intro = c.read(introCatalogRepositoryProvider);
    co_await intro->syncIfNeeded();
    log("intro_catalog_sync", "ok");
  } catch (const std::exception& e) {
    log("intro_catalog_sync_skip", support::log::redact(e.what()));
  }
}

QCoro::Task<void> StartupBootstrap::resumeOfflineDownloads(ProviderContainer& c, Log log) {
  try {
    const auto hooks = c.read(frameHooksProvider);
    if (hooks.resumeOfflineDownloadsForSession) co_await hooks.resumeOfflineDownloadsForSession(c);
    log("offline_downloads_resume", "ok");
  } catch (const std::exception& e) {
    log("offline_downloads_resume_skip", support::log::redact(e.what()));
  }
}

QCoro::Task<void> StartupBootstrap::maybeUserSync(ProviderContainer& c, Log log) {
  try {
    // Looks at the session again, as this runs unawaited and is the last follow-up to start.
    if (!c.read(authProvider).session) co_return;
    const auto hooks = c.read(frameHooksProvider);
    // A missing isAutoSyncEnabled hook counts as switched off, so nothing is synced without an
    // explicit yes.
    bool enabled = false;
    if (hooks.isAutoSyncEnabled) {
      auto read = hooks.isAutoSyncEnabled(c);
      enabled = co_await std::move(read);
    }
    if (!enabled) {
      log("user_sync_skip", "auto sync off (TV default)");
      co_return;
    }
    if (hooks.syncNow) {
      auto sync = hooks.syncNow(c);
      co_await std::move(sync);
    }
    log("user_sync", "ok");
  } catch (const std::exception& e) {
    log("user_sync_skip", support::log::redact(e.what()));
  }
}

}  // namespace tarvio::frame

#pragma once

#include <functional>

#include <QCoro/QCoroFwd>

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// What the frame needs of the higher subsystems (settings and sync, offline downloads). The app
// entry installs them; each unset one does nothing.
struct FrameHooks {
  // Pushes the signed-in account's pending user-data changes (the program goes to the
  // background, or ends).
  std::function<QCoro::Task<void>(support::state::ProviderContainer&)> pushOnPause;
  // Counts this cold start in the record of failed starts.
  std::function<QCoro::Task<void>()> onColdStart;
  // Marks the program container's download notifications initialised.
  std::function<void(support::state::ProviderContainer&)> initializeDownloadNotifications;

  // The start-up's end: the run counts as a clean start for crash recovery (unset: the record of
  // failed starts is marked clean directly).
  std::function<QCoro::Task<void>()> onAppReady;
  // Loads the update settings of the start-up's container; answers whether automatic checking
  // is on (unset: off). The check runs in the same container.
  std::function<QCoro::Task<bool>(support::state::ProviderContainer&)> loadAppUpdates;
  std::function<QCoro::Task<void>(support::state::ProviderContainer&)> checkForUpdate;
  // Whether user data syncs on its own (unset: off, the TV default), and one sync.
  std::function<QCoro::Task<bool>(support::state::ProviderContainer&)> isAutoSyncEnabled;
  std::function<QCoro::Task<void>(support::state::ProviderContainer&)> syncNow;
  // Starts user-data sync in the program's container (its state, the stores' change marks).
  std::function<void(support::state::ProviderContainer&)> attachUserSync;
  // Resumes the signed-in account's interrupted downloads in the start-up's container (unset:
  // none to resume).
  std::function<QCoro::Task<void>(support::state::ProviderContainer&)>
      resumeOfflineDownloadsForSession;
  // A step of the program's start is done: the host's start timeline, which the start
  // benchmark reads.
  std::function<void(const char* step)> markStart;
};

}  // namespace tarvio::frame

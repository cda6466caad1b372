#pragma once

#include <functional>

#include <QCoro/QCoroFwd>

namespace tarvio::frame {

// What the frame needs of the higher subsystems (settings and sync, offline downloads). The app
// entry installs them; each unset one does nothing.
struct FrameHooks {
  // Pushes the signed-in account's pending user-data changes (the program goes to the
  // background, or ends).
  std::function<QCoro::Task<void>()> pushOnPause;
  // Counts this cold start in the record of failed starts.
  std::function<QCoro::Task<void>()> onColdStart;
  // Marks the download notifications initialised.
  std::function<void()> initializeDownloadNotifications;
};

}  // namespace tarvio::frame

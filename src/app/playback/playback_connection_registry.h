#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

namespace tarvio::playback {

class AppVideoController;

// Knows every open AppVideoController and disposes the others before a new one opens, so that
// one player exists at a time. Holds controllers weakly: their creators own them.
//
// Thread: UI thread only.
class PlaybackConnectionRegistry {
 public:
  // The longest pause after a releaseAll that disposed anything, so the released stream's
  // connection is gone before the next one opens; it ends once every released engine closed it.
  static constexpr std::chrono::milliseconds kReleasePause{200};
  static constexpr std::chrono::milliseconds kClosePoll{5};

  static void track(const std::shared_ptr<AppVideoController>& controller);
  static void untrack(const AppVideoController* controller);
  // Disposes every tracked controller in the order they were tracked (volume 0 and pause
  // first when initialised), logs the count and waits until their streams are closed, at most
  // kReleasePause. The set is emptied first, so a controller tracked meanwhile is not released
  // by this call.
  static QCoro::Task<void> releaseAll();
  // The same, waiting for the closed streams at most `closeLimit`.
  static QCoro::Task<void> releaseAllWithin(std::chrono::milliseconds closeLimit);
  // Waits until every one of these disposed controllers has closed its stream, at most
  // `limit`; answers whether they all did.
  static QCoro::Task<bool> untilClosed(std::vector<std::shared_ptr<AppVideoController>> released,
                                       std::chrono::milliseconds limit);
  // The same for every controller but `keep` (which may be null), without log or pause.
  static QCoro::Task<void> releaseExcept(std::shared_ptr<AppVideoController> keep);
  // Volume 0 and pause (when initialised), then dispose; never fails. For owners that dispose
  // their own players.
  static QCoro::Task<void> quietDispose(std::shared_ptr<AppVideoController> controller);
  // Live controllers tracked now.
  static int trackedCount();
  // Releases one controller the same way (volume 0 and pause when initialised, then dispose),
  // every failure swallowed; null or disposed: nothing.
  static QCoro::Task<void> releaseOne(std::shared_ptr<AppVideoController> controller);
};

}  // namespace tarvio::playback

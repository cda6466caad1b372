/*
 * Keeps a list of weak references to players and shuts them down one after another in coroutines.
 * The bulk releases first copy strong references out of the list and only then await
 * hardRelease(), so the list is not being iterated while a coroutine is suspended. Each disposal
 * goes through quietDispose(), and releaseAllWithin() then polls until the engines have closed
 * their streams.
 */
#include "playback/playback_connection_registry.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <QCoro/QCoroTimer>

#include "playback/app_video_controller.h"
#include "playback/playback_log.h"
#include "support/time/clock.h"

namespace tarvio::playback {

namespace {

// The raw pointer is only compared, not dereferenced, so an entry can still be matched after its
// controller is gone.
struct Entry {
  const AppVideoController* key;
  std::weak_ptr<AppVideoController> controller;
};

std::vector<Entry>& active() {
  static std::vector<Entry> entries;
  return entries;
}

QCoro::Task<void> hardRelease(std::shared_ptr<AppVideoController> controller) {
  if (controller->isDisposed()) co_return;
  co_await PlaybackConnectionRegistry::quietDispose(controller);
  // The bulk releases have already dropped the entry; for releaseOne() this is the step that
  // removes it.
  PlaybackConnectionRegistry::untrack(controller.get());
}

}  // namespace

QCoro::Task<void> PlaybackConnectionRegistry::quietDispose(
    std::shared_ptr<AppVideoController> controller) {
  if (controller->isDisposed()) co_return;
  // Volume 0 and pause first so nothing is heard while the engine shuts down; a failure of any
  // step only skips ahead.
  if (controller->value().isInitialized) {
    try {
      co_await controller->setVolume(0);
      co_await controller->pause();
    } catch (...) {
    }
  }
  try {
    co_await controller->dispose();
  } catch (...) {
  }
}

void PlaybackConnectionRegistry::track(const std::shared_ptr<AppVideoController>& controller) {
  auto& entries = active();
  // Dead entries go first: a new controller may get the address of a destroyed one, and the stale
  // key would then make it look known and leave it untracked.
  std::erase_if(entries, [](const Entry& e) { return e.controller.expired(); });
  const bool known = std::any_of(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.key == controller.get(); });
  if (!known) entries.push_back({controller.get(), controller});
}

void PlaybackConnectionRegistry::untrack(const AppVideoController* controller) {
  auto& entries = active();
  std::erase_if(entries, [&](const Entry& e) { return e.key == controller; });
}

QCoro::Task<void> PlaybackConnectionRegistry::releaseAll() {
  co_await releaseAllWithin(kReleasePause);
}

QCoro::Task<void> PlaybackConnectionRegistry::releaseAllWithin(
    std::chrono::milliseconds closeLimit) {
  std::vector<std::shared_ptr<AppVideoController>> released;
  for (const Entry& e : std::exchange(active(), {})) {
    if (auto controller = e.controller.lock()) released.push_back(std::move(controller));
  }
  if (released.empty()) co_return;
  qCInfo(lcPlaybackRegistry).noquote()
      << QStringLiteral("releaseAll: disposing %1 player(s)").arg(released.size());
  for (const auto& controller : released) co_await hardRelease(controller);
  // The pause keeps the next open from overlapping the old connection; it ends as soon as every
  // released engine has closed its stream.
  co_await untilClosed(std::move(released), closeLimit);
}

QCoro::Task<bool> PlaybackConnectionRegistry::untilClosed(
    std::vector<std::shared_ptr<AppVideoController>> released, std::chrono::milliseconds limit) {
  const auto allClosed = [&released] {
    // A null entry counts as closed, and an empty list answers true at once.
    return std::all_of(released.begin(), released.end(),
                       [](const auto& c) { return !c || c->hasClosedStream(); });
  };
  // A steady clock keeps wall-clock changes from stretching the wait. With a limit of 200 ms and a
  // 5 ms poll there are at most about 40 sleeps; a limit of 0 sleeps not at all.
  const std::int64_t deadline = support::Clock::steady().nowMs() + limit.count();
  while (!allClosed() && support::Clock::steady().nowMs() < deadline) {
    co_await QCoro::sleepFor(kClosePoll);
  }
  // Asked again, so a stream that closed during the last sleep still counts.
  co_return allClosed();
}

QCoro::Task<void> PlaybackConnectionRegistry::releaseExcept(
    std::shared_ptr<AppVideoController> keep) {
  std::vector<std::shared_ptr<AppVideoController>> released;
  for (const Entry& e : active()) {
    if (e.key == keep.get()) continue;
    if (auto controller = e.controller.lock()) released.push_back(std::move(controller));
  }
  // Erased before the first await, so a controller tracked during the disposals stays listed. A
  // null keep matches no live controller, so all of them are released.
  std::erase_if(active(), [&](const Entry& e) { return e.key != keep.get(); });
  for (const auto& controller : released) co_await hardRelease(controller);
}

int PlaybackConnectionRegistry::trackedCount() {
  const auto& entries = active();
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [](const Entry& e) { return !e.controller.expired(); }));
}

QCoro::Task<void> PlaybackConnectionRegistry::releaseOne(
    std::shared_ptr<AppVideoController> controller) {
  if (controller) co_await hardRelease(std::move(controller));
}

}  // namespace tarvio::playback

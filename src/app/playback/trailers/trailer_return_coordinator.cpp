/*
 * Keeps one focus callback in process-wide storage and runs it at most once, after a deferral.
 * Arming replaces an earlier target.
 */
#include "playback/trailers/trailer_return_coordinator.h"

#include <utility>

#include <QCoreApplication>
#include <QTimer>

namespace tarvio::playback {
namespace {

TrailerReturnCoordinator::FocusTarget& armed() {
  static TrailerReturnCoordinator::FocusTarget target;
  return target;
}

TrailerReturnCoordinator::NextFrame& nextFrame() {
  static TrailerReturnCoordinator::NextFrame deferral;
  return deferral;
}

}  // namespace

void TrailerReturnCoordinator::arm(FocusTarget target) { armed() = std::move(target); }

bool TrailerReturnCoordinator::isArmed() { return static_cast<bool>(armed()); }

void TrailerReturnCoordinator::clear() { armed() = {}; }

void TrailerReturnCoordinator::refocusIfArmed() {
  // The slot is emptied before anything is scheduled, so a second call finds nothing and a target
  // armed meanwhile is kept for the next return.
  auto target = std::exchange(armed(), {});
  if (!target) return;
  // Drops the target's bool answer: a control that could not take focus is not tried again.
  auto focus = [target = std::move(target)] { target(); };
  if (nextFrame()) {
    nextFrame()(std::move(focus));
  } else {
    // The application object is the context, so the call is dropped if that object is destroyed
    // first.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(focus));
  }
}

void TrailerReturnCoordinator::setNextFrame(NextFrame deferral) {
  nextFrame() = std::move(deferral);
}

}  // namespace tarvio::playback

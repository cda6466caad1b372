/*
 * Keeps one process-wide set of callbacks that one side stores and the other runs by request.
 * Setting a hook replaces the previous one, and a request with no hook stored does nothing. The
 * two sidebar hooks are set and cleared together under one owner number.
 */
#include "ui/focus/tv_home_focus_registry.h"

#include <utility>

namespace tarvio::ui {
namespace {

struct Hooks {
  std::function<void()> primary;
  std::function<void()> enterSidebar;
  std::function<void()> leaveSidebar;
  std::uint64_t sidebarOwner = 0;
};

Hooks& hooks() {
  static Hooks all;
  return all;
}

void run(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

void TvHomeFocusRegistry::setPrimaryHook(std::function<void()> hook) {
  hooks().primary = std::move(hook);
}

void TvHomeFocusRegistry::setSidebarHooks(std::function<void()> enter, std::function<void()> leave,
                                          std::uint64_t owner) {
  hooks().enterSidebar = std::move(enter);
  hooks().leaveSidebar = std::move(leave);
  hooks().sidebarOwner = owner;
}

void TvHomeFocusRegistry::clearSidebarHooks(std::uint64_t owner) {
  // When a new owner registers before the old one clears, the old one's late call must not remove
  // the new hooks.
  if (hooks().sidebarOwner != owner) return;
  hooks().enterSidebar = nullptr;
  hooks().leaveSidebar = nullptr;
  hooks().sidebarOwner = 0;
}

void TvHomeFocusRegistry::requestPrimary() { run(hooks().primary); }
void TvHomeFocusRegistry::notifyEnterSidebar() { run(hooks().enterSidebar); }
void TvHomeFocusRegistry::notifyLeaveSidebar() { run(hooks().leaveSidebar); }

}  // namespace tarvio::ui

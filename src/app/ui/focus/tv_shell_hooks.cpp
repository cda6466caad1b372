/*
 * Holds process-wide callbacks to the shell and calls each one only if it is bound. They are
 * public statics, assigned directly, so a later assignment replaces the earlier one.
 */
#include "ui/focus/tv_shell_hooks.h"

namespace tarvio::ui {

std::function<void()> TvShellHooks::shellFocusMainNavigation;
std::function<void()> TvShellHooks::shellToggleDesktopSidebar;
std::function<void()> TvShellHooks::shellGoHome;
std::function<bool()> TvShellHooks::shellIsWideLayout;

void TvShellHooks::focusMainNavigation() {
  if (shellFocusMainNavigation) shellFocusMainNavigation();
}

void TvShellHooks::toggleDesktopSidebar() {
  if (shellToggleDesktopSidebar) shellToggleDesktopSidebar();
}

void TvShellHooks::goHome() {
  if (shellGoHome) shellGoHome();
}

bool TvShellHooks::isWideLayout() { return shellIsWideLayout && shellIsWideLayout(); }

// Drops whatever the callbacks captured, so nothing can call into a shell that is gone.
void TvShellHooks::clear() {
  shellFocusMainNavigation = nullptr;
  shellToggleDesktopSidebar = nullptr;
  shellGoHome = nullptr;
  shellIsWideLayout = nullptr;
}

}  // namespace tarvio::ui

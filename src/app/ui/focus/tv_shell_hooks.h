#pragma once

#include <functional>

namespace tarvio::ui {

// The hooks through which code without a view reaches the main shell. The shell binds them while
// it lives; an empty hook does nothing, and an empty layout test counts as not wide.
class TvShellHooks {
 public:
  static std::function<void()> shellFocusMainNavigation;
  static std::function<void()> shellToggleDesktopSidebar;
  static std::function<void()> shellGoHome;
  static std::function<bool()> shellIsWideLayout;

  static void focusMainNavigation();
  static void toggleDesktopSidebar();
  static void goHome();
  static bool isWideLayout();
  // Unbinds all four (the shell goes away).
  static void clear();
};

}  // namespace tarvio::ui

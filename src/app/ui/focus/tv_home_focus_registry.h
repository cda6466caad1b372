#pragma once

#include <cstdint>
#include <functional>

namespace tarvio::ui {

// The hooks the home screens leave for the shell: the classic home's primary-lane focus, and the
// cinematic home's enter- and leave-sidebar hooks (cleared by their owner only).
class TvHomeFocusRegistry {
 public:
  static void setPrimaryHook(std::function<void()> hook);
  static void setSidebarHooks(std::function<void()> enter, std::function<void()> leave,
                              std::uint64_t owner);
  // Clears the sidebar hooks while they still belong to `owner`.
  static void clearSidebarHooks(std::uint64_t owner);

  // Each runs its hook when one is registered.
  static void requestPrimary();
  static void notifyEnterSidebar();
  static void notifyLeaveSidebar();
};

}  // namespace tarvio::ui

#pragma once

#include <functional>
#include <memory>

namespace tarvio::ui {

// The callbacks of the browse screen on show (live, movies, series, radio).
struct TvBrowseFocusHandle {
  std::function<void()> focusContent;
  std::function<void()> focusCategory;
  std::function<bool()> hasSelectedCategory;
  std::function<void()> revealCategory;

  // Scrolls to the selected (or first) category, then focuses it.
  void focusFirstCategory() const;
};

// One process-wide slot with the active browse screen's handle.
class TvBrowseFocusRegistry {
 public:
  static void write(std::shared_ptr<const TvBrowseFocusHandle> handle);
  // Empties the slot only while it still holds `handle`.
  static void clearIfOwn(const std::shared_ptr<const TvBrowseFocusHandle>& handle);
  static std::shared_ptr<const TvBrowseFocusHandle> active();
  // The shell moves focus from the rail into the screen: its content when a category is open,
  // else the first category; `focusShellContent` when no browse screen is registered.
  static void focusFromRail(const std::function<void()>& focusShellContent);
};

}  // namespace tarvio::ui

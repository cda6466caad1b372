/*
 * Keeps the active browse screen's callbacks in one shared slot and routes focus from the rail
 * through them. Clearing compares pointers first, so a screen that goes late does not remove the
 * handle its successor has written.
 */
#include "ui/focus/tv_browse_focus_registry.h"

#include <utility>

namespace tarvio::ui {
namespace {

std::shared_ptr<const TvBrowseFocusHandle>& slot() {
  static std::shared_ptr<const TvBrowseFocusHandle> active;
  return active;
}

}  // namespace

void TvBrowseFocusHandle::focusFirstCategory() const {
  if (revealCategory) revealCategory();
  if (focusCategory) focusCategory();
}

void TvBrowseFocusRegistry::write(std::shared_ptr<const TvBrowseFocusHandle> handle) {
  slot() = std::move(handle);
}

void TvBrowseFocusRegistry::clearIfOwn(const std::shared_ptr<const TvBrowseFocusHandle>& handle) {
  if (slot() == handle) slot().reset();
}

std::shared_ptr<const TvBrowseFocusHandle> TvBrowseFocusRegistry::active() { return slot(); }

void TvBrowseFocusRegistry::focusFromRail(const std::function<void()>& focusShellContent) {
  // This copy keeps the handle alive even if a callback clears or replaces the slot.
  const auto handle = slot();
  if (!handle) {
    if (focusShellContent) focusShellContent();
    return;
  }
  // A handle without this callback counts as having no category selected.
  if (handle->hasSelectedCategory && handle->hasSelectedCategory()) {
    if (handle->focusContent) handle->focusContent();
  } else {
    handle->focusFirstCategory();
  }
}

}  // namespace tarvio::ui

/*
 * Builds the Back and left-edge callbacks for two kinds of screen. Nothing is decided while
 * building: layout, selection and focus are asked for at each key press, through the given
 * callbacks and TvShellHooks. The Back callbacks report the key as handled in every case, while
 * the left-edge ones decline it on a narrow layout.
 */
#include "ui/focus/tv_shell_back_handler.h"

#include <utility>

#include "ui/focus/tv_shell_hooks.h"

namespace tarvio::ui {
namespace {

// An empty test counts as false, so a screen without a selection test behaves as if nothing were
// selected.
bool answer(const std::function<bool()>& test) { return test && test(); }

void run(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

TvShellBackHandler tvBrowseScreenBackHandler(std::function<void()> clearCategorySelection,
                                             std::function<void()> focusSelectedCategory,
                                             std::function<bool()> hasSelectedCategory,
                                             std::function<bool()> contentHasFocus) {
  // Content focused on a wide layout goes back to its category; anything else to the rail.
  auto categoryOrRail = [focusSelectedCategory, contentHasFocus] {
    if (answer(contentHasFocus)) {
      run(focusSelectedCategory);
    } else {
      TvShellHooks::focusMainNavigation();
    }
  };
  TvShellBackHandler handler;
  // Captures by value, since the handler outlives this call; categoryOrRail is copied because
  // leftEdge needs it too. On a wide layout a selection leads to the category or the rail. On a
  // narrow one the first Back clears the selection and, once that is gone, the next goes home.
  handler.back = [categoryOrRail, clear = std::move(clearCategorySelection), hasSelectedCategory] {
    const bool wide = TvShellHooks::isWideLayout();
    const bool selected = answer(hasSelectedCategory);
    if (wide && selected) {
      categoryOrRail();
    } else if (selected) {
      run(clear);
    } else if (wide) {
      TvShellHooks::focusMainNavigation();
    } else {
      TvShellHooks::goHome();
    }
    return true;
  };
  handler.leftEdge = [categoryOrRail] {
    if (!TvShellHooks::isWideLayout()) return false;
    categoryOrRail();
    return true;
  };
  return handler;
}

TvShellBackHandler tvSimpleTabBackHandler() {
  TvShellBackHandler handler;
  handler.back = [] {
    if (TvShellHooks::isWideLayout()) {
      TvShellHooks::focusMainNavigation();
    } else {
      TvShellHooks::goHome();
    }
    return true;
  };
  handler.leftEdge = [] {
    if (!TvShellHooks::isWideLayout()) return false;
    TvShellHooks::focusMainNavigation();
    return true;
  };
  return handler;
}

}  // namespace tarvio::ui

#pragma once

#include <functional>

namespace tarvio::ui {

// The Back and left-edge callbacks the screen on show hands to the shell. Each answers true when
// the screen handled the key, false to let the shell apply its own rule; an empty one is false.
struct TvShellBackHandler {
  std::function<bool()> back;
  std::function<bool()> leftEdge;
};

// The handler of the live, movie and series browse screens.
TvShellBackHandler tvBrowseScreenBackHandler(std::function<void()> clearCategorySelection,
                                             std::function<void()> focusSelectedCategory,
                                             std::function<bool()> hasSelectedCategory,
                                             std::function<bool()> contentHasFocus);
// The handler of tab screens without a category column.
TvShellBackHandler tvSimpleTabBackHandler();

}  // namespace tarvio::ui

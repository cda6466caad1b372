#pragma once

#include <functional>

namespace tarvio::ui {

// Lets a screen ask the shell to move focus to the rail or to the content. The shell binds both
// callbacks; an empty one does nothing.
class TvShellController {
 public:
  TvShellController() = default;
  TvShellController(std::function<void()> requestMainNavigation,
                    std::function<void()> requestContentFocus);

  void requestMainNavigation() const;
  void requestContentFocus() const;

 private:
  std::function<void()> m_requestMainNavigation;
  std::function<void()> m_requestContentFocus;
};

}  // namespace tarvio::ui

/*
 * Forwards two focus requests to callbacks fixed at construction; copies of a controller carry
 * their own copies of the callbacks.
 */
#include "ui/focus/tv_shell_controller.h"

#include <utility>

namespace tarvio::ui {

TvShellController::TvShellController(std::function<void()> requestMainNavigation,
                                     std::function<void()> requestContentFocus)
    : m_requestMainNavigation(std::move(requestMainNavigation)),
      m_requestContentFocus(std::move(requestContentFocus)) {}

void TvShellController::requestMainNavigation() const {
  // Calling an empty std::function would throw, and a default-built controller has only empty
  // ones.
  if (m_requestMainNavigation) m_requestMainNavigation();
}

void TvShellController::requestContentFocus() const {
  if (m_requestContentFocus) m_requestContentFocus();
}

}  // namespace tarvio::ui

/*
 * Queues steps until a window is known, then hands each one to that window's next frame.
 */
#include "ui/controls/tv_window_frames.h"

#include <utility>

#include "ui/controls/tv_next_frame.h"

namespace tarvio::ui {

bool TvWindowFrames::setWindow(QQuickWindow* window) {
  if (window == m_window) return false;
  m_window = window;
  if (window) {
    // Emptied before the loop, so a step queued meanwhile does not change the vector being walked.
    // A null window leaves the queue waiting.
    auto waiting = std::exchange(m_waiting, {});
    for (auto& step : waiting) schedule(std::move(step));
  }
  return true;
}

void TvWindowFrames::afterNextFrame(std::function<void()> step) {
  if (m_window) {
    schedule(std::move(step));
  } else {
    m_waiting.push_back(std::move(step));
  }
}

void TvWindowFrames::schedule(std::function<void()> step) {
  QQuickWindow* window = m_window;
  // The context owns this object, so it is alive whenever the step runs.
  TvNextFrame::after(window, m_context, [this, window, step = std::move(step)] {
    // The captured pointer is only compared, never dereferenced; m_window becomes null when its
    // window is destroyed.
    if (m_window == window) step();
  });
}

}  // namespace tarvio::ui

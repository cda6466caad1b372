/*
 * Ties focus sounds to a window through a child object, which attach() creates or updates and of()
 * looks up.
 */
#include "ui/sound/window_focus_sound.h"

#include <utility>

#include <QQuickWindow>

#include "ui/sound/ui_focus_sound.h"

namespace tarvio::ui {

WindowFocusSound::WindowFocusSound(QQuickWindow* window) : QObject(window) {}

void WindowFocusSound::attach(QQuickWindow* window, std::weak_ptr<UiFocusSound> sound) {
  if (window == nullptr) return;
  // Reusing the holder keeps one per window, so of() cannot find an older one.
  auto* held = window->findChild<WindowFocusSound*>(QString(), Qt::FindDirectChildrenOnly);
  if (held == nullptr) held = new WindowFocusSound(window);
  held->m_sound = std::move(sound);
}

std::shared_ptr<UiFocusSound> WindowFocusSound::of(const QQuickWindow* window) {
  if (window == nullptr) return nullptr;
  const auto* held = window->findChild<WindowFocusSound*>(QString(), Qt::FindDirectChildrenOnly);
  // The caller shares ownership while it keeps the returned pointer.
  return held != nullptr ? held->m_sound.lock() : nullptr;
}

}  // namespace tarvio::ui

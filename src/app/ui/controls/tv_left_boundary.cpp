/*
 * Tests for Left before the base class sees the key and accepts it with or without a controller,
 * so it never travels on to a parent item.
 */
#include "ui/controls/tv_left_boundary.h"

#include "ui/focus/tv_shell_scope.h"
#include "ui/keys/tv_key.h"

namespace tarvio::ui {

void TvLeftBoundary::keyPressEvent(QKeyEvent* event) {
  if (isKeyDown(*event) && tvKeyOf(*event) == TvKey::arrowLeft) {
    if (const auto controller = TvShellScope::maybeOf(this)) controller->requestMainNavigation();
    event->accept();
    return;
  }
  TvFocusable::keyPressEvent(event);
}

}  // namespace tarvio::ui

/*
 * Catches left and back key presses that bubble up from child items and asks the shell to focus
 * its main navigation.
 */
#include "ui/controls/tv_category_back_focus.h"

#include "ui/focus/tv_shell_scope.h"
#include "ui/keys/fire_tv_keys.h"

namespace tarvio::ui {

TvCategoryBackFocus::TvCategoryBackFocus(QQuickItem* parent) : QQuickItem(parent) {
  setActiveFocusOnTab(true);
}

void TvCategoryBackFocus::keyPressEvent(QKeyEvent* event) {
  const std::optional<TvKey> key = tvKeyOf(*event);
  const bool leaves =
      isKeyDown(*event) && key && (*key == TvKey::arrowLeft || FireTvKeys::isBack(*key));
  // No controller stands for both cases, another key or no shell scope, so one ignore() covers
  // them.
  const auto controller = leaves ? TvShellScope::maybeOf(this) : std::nullopt;
  if (!controller) {
    event->ignore();
    return;
  }
  controller->requestMainNavigation();
  event->accept();
}

}  // namespace tarvio::ui

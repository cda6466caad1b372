/*
 * Reports the rail entry to a static registry, then asks the shell controller found from the item,
 * if any.
 */
#include "home/home_shell_link.h"

#include "ui/focus/tv_home_focus_registry.h"
#include "ui/focus/tv_shell_scope.h"

namespace tarvio::home {

void HomeShellLink::enterSidebar(QQuickItem* from) {
  ui::TvHomeFocusRegistry::notifyEnterSidebar();
  if (const auto controller = ui::TvShellScope::maybeOf(from)) {
    controller->requestMainNavigation();
  }
}

}  // namespace tarvio::home

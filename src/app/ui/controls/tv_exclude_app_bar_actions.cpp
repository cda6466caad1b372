/*
 * Creates the item's own TvFocusTraversal attached object on completion, if it has none yet, and
 * marks it excluded.
 */
#include "ui/controls/tv_exclude_app_bar_actions.h"

#include <QQmlEngine>

#include "ui/focus/tv_focus_traversal.h"

namespace tarvio::ui {

void TvExcludeAppBarActions::componentComplete() {
  QQuickItem::componentComplete();
  qobject_cast<TvFocusTraversal*>(qmlAttachedPropertiesObject<TvFocusTraversal>(this, true))
      ->setExcluded(true);
}

}  // namespace tarvio::ui

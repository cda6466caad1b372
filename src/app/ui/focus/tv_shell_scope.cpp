/*
 * Attaches a controller to an object and lets objects below find it by climbing their parents. The
 * nearest controller wins, and the two request calls return whether one was found, not whether
 * focus moved.
 */
#include "ui/focus/tv_shell_scope.h"

#include <utility>

#include <QQmlEngine>
#include <QQuickItem>

namespace tarvio::ui {

TvShellScope* TvShellScope::qmlAttachedProperties(QObject* object) {
  return new TvShellScope(object);
}

void TvShellScope::install(QObject* item, TvShellController controller) {
  // Passes true to create the scope here; the lookup in maybeOf() passes false, so climbing leaves
  // no scopes behind.
  auto* scope = qobject_cast<TvShellScope*>(qmlAttachedPropertiesObject<TvShellScope>(item, true));
  scope->m_controller = std::move(controller);
}

std::optional<TvShellController> TvShellScope::maybeOf(QObject* item) {
  for (QObject* at = item; at != nullptr;) {
    const auto* scope =
        qobject_cast<TvShellScope*>(qmlAttachedPropertiesObject<TvShellScope>(at, false));
    // Calling a request from QML creates an empty scope on that very item, so a scope without a
    // controller must be climbed past.
    if (scope != nullptr && scope->m_controller) return scope->m_controller;
    auto* quickItem = qobject_cast<QQuickItem*>(at);
    // Items follow their visual parent, which can differ from the QObject parent; other objects
    // have only the latter.
    at = quickItem != nullptr ? quickItem->parentItem() : at->parent();
  }
  return std::nullopt;
}

bool TvShellScope::requestMainNavigation() const {
  const auto controller = maybeOf(m_attachee);
  if (controller) controller->requestMainNavigation();
  return controller.has_value();
}

bool TvShellScope::requestContentFocus() const {
  const auto controller = maybeOf(m_attachee);
  if (controller) controller->requestContentFocus();
  return controller.has_value();
}

}  // namespace tarvio::ui

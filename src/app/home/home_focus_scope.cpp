/*
 * Lets a lane find the home route's coordinator and top action by climbing from its own item. The
 * setters or install put both on a marked item, and the lookups go through maybeOf, so they stop
 * at the closest scope with a live coordinator.
 */
#include "home/home_focus_scope.h"

#include <utility>

#include <QQmlEngine>
#include <QQuickItem>

namespace tarvio::home {

HomeFocusScope* HomeFocusScope::qmlAttachedProperties(QObject* object) {
  return new HomeFocusScope(object);
}

HomeFocusScope* HomeFocusScope::maybeOf(QObject* item) {
  for (QObject* at = item; at != nullptr;) {
    auto* scope =
        qobject_cast<HomeFocusScope*>(qmlAttachedPropertiesObject<HomeFocusScope>(at, false));
    // A lane that asks from QML gets an empty scope of its own, so scopes without a coordinator,
    // or whose coordinator was destroyed, are passed over.
    if (scope != nullptr && scope->m_coordinator) return scope;
    auto* quickItem = qobject_cast<QQuickItem*>(at);
    // Items climb by visual parent, which can differ from the QObject parent; other objects have
    // only the latter.
    at = quickItem != nullptr ? quickItem->parentItem() : at->parent();
  }
  return nullptr;
}

void HomeFocusScope::install(QObject* item, HomeFocusCoordinator* coordinator,
                             std::function<void()> focusNav) {
  auto* scope =
      qobject_cast<HomeFocusScope*>(qmlAttachedPropertiesObject<HomeFocusScope>(item, true));
  // Stored before the coordinator, since setCoordinator may emit scopeChanged and its listeners
  // should already find the new action.
  scope->m_focusNav = std::move(focusNav);
  scope->setCoordinator(coordinator);
  emit scope->scopeChanged();
}

void HomeFocusScope::setCoordinator(HomeFocusCoordinator* coordinator) {
  if (m_coordinator == coordinator) return;
  m_coordinator = coordinator;
  emit scopeChanged();
}

void HomeFocusScope::setFocusNav(const QJSValue& action) {
  m_focusNavScript = action;
  emit scopeChanged();
}

void HomeFocusScope::runOwnFocusNav() const {
  if (m_focusNav) {
    m_focusNav();
  } else if (m_focusNavScript.isCallable()) {
    QJSValue action = m_focusNavScript;
    action.call();
  }
}

HomeFocusCoordinator* HomeFocusScope::nearestCoordinator() const {
  const HomeFocusScope* scope = maybeOf(m_attachee);
  return scope != nullptr ? scope->coordinator() : nullptr;
}

bool HomeFocusScope::runFocusNav() const {
  const HomeFocusScope* scope = maybeOf(m_attachee);
  if (scope == nullptr) return false;
  scope->runOwnFocusNav();
  return true;
}

}  // namespace tarvio::home

#pragma once

#include <functional>

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "home/home_focus_coordinator.h"

namespace tarvio::home {

// Hands the home route's coordinator and its "Up above the top lane" action to every lane below
// the item that carries them. The route sets `HomeFocusScope.coordinator` and
// `HomeFocusScope.focusNav` on its root; a lane asks `HomeFocusScope.nearestCoordinator()` and
// `HomeFocusScope.runFocusNav()`. Without a scope every coordinator call is skipped.
class HomeFocusScope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("An attached property")
  QML_ATTACHED(tarvio::home::HomeFocusScope)
  Q_PROPERTY(tarvio::home::HomeFocusCoordinator* coordinator READ coordinator WRITE setCoordinator
                 NOTIFY scopeChanged)
  Q_PROPERTY(QJSValue focusNav READ focusNav WRITE setFocusNav NOTIFY scopeChanged)

 public:
  explicit HomeFocusScope(QObject* attachee) : QObject(attachee), m_attachee(attachee) {}
  static HomeFocusScope* qmlAttachedProperties(QObject* object);

  // The nearest scope above `item` (itself included) that carries a coordinator, or null.
  static HomeFocusScope* maybeOf(QObject* item);
  // Marks `item` from C++.
  static void install(QObject* item, HomeFocusCoordinator* coordinator,
                      std::function<void()> focusNav);

  HomeFocusCoordinator* coordinator() const { return m_coordinator; }
  void setCoordinator(HomeFocusCoordinator* coordinator);
  QJSValue focusNav() const { return m_focusNavScript; }
  void setFocusNav(const QJSValue& action);
  // Runs the action; nothing when none is set.
  void runOwnFocusNav() const;

  Q_INVOKABLE HomeFocusCoordinator* nearestCoordinator() const;
  // Runs the nearest scope's action; false without a scope.
  Q_INVOKABLE bool runFocusNav() const;

 signals:
  void scopeChanged();

 private:
  QObject* m_attachee;
  QPointer<HomeFocusCoordinator> m_coordinator;
  QJSValue m_focusNavScript;
  std::function<void()> m_focusNav;
};

}  // namespace tarvio::home

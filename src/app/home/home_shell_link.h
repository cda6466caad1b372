#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// What a home lane tells the shell when Left leaves it at its first tile: the home hears that
// the rail was entered, then the shell focuses the rail (nothing without a shell scope).
class HomeShellLink : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static void enterSidebar(QQuickItem* from);
};

}  // namespace tarvio::home

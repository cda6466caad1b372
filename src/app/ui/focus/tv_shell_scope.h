#pragma once

#include <optional>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/focus/tv_shell_controller.h"

namespace tarvio::ui {

// Carries the shell's TvShellController to every item below the one the shell marks; items find
// it by walking their parents. In QML: `TvShellScope.requestMainNavigation()`.
class TvShellScope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("An attached property")
  QML_ATTACHED(tarvio::ui::TvShellScope)

 public:
  explicit TvShellScope(QObject* attachee) : QObject(attachee), m_attachee(attachee) {}
  static TvShellScope* qmlAttachedProperties(QObject* object);

  // The shell marks its content item.
  static void install(QObject* item, TvShellController controller);
  // The controller of the nearest scope above `item` (itself included), or none.
  static std::optional<TvShellController> maybeOf(QObject* item);

  // Nothing without a scope.
  Q_INVOKABLE bool requestMainNavigation() const;
  Q_INVOKABLE bool requestContentFocus() const;

 private:
  QObject* m_attachee;
  std::optional<TvShellController> m_controller;
};

}  // namespace tarvio::ui

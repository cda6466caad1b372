/*
 * Wraps two QML functions in one handler, rebuilt whole when either is set, and passes it to the
 * registration member. The item follows the window it is in and reports each of that window's
 * frames to the registration.
 */
#include "ui/focus/qml_shell_back_registration.h"

#include <QQuickWindow>

namespace tarvio::ui {
namespace {

std::function<bool()> callable(const QJSValue& function) {
  // A value that is not callable, such as an unset property, becomes an empty std::function.
  if (!function.isCallable()) return nullptr;
  // A function that returns nothing counts as false, since undefined converts to false.
  return [function]() mutable { return function.call().toBool(); };
}

}  // namespace

QmlShellBackRegistration::QmlShellBackRegistration(QQuickItem* parent)
    : QQuickItem(parent), m_registration(nullptr) {
  rebuildHandler();
}

void QmlShellBackRegistration::setBack(const QJSValue& back) {
  m_back = back;
  rebuildHandler();
  emit handlerChanged();
}

void QmlShellBackRegistration::setLeftEdge(const QJSValue& leftEdge) {
  m_leftEdge = leftEdge;
  rebuildHandler();
  emit handlerChanged();
}

void QmlShellBackRegistration::rebuildHandler() {
  m_registration.setHandler(std::make_shared<const TvShellBackHandler>(
      TvShellBackHandler{callable(m_back), callable(m_leftEdge)}));
}

void QmlShellBackRegistration::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // The window is null when the item leaves its scene; watchFrames() then only disconnects.
  if (change == ItemSceneChange) watchFrames(value.window);
}

void QmlShellBackRegistration::watchFrames(QQuickWindow* window) {
  // Without this, a move to another window would leave the old window's frames connected as well.
  disconnect(m_frames);
  if (window == nullptr) return;
  // A frame that shows no change writes nothing (the registration compares its handler).
  m_frames =
      connect(window, &QQuickWindow::afterAnimating, this, [this] { m_registration.afterFrame(); });
}

}  // namespace tarvio::ui

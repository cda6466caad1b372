/*
 * Defers a step by hooking a one-time connection to the window's frame signal. The item overloads
 * add a guard on the item and end in the window overload, which makes the connection and asks for
 * a frame.
 */
#include "ui/controls/tv_next_frame.h"

#include <memory>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace tarvio::ui {

void TvNextFrame::after(QQuickItem* item, QObject* context, std::function<void()> step) {
  if (item == nullptr || item->window() == nullptr) return;
  QPointer<QQuickItem> guard(item);
  after(item->window(), context, [guard, step = std::move(step)] {
    // Checked again when the step is due, as the item may have been destroyed or taken out of its
    // window meanwhile.
    if (guard && guard->window() != nullptr) step();
  });
}

void TvNextFrame::after(QQuickWindow* window, QObject* context, std::function<void()> step) {
  if (window == nullptr) return;
  // Shared, because the handler needs its own connection to disconnect it, and that exists only
  // after connect() returns.
  auto connection = std::make_shared<QMetaObject::Connection>();
  // afterAnimating comes on this thread at the start of the following frame.
  *connection = QObject::connect(
      window, &QQuickWindow::afterAnimating, context,
      [connection, step = std::move(step)] {
        QObject::disconnect(*connection);
        step();
      },
      Qt::QueuedConnection);
  // An idle window draws nothing, so without this request the signal might not come.
  window->update();
}

void TvNextFrame::afterShown(QQuickItem* item, QObject* context, std::function<void()> step) {
  if (item == nullptr) return;
  if (item->window() != nullptr) {
    after(item, context, std::move(step));
    return;
  }
  QPointer<QQuickItem> guard(item);
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection =
      QObject::connect(item, &QQuickItem::windowChanged, context,
                       [guard, context, connection, step = std::move(step)](QQuickWindow* window) {
                         // windowChanged also reports leaving a window, with null; the wait goes
                         // on then.
                         if (!window) return;
                         QObject::disconnect(*connection);
                         after(guard.data(), context, step);
                       });
}

}  // namespace tarvio::ui

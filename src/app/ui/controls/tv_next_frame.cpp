#include "ui/controls/tv_next_frame.h"

#include <memory>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace tarvio::ui {

void TvNextFrame::after(QQuickItem* item, QObject* context, std::function<void()> step) {
  if (item == nullptr || item->window() == nullptr) return;
  QQuickWindow* window = item->window();
  auto connection = std::make_shared<QMetaObject::Connection>();
  QPointer<QQuickItem> guard(item);
  // afterAnimating comes on this thread at the start of the following frame.
  *connection = QObject::connect(
      window, &QQuickWindow::afterAnimating, context,
      [connection, guard, step = std::move(step)] {
        QObject::disconnect(*connection);
        if (guard && guard->window() != nullptr) step();
      },
      Qt::QueuedConnection);
  window->update();
}

}  // namespace tarvio::ui

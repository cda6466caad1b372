#pragma once

#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace tarvio::ui {

// Runs a step once the item's window has drawn its next frame, and only while the item still
// exists and is in a window and the context object still exists; a removed item skips it.
class TvNextFrame {
 public:
  static void after(QQuickItem* item, QObject* context, std::function<void()> step);
  // The same for a window's next frame, while the window and the context object exist.
  static void after(QQuickWindow* window, QObject* context, std::function<void()> step);
  // As after(item, …), for an item that may not be in a window yet: then it waits for the
  // window's first frame.
  static void afterShown(QQuickItem* item, QObject* context, std::function<void()> step);
};

}  // namespace tarvio::ui

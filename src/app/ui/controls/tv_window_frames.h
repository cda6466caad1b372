#pragma once

#include <functional>
#include <vector>

#include <QPointer>
#include <QQuickWindow>

class QObject;

namespace tarvio::ui {

// The window a view model waits on for a next frame: the view's own window, which QML binds
// (`window: root.Window.window`), so the view model never holds its view. A step asked for
// before there is a window waits for the first frame of the one it is given; a step whose view
// has left its window by then is skipped.
class TvWindowFrames {
 public:
  // Steps run only while the context object exists: the view model that owns this.
  explicit TvWindowFrames(QObject* context) : m_context(context) {}

  QQuickWindow* window() const { return m_window; }
  // False when it is the window already given.
  bool setWindow(QQuickWindow* window);
  void afterNextFrame(std::function<void()> step);

 private:
  void schedule(std::function<void()> step);

  QObject* m_context;
  QPointer<QQuickWindow> m_window;
  std::vector<std::function<void()>> m_waiting;
};

}  // namespace tarvio::ui

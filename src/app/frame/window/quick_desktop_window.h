#pragma once

#include <functional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include "frame/desktop_window.h"

namespace tarvio::frame {

// The desktop window over a Qt Quick window (the host's on Linux, and the tests' offscreen one).
// A close request is held back and reported: the program flushes its saves first.
class QuickDesktopWindow : public QObject, public DesktopWindow {
 public:
  explicit QuickDesktopWindow(QQuickWindow* window);
  ~QuickDesktopWindow() override;

  QQuickWindow* quickWindow() override { return m_window; }
  void setSize(QSize size) override;
  void setMinimumSize(QSize size) override;
  void center() override;
  void setTitle(const QString& title) override;
  void setTitleBarHidden(bool hidden) override;
  void showWhenReady() override;
  // While held, showWhenReady() only records the wish; releasing shows the window if it was
  // asked for. The host holds it until it has seen the root scene complete.
  void holdShow(bool held);
  bool showRequested() const { return m_showRequested; }
  void minimize() override;
  void maximize() override;
  void restore() override;
  void setFullScreen(bool fullScreen) override;
  bool isFullScreen() const override;
  void startDragging() override;
  QCoro::Task<void> destroy() override;
  State state() const override;
  void setStateListener(std::function<void(State)> listener) override;
  void setCloseRequestListener(std::function<void()> listener) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void reportState();

  QPointer<QQuickWindow> m_window;
  std::function<void(State)> m_stateListener;
  std::function<void()> m_closeListener;
  bool m_destroying = false;
  bool m_showHeld = false;
  bool m_showRequested = false;
};

}  // namespace tarvio::frame

/*
 * Carries out the application's window requests on the host's QQuickWindow. Nothing is remembered
 * here: sizes, title, flags and states are read back from the window, so changes made by the user
 * or the window system show up as well. Registration binds the service to the registrar's window.
 */
#include "plugins/window_manager/quick_desktop_window.h"

#include <QQuickWindow>
#include <QScreen>

namespace tarvio::plugins {

QuickDesktopWindow::QuickDesktopWindow(QQuickWindow& window) : m_window(window) {}

void QuickDesktopWindow::setSize(QSize size) {
  // Each side is raised to the minimum separately: with a minimum of 640x480, a request for
  // 500x600 gives 640x600.
  m_window.resize(size.expandedTo(m_window.minimumSize()));
}

QSize QuickDesktopWindow::size() const { return m_window.size(); }

void QuickDesktopWindow::setMinimumSize(QSize size) {
  m_window.setMinimumSize(size);
  // A window already smaller than the new minimum grows only on the side that is short: 800x500
  // with a minimum of 960x480 becomes 960x500.
  if (m_window.width() < size.width() || m_window.height() < size.height()) {
    m_window.resize(m_window.size().expandedTo(size));
  }
}

QSize QuickDesktopWindow::minimumSize() const { return m_window.minimumSize(); }

void QuickDesktopWindow::center() {
  const QScreen* screen = m_window.screen();
  if (screen == nullptr) {
    return;
  }
  // The frame is centred, title bar and borders included, in the area free of task bars. An
  // 800x600 frame in a 1920x1040 area at the origin lands at 560,220.
  QRect frame = m_window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  m_window.setFramePosition(frame.topLeft());
}

void QuickDesktopWindow::setTitle(const QString& title) { m_window.setTitle(title); }

QString QuickDesktopWindow::title() const { return m_window.title(); }

void QuickDesktopWindow::setTitleBarStyle(frame::TitleBarStyle style) {
  // Only the frameless hint changes; the window's other flags stay.
  m_window.setFlag(Qt::FramelessWindowHint, style == frame::TitleBarStyle::hidden);
}

frame::TitleBarStyle QuickDesktopWindow::titleBarStyle() const {
  return m_window.flags().testFlag(Qt::FramelessWindowHint) ? frame::TitleBarStyle::hidden
                                                            : frame::TitleBarStyle::normal;
}

void QuickDesktopWindow::show() { m_window.show(); }

void QuickDesktopWindow::focus() {
  // Raising only changes the stacking order; keyboard focus is a separate request, which the
  // window system may decline.
  m_window.raise();
  m_window.requestActivate();
}

bool QuickDesktopWindow::isVisible() const { return m_window.isVisible(); }

void QuickDesktopWindow::minimize() {
  // Adds to the present states, so a maximized window stays marked as maximized while minimized.
  // WindowActive is taken out because Qt does not accept it in setWindowStates.
  m_window.setWindowStates((m_window.windowStates() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

bool QuickDesktopWindow::isMinimized() const {
  return m_window.windowStates().testFlag(Qt::WindowMinimized);
}

void QuickDesktopWindow::maximize() { m_window.setWindowStates(Qt::WindowMaximized); }

bool QuickDesktopWindow::isMaximized() const {
  return m_window.windowStates().testFlag(Qt::WindowMaximized);
}

// Clears minimized, maximized and full screen alike.
void QuickDesktopWindow::restore() { m_window.setWindowStates(Qt::WindowNoState); }

// The window system takes over the move; false means that it does not support this.
bool QuickDesktopWindow::startDragging() { return m_window.startSystemMove(); }

void QuickDesktopWindow::setFullScreen(bool fullScreen) {
  m_window.setWindowStates(fullScreen ? Qt::WindowFullScreen : Qt::WindowNoState);
}

bool QuickDesktopWindow::isFullScreen() const {
  return m_window.windowStates().testFlag(Qt::WindowFullScreen);
}

void QuickDesktopWindow::close() { m_window.close(); }

void QuickDesktopWindow::destroy() {
  m_window.close();
  // Frees the native window even if the close was declined. The QQuickWindow object itself
  // remains, so m_window still refers to a live object.
  m_window.destroy();
}

void registerWindowManagerPlugin(PluginRegistrar& registrar) {
  registrar.publish(std::make_unique<QuickDesktopWindow>(registrar.window()));
}

}  // namespace tarvio::plugins

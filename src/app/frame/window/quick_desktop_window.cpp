/*
 * Drives a Qt Quick window through the DesktopWindow interface and reports its state changes and
 * close requests to listeners. A close event is held back and handed to the close listener,
 * whereas destroy() first sets a flag that lets its own close pass. Showing needs both a request
 * and no hold, in whichever order they come.
 */
#include "frame/window/quick_desktop_window.h"

#include <QCoro/QCoroTask>

#include <QEvent>
#include <QScreen>

namespace tarvio::frame {

// The window must not be null here; it is not owned through this pointer, which turns null by
// itself when the window is deleted.
QuickDesktopWindow::QuickDesktopWindow(QQuickWindow* window) : m_window(window) {
  m_window->installEventFilter(this);
  QObject::connect(m_window, &QWindow::windowStateChanged, this, [this] { reportState(); });
  // Watched as well as the window state, because state() derives hidden from visibility.
  QObject::connect(m_window, &QWindow::visibleChanged, this, [this] { reportState(); });
}

QuickDesktopWindow::~QuickDesktopWindow() {
  if (m_window) m_window->removeEventFilter(this);
}

void QuickDesktopWindow::setSize(QSize size) { m_window->resize(size); }
void QuickDesktopWindow::setMinimumSize(QSize size) { m_window->setMinimumSize(size); }

void QuickDesktopWindow::center() {
  if (QScreen* screen = m_window->screen()) {
    const QRect area = screen->availableGeometry();
    // Uses the present size, so resize first. A 1000 by 600 window on a free area of 1920 by 1080
    // at the origin goes to 459, 239.
    m_window->setPosition(area.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
  }
}

void QuickDesktopWindow::setTitle(const QString& title) { m_window->setTitle(title); }

void QuickDesktopWindow::setTitleBarHidden(bool hidden) {
  m_window->setFlag(Qt::FramelessWindowHint, hidden);
}

void QuickDesktopWindow::showWhenReady() {
  m_showRequested = true;
  if (m_showHeld) return;
  m_window->show();
  m_window->requestActivate();
}

void QuickDesktopWindow::holdShow(bool held) {
  m_showHeld = held;
  // The request is not cleared after showing, so a later release shows and activates the window
  // again.
  if (!held && m_showRequested) showWhenReady();
}

void QuickDesktopWindow::minimize() { m_window->showMinimized(); }
void QuickDesktopWindow::maximize() { m_window->showMaximized(); }
void QuickDesktopWindow::restore() { m_window->showNormal(); }

void QuickDesktopWindow::setFullScreen(bool fullScreen) {
  if (fullScreen) {
    m_window->showFullScreen();
  } else {
    m_window->showNormal();
  }
}

bool QuickDesktopWindow::isFullScreen() const {
  return m_window && m_window->windowState() == Qt::WindowFullScreen;
}

void QuickDesktopWindow::startDragging() {
  if (m_window) m_window->startSystemMove();
}

QCoro::Task<void> QuickDesktopWindow::destroy() {
  // Must come before close(), whose visibility change would otherwise be reported as a state.
  m_destroying = true;
  if (m_window) {
    m_window->removeEventFilter(this);
    m_window->close();
    // Deletion waits for the event loop, so handlers of this window still on the stack can finish.
    m_window->deleteLater();
  }
  co_return;
}

DesktopWindow::State QuickDesktopWindow::state() const {
  // Tested first, since a hidden window still carries a window state.
  if (!m_window || !m_window->isVisible()) return State::hidden;
  switch (m_window->windowState()) {
    case Qt::WindowMinimized:
      return State::minimized;
    case Qt::WindowMaximized:
      return State::maximized;
    case Qt::WindowFullScreen:
      return State::fullScreen;
    default:
      return State::normal;
  }
}

void QuickDesktopWindow::setStateListener(std::function<void(State)> listener) {
  m_stateListener = std::move(listener);
}

void QuickDesktopWindow::setCloseRequestListener(std::function<void()> listener) {
  m_closeListener = std::move(listener);
}

void QuickDesktopWindow::reportState() {
  if (m_stateListener && !m_destroying) m_stateListener(state());
}

bool QuickDesktopWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window && event->type() == QEvent::Close && !m_destroying && m_closeListener) {
    event->ignore();
    m_closeListener();
    // Ignoring the event refuses the close, and returning true keeps it from reaching the window.
    // Without a close listener the event passes through and the window closes as usual.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvio::frame

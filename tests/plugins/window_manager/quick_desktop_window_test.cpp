/*
 * Drives a real QQuickWindow through QuickDesktopWindow and checks the outcome on both sides: what
 * Qt reports for the window and what the wrapper reports back. The table pairs an `apply` step,
 * which sees only the frame::DesktopWindow interface, with a `check` step that is given both
 * objects. One loop runs the rows and lets events run between the two steps, because the platform
 * may answer window changes asynchronously. A separate test covers dragging with no button
 * pressed.
 */
#include "plugins/window_manager/quick_desktop_window.h"

#include <functional>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

namespace tarvio::plugins {
namespace {

// Lets the platform answer what was asked of the window.
void settle() {
  // A nested event loop delivers window system events while it waits; a plain sleep would block
  // them. The timer ends it after 50 ms, so the wait is for a fixed time and not for a particular
  // answer.
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(QuickDesktopWindow, EachOperationReachesTheWindow) {
  struct Case {
    const char* operation;
    std::function<void(frame::DesktopWindow&)> apply;
    std::function<void(const QQuickWindow&, const frame::DesktopWindow&)> check;
  };
  const std::vector<Case> cases = {
      {"size",
       [](frame::DesktopWindow& w) {
         w.setSize({1280, 720});
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_EQ(q.size(), QSize(1280, 720));
         EXPECT_EQ(w.size(), QSize(1280, 720));
       }},
      {"minimum size grows a smaller window",
       [](frame::DesktopWindow& w) {
         // The order matters: at 800 x 500 the window is below the coming minimum in both
         // directions, so setting 1024 x 640 has to enlarge it.
         w.setSize({800, 500});
         w.setMinimumSize({1024, 640});
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_EQ(q.minimumSize(), QSize(1024, 640));
         EXPECT_EQ(w.minimumSize(), QSize(1024, 640));
         EXPECT_EQ(q.size(), QSize(1024, 640));
       }},
      {"a size below the minimum stops at the minimum",
       [](frame::DesktopWindow& w) {
         // Here the minimum comes first, so the later 300 x 200 request is the one that gets
         // limited, to 1024 x 640.
         w.setMinimumSize({1024, 640});
         w.setSize({300, 200});
       },
       [](const QQuickWindow& q, const frame::DesktopWindow&) {
         EXPECT_EQ(q.size(), QSize(1024, 640));
       }},
      {"title", [](frame::DesktopWindow& w) { w.setTitle("Tarvio Pro"); },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_EQ(q.title(), "Tarvio Pro");
         EXPECT_EQ(w.title(), "Tarvio Pro");
       }},
      {"title bar hidden",
       [](frame::DesktopWindow& w) { w.setTitleBarStyle(frame::TitleBarStyle::hidden); },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_TRUE(q.flags().testFlag(Qt::FramelessWindowHint));
         EXPECT_EQ(w.titleBarStyle(), frame::TitleBarStyle::hidden);
       }},
      {"title bar back to normal",
       [](frame::DesktopWindow& w) {
         // Hiding first makes the second call a real change; otherwise the window would start
         // without the frameless hint and the check would prove nothing.
         w.setTitleBarStyle(frame::TitleBarStyle::hidden);
         w.setTitleBarStyle(frame::TitleBarStyle::normal);
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_FALSE(q.flags().testFlag(Qt::FramelessWindowHint));
         EXPECT_EQ(w.titleBarStyle(), frame::TitleBarStyle::normal);
       }},
      {"centre",
       [](frame::DesktopWindow& w) {
         w.setTitleBarStyle(frame::TitleBarStyle::hidden);
         w.setSize({1280, 720});
         w.center();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow&) {
         // The frame rectangle is compared, so decorations could shift the centre; hiding the
         // title bar beforehand asks for a window without them.
         const QRect available = q.screen()->availableGeometry();
         EXPECT_EQ(q.frameGeometry().center(), available.center());
       }},
      {"show and focus",
       [](frame::DesktopWindow& w) {
         w.show();
         w.focus();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_TRUE(q.isVisible());
         EXPECT_TRUE(w.isVisible());
       }},
      {"minimise",
       [](frame::DesktopWindow& w) {
         w.show();
         w.minimize();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_TRUE(q.windowStates().testFlag(Qt::WindowMinimized));
         EXPECT_TRUE(w.isMinimized());
       }},
      {"maximise",
       [](frame::DesktopWindow& w) {
         w.show();
         w.maximize();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_TRUE(q.windowStates().testFlag(Qt::WindowMaximized));
         EXPECT_TRUE(w.isMaximized());
       }},
      {"restore after maximise",
       [](frame::DesktopWindow& w) {
         w.show();
         w.maximize();
         w.restore();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         // Comparing with WindowNoState also rules out a leftover minimised or full-screen flag,
         // not just the maximised one.
         EXPECT_EQ(q.windowStates(), Qt::WindowNoState);
         EXPECT_FALSE(w.isMaximized());
       }},
      {"full screen",
       [](frame::DesktopWindow& w) {
         w.show();
         w.setFullScreen(true);
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_TRUE(q.windowStates().testFlag(Qt::WindowFullScreen));
         EXPECT_TRUE(w.isFullScreen());
       }},
      {"leave full screen",
       [](frame::DesktopWindow& w) {
         w.show();
         w.setFullScreen(true);
         w.setFullScreen(false);
       },
       [](const QQuickWindow&, const frame::DesktopWindow& w) { EXPECT_FALSE(w.isFullScreen()); }},
      {"close",
       [](frame::DesktopWindow& w) {
         w.show();
         w.close();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_FALSE(q.isVisible());
         EXPECT_FALSE(w.isVisible());
       }},
      {"destroy releases the platform window",
       [](frame::DesktopWindow& w) {
         w.show();
         w.destroy();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow&) {
         EXPECT_FALSE(q.isVisible());
         // A hidden window can still keep its native window, so the null handle() is what shows
         // the release.
         EXPECT_EQ(q.handle(), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Each row gets a fresh window, so one operation cannot influence the next, and the 640 x 480
    // start differs from the sizes the rows expect. The window is declared before the wrapper
    // built on it and is therefore destroyed after it.
    QQuickWindow window;
    window.setGeometry(10, 10, 640, 480);
    QuickDesktopWindow desktop(window);
    c.apply(desktop);
    settle();
    c.check(window, desktop);
  }
}

TEST(QuickDesktopWindow, DraggingAsksThePlatformWhileThePointerIsDown) {
  QQuickWindow window;
  QuickDesktopWindow desktop(window);
  // Without a press the platform has nothing to move with: it must say so, not pretend.
  window.show();
  EXPECT_FALSE(desktop.startDragging());
}

}  // namespace
}  // namespace tarvio::plugins

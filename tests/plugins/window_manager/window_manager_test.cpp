/*
 * Registers the window manager plug-in through a registrar made for these tests and works on the
 * service it publishes. The registrar hands the plug-in a QQuickWindow and keeps the published
 * object, which is then cast to frame::QuickDesktopWindow. One test releases the show hold,
 * applies an operation, lets events run and checks the Qt window and, in some rows, the service's
 * state. The other leaves the hold in place at first, to check that a show request is recorded and
 * carried out on release.
 */
#include "plugins/window_manager/window_manager.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include "frame/window/quick_desktop_window.h"
#include "plugins/plugin_names.h"

namespace tarvio::plugins {
namespace {

using State = frame::DesktopWindow::State;

// Lets the platform answer what was asked of the window.
void settle() {
  // Runs events for 50 ms rather than sleeping, so replies from the window system can be processed
  // before a check reads the window.
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
}

// A registrar that keeps what the plug-in publishes.
class KeepingRegistrar : public PluginRegistrar {
 public:
  // Keeps only a reference, so the window must outlive the registrar; the tests declare it first.
  explicit KeepingRegistrar(QQuickWindow& window) : m_window(window) {}
  std::string_view name() const override { return kWindowManagerRegistrarName; }
  QQuickWindow& window() const override { return m_window; }
  void publish(std::unique_ptr<frame::PluginService> service) override {
    // Takes ownership, so a raw pointer to the service is valid only while this registrar keeps
    // it; a second publish would destroy the first service.
    published = std::move(service);
  }
  std::unique_ptr<frame::PluginService> published;

 private:
  QQuickWindow& m_window;
};

frame::QuickDesktopWindow* publishedWindow(KeepingRegistrar& registrar) {
  registerWindowManagerPlugin(registrar);
  // The cast gives null both when nothing was published and when the service has another type, so
  // the callers assert on it before use.
  return dynamic_cast<frame::QuickDesktopWindow*>(registrar.published.get());
}

TEST(WindowManagerPlugin, EachOperationReachesTheHostWindow) {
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
       [](const QQuickWindow& q, const frame::DesktopWindow&) {
         EXPECT_EQ(q.size(), QSize(1280, 720));
       }},
      {"minimum size",
       [](frame::DesktopWindow& w) {
         w.setMinimumSize({1024, 640});
       },
       [](const QQuickWindow& q, const frame::DesktopWindow&) {
         EXPECT_EQ(q.minimumSize(), QSize(1024, 640));
       }},
      {"title", [](frame::DesktopWindow& w) { w.setTitle("Tarvio Pro"); },
       [](const QQuickWindow& q, const frame::DesktopWindow&) {
         EXPECT_EQ(q.title(), "Tarvio Pro");
       }},
      {"title bar hidden", [](frame::DesktopWindow& w) { w.setTitleBarHidden(true); },
       [](const QQuickWindow& q, const frame::DesktopWindow&) {
         EXPECT_TRUE(q.flags().testFlag(Qt::FramelessWindowHint));
       }},
      {"centre",
       [](frame::DesktopWindow& w) {
         w.setTitleBarHidden(true);
         w.setSize({1280, 720});
         w.center();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow&) {
         const QRect available = q.screen()->availableGeometry();
         // The offsets of both axes are added: one pixel off in x and one in y gives 1 + 1 = 2 and
         // passes, while 2 + 1 = 3 fails.
         EXPECT_LE((q.frameGeometry().center() - available.center()).manhattanLength(),
                   2);  // rounding of odd sizes
       }},
      {"minimise",
       [](frame::DesktopWindow& w) {
         w.showWhenReady();
         w.minimize();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_TRUE(q.windowStates().testFlag(Qt::WindowMinimized));
         EXPECT_EQ(w.state(), State::minimized);
       }},
      {"maximise",
       [](frame::DesktopWindow& w) {
         w.showWhenReady();
         w.maximize();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_TRUE(q.windowStates().testFlag(Qt::WindowMaximized));
         EXPECT_EQ(w.state(), State::maximized);
       }},
      {"restore after maximise",
       [](frame::DesktopWindow& w) {
         w.showWhenReady();
         w.maximize();
         w.restore();
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_EQ(q.windowStates(), Qt::WindowNoState);
         EXPECT_EQ(w.state(), State::normal);
       }},
      {"full screen",
       [](frame::DesktopWindow& w) {
         w.showWhenReady();
         w.setFullScreen(true);
       },
       [](const QQuickWindow& q, const frame::DesktopWindow& w) {
         EXPECT_TRUE(q.windowStates().testFlag(Qt::WindowFullScreen));
         EXPECT_TRUE(w.isFullScreen());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    QQuickWindow window;
    window.setGeometry(10, 10, 640, 480);
    KeepingRegistrar registrar(window);
    frame::QuickDesktopWindow* desktop = publishedWindow(registrar);
    ASSERT_NE(desktop, nullptr);
    // Without this release showWhenReady() would only be recorded, and the rows that minimise,
    // maximise or go full screen would act on a window not yet shown.
    desktop->holdShow(false);
    c.apply(*desktop);
    settle();
    c.check(window, *desktop);
  }
}

// The host shows the window only once it has seen the root scene complete: until then the
// application's "show when ready" is only recorded.
TEST(WindowManagerPlugin, TheShowWaitsForTheHost) {
  QQuickWindow window;
  KeepingRegistrar registrar(window);
  frame::QuickDesktopWindow* desktop = publishedWindow(registrar);
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(desktop->quickWindow(), &window);
  desktop->showWhenReady();
  settle();
  // Events have already run for a while, so the window is expected to be hidden because of the
  // hold, not for lack of event processing.
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(desktop->showRequested());
  // No second showWhenReady() follows: releasing the hold alone has to carry out the recorded
  // request.
  desktop->holdShow(false);
  settle();
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace tarvio::plugins

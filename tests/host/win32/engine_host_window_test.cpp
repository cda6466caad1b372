/*
 * Drives real Win32 windows against the fake engine and checks placement, first showing, plug-in
 * registration, resizing, focus, font changes and shutdown. A typical test creates the engine,
 * then the window over it, sends or posts a message, and reads the outcome from the window itself
 * or from the engine's shared log. The first frame comes on a timer, so tests that need a shown
 * window must pump messages before they look.
 */
#include "host/win32/engine_host_window.h"

#include <string>

#include <gtest/gtest.h>

#include "host/win32/fake_engine.h"
#include "host/win32/win32_host_main.h"
#include "host/win32/window_class_registry.h"
#include "plugins/plugin_names.h"

namespace tarvio::host::win32 {
namespace {

using test::FakeEngine;
using test::pumpUntil;

EngineProject project() { return EngineProject::fromFolder(L"data"); }

RECT outerRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// A RECT is laid out as two POINTs, so mapping 2 points converts both corners from screen to
// parent client coordinates. That makes the result comparable with clientArea().
RECT childRect(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The Windows headers give RECT no equality, and the tests compare whole rectangles.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool classRegistered() {
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  // Looks the class up under the executable's own module, so the answer changes as the host
  // registers and unregisters it.
  return GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClassName, &info) != 0;
}

TEST(EngineHostWindow, PlacesTheWindowByTheDpiOfTheMonitorNearItsOrigin) {
  struct Case {
    unsigned dpi;
    RECT expected;
  };
  // Origin and size both scale by dpi / 96. At 168 the factor is 1.75: 1280 x 720 becomes 2240 x
  // 1260, and the origin 10 becomes 17.5, cut to 17.
  const Case cases[] = {
      {96, {10, 10, 10 + 1280, 10 + 720}},
      {144, {15, 15, 15 + 1920, 15 + 1080}},
      {168, {17, 17, 17 + 2240, 17 + 1260}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    // Declared before the window so that it is destroyed after it: the fake view controller keeps
    // a reference to this engine.
    FakeEngine engine;
    engine.dpi = c.dpi;
    EngineHostWindow window(project(), engine);
    ASSERT_TRUE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
    const RECT rect = outerRect(window.handle());
    EXPECT_TRUE(rect == c.expected) << rect.left << "," << rect.top << " " << rect.right - rect.left
                                    << "x" << rect.bottom - rect.top;
    wchar_t title[64] = {};
    GetWindowTextW(window.handle(), title, 64);
    EXPECT_EQ(std::wstring(title), L"tarvio_app");
  }
}

TEST(EngineHostWindow, StaysHiddenUntilTheEnginesFirstFrame) {
  FakeEngine engine;
  EngineHostWindow window(project(), engine);
  ASSERT_TRUE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
  EXPECT_FALSE(IsWindowVisible(window.handle()));
  EXPECT_EQ(GetParent(engine.log->view), window.handle());
  // The engine must be created at the client size, which is smaller than the outer 1280 x 720 by
  // the frame and title bar.
  const RECT client = window.clientArea();
  EXPECT_EQ(engine.log->width, client.right - client.left);
  EXPECT_EQ(engine.log->height, client.bottom - client.top);
  // The frame timer fires only while messages are pumped, so the window cannot have been shown
  // before this point.
  ASSERT_TRUE(pumpUntil([&] { return engine.log->firstFrameDrawn; }));
  EXPECT_TRUE(IsWindowVisible(window.handle()));
}

TEST(EngineHostWindow, AFailedEngineMeansNoWindowEverShown) {
  struct Case {
    const char* name;
    bool engine;
    bool view;
  };
  // Either half missing must fail creation: a controller without a view, or a view without an
  // engine.
  const Case cases[] = {{"no view", true, false}, {"no engine", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEngine engine;
    engine.makesEngine = c.engine;
    engine.makesView = c.view;
    EngineHostWindow window(project(), engine);
    EXPECT_FALSE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
    // The predicate is never true, so this pumps for the full 200 ms and gives a late frame the
    // chance to show the window wrongly.
    pumpUntil([] { return false; }, 200);
    // A null handle and a hidden window are both accepted; what counts is that nothing is visible.
    EXPECT_FALSE(window.handle() != nullptr && IsWindowVisible(window.handle()));
    EXPECT_TRUE(engine.log->registrars.empty());
    EXPECT_EQ(runHostMain(engine, {}), 1);
  }
}

TEST(EngineHostWindow, RegistersTheTenPluginsInOrderBeforeShowing) {
  FakeEngine engine;
  EngineHostWindow window(project(), engine);
  ASSERT_TRUE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
  const std::vector<std::string> expected(plugins::kHostPluginNames.begin(),
                                          plugins::kHostPluginNames.end());
  EXPECT_EQ(engine.log->registrars, expected);
}

TEST(EngineHostWindow, KeepsTheViewFillingTheClientArea) {
  FakeEngine engine;
  EngineHostWindow window(project(), engine);
  ASSERT_TRUE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
  // SWP_NOMOVE makes the zero position ignored, so the size alone changes.
  SetWindowPos(window.handle(), nullptr, 0, 0, 900, 600,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(childRect(engine.log->view) == window.clientArea());
}

TEST(EngineHostWindow, TakesTheSuggestedRectangleWhenTheDpiChanges) {
  FakeEngine engine;
  EngineHostWindow window(project(), engine);
  ASSERT_TRUE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
  // Differs from the created window in origin as well as size, so rescaling the old rectangle in
  // place would not pass.
  RECT suggested{40, 50, 40 + 1920, 50 + 1080};
  SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_TRUE(outerRect(window.handle()) == suggested);
  EXPECT_TRUE(childRect(engine.log->view) == window.clientArea());
}

TEST(EngineHostWindow, ActivationFocusesTheView) {
  FakeEngine engine;
  EngineHostWindow window(project(), engine);
  ASSERT_TRUE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
  ASSERT_TRUE(pumpUntil([&] { return engine.log->firstFrameDrawn; }));
  // Moves the focus to the top-level window first, so a focus already on the view cannot satisfy
  // the check below.
  SetFocus(window.handle());
  SendMessageW(window.handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), engine.log->view);
}

TEST(EngineHostWindow, AFontChangeReachesTheEngineFirst) {
  struct Case {
    const char* name;
    bool engineHandles;
    int reloads;
  };
  // The host reloads the fonts itself only when the engine leaves the message unhandled.
  const Case cases[] = {{"left to the host", false, 1}, {"handled by the engine", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEngine engine;
    if (c.engineHandles) {
      engine.handledMessages = {WM_FONTCHANGE};
    }
    EngineHostWindow window(project(), engine);
    ASSERT_TRUE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
    // Creating the window can already log messages; after clearing, front() is the first one since
    // the font change was sent.
    engine.log->messages.clear();
    SendMessageW(window.handle(), WM_FONTCHANGE, 0, 0);
    // Stops the test here on an empty log, where front() would be undefined.
    ASSERT_FALSE(engine.log->messages.empty());
    EXPECT_EQ(engine.log->messages.front(), static_cast<UINT>(WM_FONTCHANGE));
    EXPECT_EQ(engine.log->fontReloads, c.reloads);
  }
}

TEST(EngineHostWindow, ClosingReleasesTheEngineEndsTheLoopAndTheClassGoesWithTheLastWindow) {
  FakeEngine engine;
  {
    EngineHostWindow window(project(), engine);
    ASSERT_TRUE(window.create(L"tarvio_app", {10, 10}, {1280, 720}));
    window.setQuitOnClose(true);
    EXPECT_TRUE(classRegistered());
    ASSERT_TRUE(pumpUntil([&] { return engine.log->firstFrameDrawn; }));
    PostMessageW(window.handle(), WM_CLOSE, 0, 0);
    MSG message;
    BOOL result = 0;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error. Both end the loop, and the check of
    // result below tells them apart.
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
      DispatchMessageW(&message);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_EQ(engine.log->controllersReleased, engine.log->controllersMade);
    // The window is gone but its object still lives, and the class stays registered until that
    // object is destroyed at the end of this block.
    EXPECT_TRUE(classRegistered());
  }
  EXPECT_EQ(activeWindowCount(), 0);
  EXPECT_FALSE(classRegistered());
}

TEST(Win32HostMain, RunsUntilTheWindowClosesAndHandsOnTheArguments) {
  FakeEngine engine;
  // Without this nothing would close the window, and runHostMain would stay in its message loop.
  engine.closeAfterFirstFrame = true;
  const std::vector<std::string> arguments = {"--x", "\xc3\xbc \xc3\x9f"};
  EXPECT_EQ(runHostMain(engine, arguments), 0);
  EXPECT_TRUE(engine.log->firstFrameDrawn);
  EXPECT_EQ(engine.log->arguments, arguments);
  EXPECT_EQ(engine.log->controllersReleased, 1);
}

}  // namespace
}  // namespace tarvio::host::win32

/*
 * Stands in for the real engine: a view controller owns a plain STATIC window as the view and
 * notes what the host does in a log shared with the test. forceRedraw starts a timer whose tick
 * plays the first frame, runs the host's callback and, if asked, posts a close to the top-level
 * window. Ticks arrive only while the thread pumps messages, which pumpUntil does for tests
 * without a loop of their own.
 */
#include "host/win32/fake_engine.h"

#include <algorithm>
#include <map>

namespace tarvio::host::win32::test {

namespace {

class FakeRegistrar : public EnginePluginRegistrar {};

class FakeViewController : public EngineViewController {
 public:
  FakeViewController(const FakeEngine& engine, int width, int height)
      : m_engine(engine), m_log(engine.log) {
    ++m_log->controllersMade;
    m_log->width = width;
    m_log->height = height;
    if (engine.makesView) {
      // Message-only until the host makes it its child.
      m_view = CreateWindowExW(0, L"STATIC", L"view", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                               HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
      m_log->view = m_view;
    }
  }

  ~FakeViewController() override {
    // A tick still to come must not find this object in the map once it is gone.
    if (m_timer != 0) {
      KillTimer(nullptr, m_timer);
      controllers().erase(m_timer);
    }
    if (m_view != nullptr) {
      DestroyWindow(m_view);
    }
    ++m_log->controllersReleased;
  }

  bool hasEngine() const override { return m_engine.makesEngine; }
  HWND viewWindow() const override { return m_view; }

  // Logs the message before deciding, so tests see handled and unhandled ones alike. Zero ends its
  // handling, while nullopt leaves it to the host.
  std::optional<LRESULT> handleTopLevelMessage(HWND, UINT message, WPARAM, LPARAM) override {
    m_log->messages.push_back(message);
    const auto& handled = m_engine.handledMessages;
    if (std::find(handled.begin(), handled.end(), message) != handled.end()) {
      return 0;
    }
    return std::nullopt;
  }

  void reloadSystemFonts() override { ++m_log->fontReloads; }

  EnginePluginRegistrar& registrarForName(std::string_view name) override {
    m_log->registrars.emplace_back(name);
    return m_registrar;
  }

  void setNextFrameCallback(std::function<void()> callback) override {
    m_nextFrame = std::move(callback);
  }

  void forceRedraw() override {
    // Without a window the system picks the timer id and ignores the 0 passed in, so the returned
    // id is the key that leads onTimer back to this object.
    m_timer = SetTimer(nullptr, 0, 30, &FakeViewController::onTimer);
    controllers()[m_timer] = this;
  }

 private:
  static std::map<UINT_PTR, FakeViewController*>& controllers() {
    static std::map<UINT_PTR, FakeViewController*> map;
    return map;
  }

  static void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = controllers().find(id);
    if (found == controllers().end()) {
      return;
    }
    FakeViewController* self = found->second;
    // A Windows timer repeats until killed; stopping it here makes the first frame happen once.
    KillTimer(nullptr, id);
    controllers().erase(found);
    self->m_timer = 0;
    self->m_log->firstFrameDrawn = true;
    // Moved out, and the close flag and root window read, before the callback runs, so nothing
    // below touches self after host code has run.
    auto callback = std::move(self->m_nextFrame);
    const bool close = self->m_engine.closeAfterFirstFrame;
    HWND top = GetAncestor(self->m_view, GA_ROOT);
    if (callback) {
      callback();
    }
    if (close) {
      // Posted, not sent, so the window closes from the message loop and not inside this timer
      // callback.
      PostMessageW(top, WM_CLOSE, 0, 0);
    }
  }

  const FakeEngine& m_engine;
  std::shared_ptr<FakeEngineLog> m_log;
  HWND m_view = nullptr;
  UINT_PTR m_timer = 0;
  FakeRegistrar m_registrar;
  std::function<void()> m_nextFrame;
};

}  // namespace

std::unique_ptr<EngineViewController> FakeEngine::createViewController(
    int width, int height, const EngineProject& project) {
  log->arguments = project.entrypointArguments;
  return std::make_unique<FakeViewController>(*this, width, height);
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  // The condition is tested before the clock, so one that already holds succeeds without pumping,
  // even with a time-out of 0.
  while (!done()) {
    if (GetTickCount64() > end) {
      return false;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  }
  return true;
}

}  // namespace tarvio::host::win32::test

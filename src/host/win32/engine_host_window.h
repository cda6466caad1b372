/*
 * Ties the lifetime of an engine view to a native window through the base class's create, message
 * and destroy hooks.
 */
#pragma once

#include <memory>
#include <span>

#include "host/engine_project.h"
#include "host/win32/engine_embedding.h"
#include "host/win32/win32_host_plugins.h"
#include "host/win32/win32_window.h"

namespace tarvio::host::win32 {

// The main window: the engine's view as its child, shown with the engine's first frame.
class EngineHostWindow : public Win32Window {
 public:
  EngineHostWindow(EngineProject project, EngineEmbedding& embedding,
                   std::span<const Win32HostPlugin> plugins = win32HostPlugins());
  ~EngineHostWindow() override;

  bool hasViewController() const { return m_controller != nullptr; }

 protected:
  LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool createHook() override;
  void destroyHook() override;

 private:
  // Kept because the engine starts only in createHook(), after construction.
  EngineProject m_project;
  // Not owned: the embedding must outlive the window, whose DPI callback uses it too.
  EngineEmbedding& m_embedding;
  std::span<const Win32HostPlugin> m_plugins;
  // Null before createHook() and after destroyHook().
  std::unique_ptr<EngineViewController> m_controller;
};

}  // namespace tarvio::host::win32

#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <windows.h>

namespace tarvio::host::win32 {

// What a plug-in's registration function receives from the engine.
class EnginePluginRegistrar {
 public:
  virtual ~EnginePluginRegistrar() = default;
};

// The engine's view in a window; releasing it shuts the engine down.
class EngineViewController {
 public:
  virtual ~EngineViewController() = default;

  virtual bool hasEngine() const = 0;
  // None when the engine made no view.
  virtual HWND viewWindow() const = 0;
  // The result when the engine handled the top-level window's message.
  virtual std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wparam,
                                                       LPARAM lparam) = 0;
  virtual void reloadSystemFonts() = 0;
  virtual EnginePluginRegistrar& registrarForName(std::string_view name) = 0;
  // Called once, after the next frame the engine draws.
  virtual void setNextFrameCallback(std::function<void()> callback) = 0;
  virtual void forceRedraw() = 0;
};

}  // namespace tarvio::host::win32

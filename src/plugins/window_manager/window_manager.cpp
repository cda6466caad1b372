/*
 * Creates the frame's desktop window service for the registrar's window and publishes it.
 */
#include "plugins/window_manager/window_manager.h"

#include <memory>

#include "frame/window/quick_desktop_window.h"

namespace tarvio::plugins {

void registerWindowManagerPlugin(PluginRegistrar& registrar) {
  auto window = std::make_unique<frame::QuickDesktopWindow>(&registrar.window());
  // Set before publishing, so nobody can reach the service while its show is not yet held.
  window->holdShow(true);
  registrar.publish(std::move(window));
}

}  // namespace tarvio::plugins

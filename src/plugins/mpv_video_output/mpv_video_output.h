#pragma once

#include <string_view>

#include "frame/plugin_services.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::plugins {

// libmpv pictures in the window's scene: the surfaces module, over the window's OpenGL.
class MpvVideoOutput : public frame::PluginService {
 public:
  static constexpr std::string_view kSurfacesModule = "Tarvio.Playback.Surfaces";

  explicit MpvVideoOutput(bool openGl) : m_openGl(openGl) {}

  // libmpv's render interface needs the window to draw through OpenGL.
  bool isAvailable() const { return m_openGl; }

 private:
  bool m_openGl;
};

void registerMpvVideoOutputPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins

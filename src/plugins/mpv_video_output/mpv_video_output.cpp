/*
 * Publishes the video output service with a note of whether Qt Quick draws through OpenGL.
 */
#include "plugins/mpv_video_output/mpv_video_output.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace tarvio::plugins {

void registerMpvVideoOutputPlugin(PluginRegistrar& registrar) {
  (void)registrar.window();
  // Read once at registration: isAvailable() repeats this answer for as long as the service lives.
  const bool openGl = QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
  registrar.publish(std::make_unique<MpvVideoOutput>(openGl));
}

}  // namespace tarvio::plugins

/*
 * Chooses who opens an address: fromServices() takes the host's service if one is published and
 * else falls back to the desktop's launcher. With the host's service, open() hands on only what
 * canOpen() accepts.
 */
#include "frame/device/plugin_url_launcher.h"

#include <QString>

#include "playback/trailers/desktop_url_launcher.h"

namespace tarvio::frame {

// Only a reference is kept, so the service must outlive this launcher.
PluginUrlLauncher::PluginUrlLauncher(const UrlLaunchService& service) : m_service(service) {}

std::shared_ptr<playback::UrlLauncher> PluginUrlLauncher::fromServices(
    const PlatformServices* services) {
  const auto* service =
      services && services->plugins
          ? services->plugins->get<UrlLaunchService>(UrlLaunchService::kRegistrarName)
          : nullptr;
  if (service) return std::make_shared<PluginUrlLauncher>(*service);
  return std::make_shared<playback::DesktopUrlLauncher>();
}

bool PluginUrlLauncher::canOpen(const std::string& url) const {
  // The same rule as the desktop's launcher: https with a host, nothing else.
  return playback::DesktopUrlLauncher().canOpen(url);
}

bool PluginUrlLauncher::open(const std::string& url) {
  // A plain http address stops here, although the service itself would take it.
  return canOpen(url) && m_service.launch(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

}  // namespace tarvio::frame

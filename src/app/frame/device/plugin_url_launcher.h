#pragma once

#include <memory>
#include <string>

#include "frame/device/platform_services.h"
#include "frame/device/url_launch_service.h"
#include "playback/trailers/url_launcher.h"

namespace tarvio::frame {

// Playback's launcher of addresses over the host's url_launcher plug-in: only https addresses
// with a host go to it.
class PluginUrlLauncher : public playback::UrlLauncher {
 public:
  explicit PluginUrlLauncher(const UrlLaunchService& service);

  // The plug-in's launcher when the host has one, else the desktop's own.
  static std::shared_ptr<playback::UrlLauncher> fromServices(const PlatformServices* services);

  bool canOpen(const std::string& url) const override;
  bool open(const std::string& url) override;

 private:
  const UrlLaunchService& m_service;
};

}  // namespace tarvio::frame

/*
 * Passes no services, so fromServices() takes its fallback and gives the desktop's launcher.
 */
#include "frame/device/url_launcher_provider.h"

#include "frame/device/plugin_url_launcher.h"

namespace tarvio::frame {

const ServiceProvider<playback::UrlLauncher> urlLauncherProvider(
    "urlLauncherProvider",
    [](support::state::Ref&) { return PluginUrlLauncher::fromServices(nullptr); });

}  // namespace tarvio::frame

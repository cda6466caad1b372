/*
 * Holds the fixed table that pairs each registrar name with its plug-in's registration function,
 * and runs it against a PluginRegistry. The table is built at compile time and checked there
 * against the shared name list, so a row added, dropped or moved on one side alone stops the
 * build.
 */
#include "host/host_plugins.h"

#include <array>

#include "host/plugin_registry.h"
#include "plugins/audio_player/audio_player.h"
#include "plugins/connectivity/connectivity.h"
#include "plugins/credential_store/credential_store.h"
#include "plugins/mpv_libraries/mpv_libraries.h"
#include "plugins/mpv_video_output/mpv_video_output.h"
#include "plugins/plugin_names.h"
#include "plugins/screen_brightness/screen_brightness.h"
#include "plugins/screen_info/screen_info.h"
#include "plugins/url_launcher/url_launcher.h"
#include "plugins/volume_control/volume_control.h"
#include "plugins/window_manager/window_manager.h"

namespace tarvio::host {

namespace {
// Row order is registration order. It also shapes teardown, since the registry releases services
// from the last published to the first.
constexpr std::array kHostPlugins{
    HostPlugin{plugins::kAudioPlayerRegistrarName, plugins::registerAudioPlayerPlugin},
    HostPlugin{plugins::kConnectivityRegistrarName, plugins::registerConnectivityPlugin},
    HostPlugin{plugins::kCredentialStoreRegistrarName, plugins::registerCredentialStorePlugin},
    HostPlugin{plugins::kMpvLibrariesRegistrarName, plugins::registerMpvLibrariesPlugin},
    HostPlugin{plugins::kMpvVideoOutputRegistrarName, plugins::registerMpvVideoOutputPlugin},
    HostPlugin{plugins::kScreenBrightnessRegistrarName, plugins::registerScreenBrightnessPlugin},
    HostPlugin{plugins::kScreenInfoRegistrarName, plugins::registerScreenInfoPlugin},
    HostPlugin{plugins::kUrlLauncherRegistrarName, plugins::registerUrlLauncherPlugin},
    HostPlugin{plugins::kVolumeControlRegistrarName, plugins::registerVolumeControlPlugin},
    HostPlugin{plugins::kWindowManagerRegistrarName, plugins::registerWindowManagerPlugin},
};

// The same plug-ins in the same order as the Windows host registers them.
static_assert([] {
  for (std::size_t i = 0; i < kHostPlugins.size(); ++i) {
    if (kHostPlugins[i].registrarName != plugins::kHostPluginNames[i]) {
      return false;
    }
  }
  // The loop alone would accept a table that is only the start of the name list: nine rows against
  // ten names would all match, and only the sizes would differ.
  return kHostPlugins.size() == plugins::kHostPluginNames.size();
}());
}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const HostPlugin> hostPlugins() { return kHostPlugins; }

void registerHostPlugins(PluginRegistry& registry) {
  for (const HostPlugin& plugin : kHostPlugins) {
    // A plug-in's registrar is made, or found again, just before its function runs.
    plugin.registerPlugin(registry.registrar(plugin.registrarName));
  }
}

}  // namespace tarvio::host

// The application code as one shared library; the host program loads it from its data folder.
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QQmlEngine>
#include <QStringList>

#include "data/app_version.h"
#include "frame/app_entry.h"
#include "frame/app_library_entry.h"
#include "frame/common/frame_hooks.h"
#include "frame/desktop_window.h"
#include "frame/device/platform_services.h"
#include "frame/device/screen_brightness_control.h"
#include "frame/startup/boot_sound_provider.h"
#include "offline/offline_download_providers.h"
#include "plugins/connectivity/offline_connection_probe.h"
#include "plugins/screen_brightness/screen_brightness.h"
#include "radio/radio_providers.h"
#include "settings/app_update_hooks.h"
#include "settings/user_sync_hooks.h"
#include "shell/still_picture.h"
#include "sports/sport_home_card_providers.h"
#include "support/state/provider_container.h"

namespace tarvio {

namespace {

std::unique_ptr<frame::AppEntry> g_entry;
frame::PlatformServices g_services;

// The higher subsystems' parts of the frame's hooks, in their least forms until they land.
frame::FrameHooks installedHooks() {
  frame::FrameHooks hooks;
  hooks.initializeDownloadNotifications = [](support::state::ProviderContainer& container) {
    container.read(offline::offlineDownloadNotificationsProvider)->initialize();
  };
  hooks.resumeOfflineDownloadsForSession = offline::resumeOfflineDownloadsForSession;
  settings::AppUpdateHooks::installInto(hooks);
  settings::UserSyncHooks::installInto(hooks);
  return hooks;
}

// The downloads ask the host's connectivity plug-in for the network's medium before each
// transfer.
support::state::ProviderOverride offlineConnectionOverride() {
  const auto* connectivity =
      g_services.plugins
          ? g_services.plugins->get<plugins::Connectivity>(plugins::kConnectivityRegistrarName)
          : nullptr;
  return offline::offlineConnectionProbeProvider.overrideWithValue(
      plugins::offlineConnectionProbe(connectivity));
}

// The players' brightness gesture sets the level the host's plug-in holds.
class PluginScreenBrightness : public frame::ScreenBrightnessControl {
 public:
  explicit PluginScreenBrightness(plugins::ScreenBrightness& level) : m_level(level) {}
  double brightness() const override { return m_level.brightness(); }
  void setBrightness(double level) override { m_level.setBrightness(level); }

 private:
  plugins::ScreenBrightness& m_level;
};

std::vector<support::state::ProviderOverride> screenBrightnessOverrides() {
  auto* level = g_services.plugins ? g_services.plugins->get<plugins::ScreenBrightness>(
                                         plugins::kScreenBrightnessRegistrarName)
                                   : nullptr;
  if (!level) return {};
  return {frame::screenBrightnessProvider.overrideWith([level](support::state::Ref&) {
    return std::shared_ptr<frame::ScreenBrightnessControl>(
        std::make_shared<PluginScreenBrightness>(*level));
  })};
}

QCoro::Task<void> run(frame::AppEntry* entry, void (*done)(bool, const char*)) {
  std::string error;
  try {
    co_await entry->start();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  if (done) done(error.empty(), error.c_str());
}

}  // namespace

// The entries the host resolves by name; a Windows DLL that names its exports exports nothing
// else.
#ifdef _WIN32
#define TARVIO_APP_EXPORT __declspec(dllexport)
#else
#define TARVIO_APP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TARVIO_APP_EXPORT const char* tarvioAppVersion() { return data::kAppVersion.data(); }

// Starts the program in the host's engine and window. The window manager object and the
// services stay the host's and must outlive tarvioAppStop(); `done` reports the end of the start
// (false and a reason when a step before the root application failed).
extern "C" TARVIO_APP_EXPORT void tarvioAppStart(QQmlEngine* engine, frame::DesktopWindow* window,
                                                 const QStringList* arguments,
                                                 const frame::PlatformServices* services,
                                                 void (*done)(bool ok, const char* error)) {
  // The per-user data folder (and so the database) is named after these.
  QCoreApplication::setOrganizationName(QStringLiteral("Tarvio"));
  QCoreApplication::setApplicationName(QStringLiteral("Tarvio Pro"));
  if (services) g_services = *services;
  // The splash's large pictures decode on workers while the database opens and the root
  // compiles, not on the UI thread on the way to the first frame.
  shell::StillPicture::prefetch({QStringLiteral("qrc:/assets/cinema/bg_nebula.png"),
                                 QStringLiteral("qrc:/assets/branding/logo_tarvio.png")});
  std::vector<support::state::ProviderOverride> overrides{radio::radioStopActionOverride(),
                                                          offlineConnectionOverride(),
                                                          offline::offlinePlayPathSlotOverride()};
  // The boot sounds play on their own audio-only cores, which end with the container.
  overrides.push_back(frame::bootSoundServiceProvider.overrideWith([](support::state::Ref&) {
    return std::make_shared<frame::BootSoundService>(frame::BootSoundService::soundCores());
  }));
  for (auto& sportCard : sports::sportHomeCardOverrides())
    overrides.push_back(std::move(sportCard));
  for (auto& brightness : screenBrightnessOverrides()) overrides.push_back(std::move(brightness));
  frame::FrameHooks hooks = installedHooks();
  hooks.markStart = g_services.markStart;
  g_entry =
      std::make_unique<frame::AppEntry>(*engine, *window, arguments ? *arguments : QStringList{},
                                        std::move(hooks), std::move(overrides));
  run(g_entry.get(), done);
}

// Ends what tarvioAppStart made (after the event loop has returned).
extern "C" TARVIO_APP_EXPORT void tarvioAppStop() { g_entry.reset(); }

static_assert(std::is_same_v<decltype(&tarvioAppStart), TarvioAppStart>);
static_assert(std::is_same_v<decltype(&tarvioAppStop), TarvioAppStop>);

}  // namespace tarvio

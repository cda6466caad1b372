#include "plugins/mpv_libraries/mpv_libraries.h"

#include <mpv/client.h>

#include <QLoggingCategory>

namespace tarvio::plugins {

namespace {
Q_LOGGING_CATEGORY(lcMpvLibraries, "tarvio.host.mpv")

constexpr unsigned long major(unsigned long version) { return version >> 16; }
}  // namespace

MpvLibraries::MpvLibraries(unsigned long loadedVersion, unsigned long builtVersion)
    : m_loaded(loadedVersion), m_built(builtVersion) {}

bool MpvLibraries::isCompatible() const {
  return major(m_loaded) == major(m_built) && m_loaded >= m_built;
}

void registerMpvLibrariesPlugin(PluginRegistrar& registrar) {
  auto libraries = std::make_unique<MpvLibraries>(mpv_client_api_version(), MPV_CLIENT_API_VERSION);
  if (!libraries->isCompatible()) {
    qCWarning(lcMpvLibraries, "libmpv client API %lu.%lu, built for %lu.%lu: playback may fail",
              major(libraries->loadedVersion()), libraries->loadedVersion() & 0xffff,
              major(MPV_CLIENT_API_VERSION), MPV_CLIENT_API_VERSION & 0xffff);
  }
  registrar.publish(std::move(libraries));
}

}  // namespace tarvio::plugins

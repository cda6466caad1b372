/*
 * Compares the libmpv found at run time with the one the program was compiled against.
 * Registration sets up a check for the moment libmpv opens, which only logs a warning on a
 * mismatch, and publishes a separate service that looks up the loaded version on demand.
 */
#include "plugins/mpv_libraries/mpv_libraries.h"

#include <mpv/client.h>

#include <QLoggingCategory>

#include "playback/mpv_client_loader.h"

namespace tarvio::plugins {

namespace {
Q_LOGGING_CATEGORY(lcMpvLibraries, "tarvio.host.mpv")

constexpr unsigned long major(unsigned long version) { return version >> 16; }
}  // namespace

// With the loaded version given, loadedVersion() does not have to open libmpv.
MpvLibraries::MpvLibraries(unsigned long loadedVersion, unsigned long builtVersion)
    : m_loaded(loadedVersion), m_built(builtVersion) {}

MpvLibraries::MpvLibraries(unsigned long builtVersion) : m_built(builtVersion) {}

unsigned long MpvLibraries::loadedVersion() const {
  // Asking opens libmpv.
  if (!m_loaded) m_loaded = mpv_client_api_version();
  // The first answer is kept, so later calls do not ask libmpv again.
  return *m_loaded;
}

bool MpvLibraries::isCompatible() const {
  const unsigned long loaded = loadedVersion();
  // Built for 2.3 (0x20003), a loaded 2.1 (0x20001) is too old and 3.0 (0x30000) fails on its
  // major version, though the number is larger.
  return major(loaded) == major(m_built) && loaded >= m_built;
}

void registerMpvLibrariesPlugin(PluginRegistrar& registrar) {
  // libmpv opens with the first player, not at start: the check runs then.
  playback::MpvClientLoader::whenOpened([](unsigned long loaded) {
    // A temporary object made from the version just reported; the published service is not
    // involved and keeps its own value.
    if (!MpvLibraries(loaded, MPV_CLIENT_API_VERSION).isCompatible()) {
      qCWarning(lcMpvLibraries, "libmpv client API %lu.%lu, built for %lu.%lu: playback may fail",
                major(loaded), loaded & 0xffff, major(MPV_CLIENT_API_VERSION),
                MPV_CLIENT_API_VERSION & 0xffff);
    }
  });
  registrar.publish(std::make_unique<MpvLibraries>(MPV_CLIENT_API_VERSION));
}

}  // namespace tarvio::plugins

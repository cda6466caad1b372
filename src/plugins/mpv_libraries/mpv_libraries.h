#pragma once

#include <string_view>

#include "frame/plugin_services.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::plugins {

// The libmpv library the program runs with, checked against the interface it was built for.
class MpvLibraries : public frame::PluginService {
 public:
  // Both in libmpv's form: major << 16 | minor.
  MpvLibraries(unsigned long loadedVersion, unsigned long builtVersion);

  unsigned long loadedVersion() const { return m_loaded; }
  // Same major version and at least the minor version the program was built against.
  bool isCompatible() const;

 private:
  unsigned long m_loaded;
  unsigned long m_built;
};

void registerMpvLibrariesPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins

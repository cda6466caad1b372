#pragma once

#include <optional>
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
  // The loaded version read when first asked for.
  explicit MpvLibraries(unsigned long builtVersion);

  unsigned long loadedVersion() const;
  // Same major version and at least the minor version the program was built against.
  bool isCompatible() const;

 private:
  mutable std::optional<unsigned long> m_loaded;
  unsigned long m_built;
};

void registerMpvLibrariesPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins

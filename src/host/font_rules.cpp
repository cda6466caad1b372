#include "host/font_rules.h"

#include <fontconfig/fontconfig.h>

namespace tarvio::host {
namespace {

constexpr char kRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="color"><bool>true</bool></patelt></pattern>
    </rejectfont>
  </selectfont>
  <alias binding="weak"><family>sans-serif</family><default><family>Symbola</family></default></alias>
  <alias binding="weak"><family>serif</family><default><family>Symbola</family></default></alias>
  <alias binding="weak"><family>monospace</family><default><family>Symbola</family></default></alias>
</fontconfig>
)";

}  // namespace

bool FontRules::apply() {
  // The system's configuration files (fonts not yet scanned), then the rules, then the scan: a
  // rejected font never enters the set Qt lists.
  FcConfig* config = FcInitLoadConfig();
  if (!config) return false;
  const bool loaded =
      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRules), FcTrue) &&
      FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration holds its own reference
  return loaded;
}

}  // namespace tarvio::host

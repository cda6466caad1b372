#pragma once

#include <dlfcn.h>

namespace tarvio::test {

// Mesa unloads its software driver at exit, before the leak check: its allocations would show
// up under "<unknown module>", which no suppression can name. Call once before any window to
// keep it loaded (a machine without it loses nothing).
inline void keepGlDriverLoaded() {
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
}

}  // namespace tarvio::test

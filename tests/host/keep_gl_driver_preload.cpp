// Preloaded into the real program by its exit test: Mesa unloads its software driver when the
// display closes, before the leak check at exit, and the driver's own process-wide state would
// then read as leaked under "<unknown module>" (held by the gone driver's globals). Kept loaded,
// that state stays reachable, as in every other test binary.
#include "support/quick/keep_gl_driver.h"

namespace {

[[gnu::constructor]] void keepTheDriver() { tarvio::test::keepGlDriverLoaded(); }

}  // namespace

// The application code as one shared library; the host program loads it from its data folder.
#include "data/app_version.h"

namespace tarvio {

extern "C" __attribute__((visibility("default"))) const char* tarvioAppVersion() {
  return data::kAppVersion.data();
}

}  // namespace tarvio

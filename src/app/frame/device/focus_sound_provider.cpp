/*
 * Makes the shared focus sounds on the environment that UiFocusSound::programEnvironment()
 * supplies.
 */
#include "frame/device/focus_sound_provider.h"

namespace tarvio::frame {

const ServiceProvider<ui::UiFocusSound> uiFocusSoundProvider(
    "uiFocusSoundProvider", [](support::state::Ref&) {
      return std::make_shared<ui::UiFocusSound>(ui::UiFocusSound::programEnvironment());
    });

}  // namespace tarvio::frame

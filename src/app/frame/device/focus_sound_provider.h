#pragma once

#include "frame/common/service_providers.h"
#include "ui/sound/ui_focus_sound.h"

namespace tarvio::frame {

// The program's focus sounds: QSoundEffect players made at the first sound, silent while live
// video or a preview plays. The container owns them; the program's window borrows them.
extern const ServiceProvider<ui::UiFocusSound> uiFocusSoundProvider;

}  // namespace tarvio::frame

#pragma once

#include <functional>

class QQuickWindow;

namespace tarvio::shot {

// The `cosmic-hero` scene: signed in to a loopback test panel whose channels play the media
// server's solid colours; the live lane's second tile is focused and the hero plays its channel
// once the focus has rested. `grab(window, swapped)` writes the PNG; answers the exit code.
int cosmicHeroShot(int width, int height, const std::function<int(QQuickWindow&, int&)>& grab);

}  // namespace tarvio::shot

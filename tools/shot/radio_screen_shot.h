#pragma once

#include <functional>

class QQuickWindow;

namespace tarvio::shot {

// The `radio` scene: the radio screen over the loopback radio directory, its first station
// playing from the loopback stream server (silent), focus on the first chip; grabbed once the
// live title shows on the playing row. With `countries` (the `radio-countries` scene) the screen
// shows the country list with its first country chosen and that country's stations beside it.
// `grab(window, swapped)` writes the PNG; answers the exit code.
int radioScreenShot(int width, int height, bool countries,
                    const std::function<int(QQuickWindow&, int&)>& grab);

}  // namespace tarvio::shot

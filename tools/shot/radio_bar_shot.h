#pragma once

#include <functional>

class QQuickWindow;

namespace tarvio::shot {

// The `radio-bar` scene: the radio screen's player bar playing a station of the loopback stream
// server (a tone with a live title) on the real player, silent; grabbed once the title shows.
// `grab(window, swapped)` writes the PNG; answers the exit code.
int radioBarShot(int width, int height, const std::function<int(QQuickWindow&, int&)>& grab);

}  // namespace tarvio::shot

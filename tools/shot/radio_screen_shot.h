#pragma once

#include <functional>

class QQuickWindow;

namespace tarvio::shot {

// The `radio` scene: the radio screen over the loopback radio directory, its first station
// playing from the loopback stream server (silent), focus on the first chip; grabbed once the
// live title shows on the playing row. The `radio-countries` scene shows the country list with
// its first country chosen and that country's stations beside it, `radio-sort` the sort picker
// open over the list, `radio-overlay` the full-screen now-playing view over it once its
// visualizer has ticked. `grab(window, swapped)` writes the PNG; answers the exit code.
enum class RadioScreenView { list, countries, genres, sortPicker, overlay };
int radioScreenShot(int width, int height, RadioScreenView view,
                    const std::function<int(QQuickWindow&, int&)>& grab);

}  // namespace tarvio::shot

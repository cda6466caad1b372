#pragma once

#include <functional>

#include <QString>

class QQuickWindow;

namespace tarvio::shot {

// The `previews` scene: both preview panes over real players on the loopback panel's
// solid-colour channels, brought to `state` before the grab:
//   change   the live pane went from channel 1 (red) to 2 (green)
//   trailer  the trailer plays channel 3 (blue); the channel preview it took over from is idle
//   handover the trailer was stopped; the live preview then handed over (background only)
//   idle     nothing started (the placeholder and the trailer background)
// `grab(window, swapped)` writes the PNG; answers the exit code.
int previewsShot(const QString& state, int width, int height,
                 const std::function<int(QQuickWindow&, int&)>& grab);

}  // namespace tarvio::shot

#pragma once

#include <functional>

#include <QString>

class QQuickWindow;

namespace tarvio::shot {

// The `vod-player` scene: the movie player on the loopback panel's first series, its episodes
// playing their own solid colours from a media server, the overlay and its controls shown
// (`view` ""), the auto-next countdown card ("countdown"), the landscape play list
// ("landscape"), the quick list ("quick-list") or the options sheet ("options").
// `grab(window, swapped)` writes the PNG; answers the exit code.
int vodPlayerShot(const QString& view, int width, int height,
                  const std::function<int(QQuickWindow&, int&)>& grab);

}  // namespace tarvio::shot

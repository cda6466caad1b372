#pragma once

#include <QString>

namespace tarvio::support::state {
class ProviderContainer;
}

class QQuickWindow;

#include <functional>

namespace tarvio::shot {

// `--scene movie-detail`: the page of the first category's first movie over the signed-in program,
// opened from the movies catalogue with its listed record as a viewer opens it, with a saved
// position (so the resume button shows). False with the reason when the movie is not there.
bool openMovieDetail(support::state::ProviderContainer& container, QString* error);

// `--scene poster-tiles`: movie and series tiles in both looks over a loopback panel's posters
// (a broken and a blank address among them). `grab(window, swapped)` writes the PNG; answers
// the exit code.
int posterTilesShot(int width, int height, const std::function<int(QQuickWindow&, int&)>& grab);

}  // namespace tarvio::shot

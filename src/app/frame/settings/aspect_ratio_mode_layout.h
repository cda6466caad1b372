#pragma once

#include <QRectF>

#include "data/options/playback_options.h"

namespace tarvio::frame {

// The box a video child gets in `area` for an aspect-ratio mode: centred 16:9 or 4:3 boxes for
// those two modes, the whole area for the others (the playback surfaces' own rule).
QRectF aspectRatioModeLayout(data::AspectRatioMode mode, const QRectF& area);

}  // namespace tarvio::frame

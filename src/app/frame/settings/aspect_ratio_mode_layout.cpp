/*
 * Passes mode and area unchanged to aspectRatioModeBox(), which works out the whole box.
 */
#include "frame/settings/aspect_ratio_mode_layout.h"

#include "playback/surfaces/aspect_ratio_layout.h"

namespace tarvio::frame {

QRectF aspectRatioModeLayout(data::AspectRatioMode mode, const QRectF& area) {
  return playback::aspectRatioModeBox(mode, area);
}

}  // namespace tarvio::frame

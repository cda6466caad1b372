/*
 * Keeps the surface bound to the player its source reports, or unbound when there is none.
 */
#include "playback/surfaces/app_video_view.h"

namespace tarvio::playback {

AppVideoView::AppVideoView(QQuickItem* parent) : VideoSurfaceItem(parent) {}

void AppVideoView::sourceNotified() {
  SurfacePlayer* player = source() ? source()->player() : nullptr;
  // Notifications also come for other changes; an unchanged player keeps its binding.
  if (player != boundPlayer()) follow(player);
}

void AppVideoView::sourceReplaced() {
  // Unbinds even if the new source gives the same player, so the binding starts afresh.
  unbind();
  follow(source() ? source()->player() : nullptr);
}

void AppVideoView::follow(SurfacePlayer* player) {
  if (!player) {
    unbind();
    return;
  }
  bind(player, SurfaceConfiguration::full());
}

}  // namespace tarvio::playback

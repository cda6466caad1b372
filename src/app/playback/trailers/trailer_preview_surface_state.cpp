/*
 * Decides whether the hero paints a video picture or its background. Each sync takes a snapshot of
 * the controller, and layer() then answers from the player and loading flag that the last sync
 * kept.
 */
#include "playback/trailers/trailer_preview_surface_state.h"

#include "playback/trailers/trailer_preview_controller.h"

namespace tarvio::playback {

TrailerPreviewSnapshot TrailerPreviewSnapshot::of(const TrailerPreviewController& preview) {
  TrailerPreviewSnapshot snapshot{preview.loading(), preview.attachedPlayer(), std::nullopt};
  if (preview.request()) snapshot.trailerKey = preview.request()->cacheKey;
  return snapshot;
}

bool TrailerPreviewSurfaceState::sync(const TrailerPreviewSnapshot& preview) {
  m_loading = preview.loading;
  // Keeps the old player alive for the comparison at the end. A new key on the same player updates
  // m_shownKey but returns false.
  const auto before = m_shown;
  const bool initialised =
      preview.player && !preview.player->isDisposed() && preview.player->value().isInitialized;
  if (initialised) {
    if (m_shown != preview.player || m_shownKey != preview.trailerKey) {
      m_shown = preview.player;
      m_shownKey = preview.trailerKey;
    }
  } else if (!preview.loading) {
    // Neither playing nor loading, so the player is let go; during loading this branch is skipped.
    m_shown.reset();
    m_shownKey.reset();
  }
  return before != m_shown;
}

TrailerPreviewSurfaceState::Layer TrailerPreviewSurfaceState::layer() const {
  if (!m_shown) return Layer::background;
  // The held player may already be disposed while loading, so its value is not read.
  if (m_loading) return Layer::picture;
  return !m_shown->isDisposed() && m_shown->value().isInitialized ? Layer::picture
                                                                  : Layer::background;
}

}  // namespace tarvio::playback

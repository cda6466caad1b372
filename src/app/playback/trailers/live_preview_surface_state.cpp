/*
 * Decides what the live preview pane draws. A snapshot of the preview goes into sync(), which
 * keeps, replaces or drops the shown player, and layer() then derives the layer from the state
 * that sync() left.
 */
#include "playback/trailers/live_preview_surface_state.h"

#include "playback/controllers/channel_preview_controller.h"

namespace tarvio::playback {

LivePreviewSnapshot LivePreviewSnapshot::of(const ChannelPreviewController& preview) {
  LivePreviewSnapshot snapshot{preview.handedOff(), preview.isStarting(), preview.controller(),
                               std::nullopt};
  if (preview.previewStream()) snapshot.streamId = preview.previewStream()->streamId;
  return snapshot;
}

bool LivePreviewSurfaceState::isReady(const AppVideoController& player) {
  if (player.isDisposed()) return false;
  const AppVideoValue value = player.value();
  // A paused player counts as ready once it has a picture.
  return value.isInitialized && (value.isPlaying || value.hasPicture());
}

bool LivePreviewSurfaceState::sync(const LivePreviewSnapshot& preview) {
  m_handedOff = preview.handedOff;
  m_loading = preview.loading;
  m_channel = preview.channel;
  const auto before = m_shown;
  // With channel 8 named and stream 7 still shown, the old picture is dropped even while 8 loads.
  // With no channel named, both tests pass and loading alone keeps it.
  const bool playsNamedChannel = !preview.channel || preview.streamId == preview.channel;
  const bool shownIsNamedChannel = !preview.channel || m_shownStreamId == preview.channel;
  if (preview.handedOff) {
    m_shown.reset();
    m_shownStreamId.reset();
  } else if (preview.player && playsNamedChannel && isReady(*preview.player)) {
    if (m_shown != preview.player || m_shownStreamId != preview.streamId) {
      m_shown = preview.player;
      m_shownStreamId = preview.streamId;
    }
  } else if (m_shown) {
    const bool keep =
        shownIsNamedChannel && (preview.loading || (preview.player && !m_shown->isDisposed()));
    if (!keep) {
      m_shown.reset();
      m_shownStreamId.reset();
    }
  }
  // Compares players only: a new stream id on the same player answers false.
  return before != m_shown;
}

LivePreviewSurfaceState::Layer LivePreviewSurfaceState::layer() const {
  if (m_handedOff) return Layer::background;
  if (m_shown) return Layer::picture;
  if (m_channel) return Layer::placeholder;
  return m_loading ? Layer::background : Layer::placeholder;
}

}  // namespace tarvio::playback

/*
 * Turns the channel preview's state into what the pane draws. A new preview, a new channel id and
 * the preview's notifications all lead to synchronise(), which feeds a snapshot to the surface
 * state and applies the outcome: the base class swaps players, the layer name is published and the
 * placeholder is placed.
 */
#include "playback/previews/live_preview_video_surface.h"

#include <cmath>

#include "playback/controllers/channel_preview_controller.h"
#include "playback/surfaces/stable_mpv_video.h"
#include "playback/surfaces/surface_configuration.h"

namespace tarvio::playback {

namespace {

QString layerName(LivePreviewSurfaceState::Layer layer) {
  switch (layer) {
    case LivePreviewSurfaceState::Layer::picture:
      return QStringLiteral("picture");
    case LivePreviewSurfaceState::Layer::placeholder:
      return QStringLiteral("placeholder");
    case LivePreviewSurfaceState::Layer::background:
      break;
  }
  return QStringLiteral("background");
}

}  // namespace

LivePreviewVideoSurface::LivePreviewVideoSurface(QQuickItem* parent)
    : PreviewVideoSurface(QColor::fromRgba(LivePreviewSurfaceState::kBackground), parent) {
  synchronise();
}

void LivePreviewVideoSurface::setPreview(ChannelPreviewSource* preview) {
  if (preview == m_preview) return;
  m_preview = preview;
  // follow() synchronises by itself, also for null, so the shown state is up to date before the
  // signal goes out.
  follow(preview);
  emit previewChanged();
}

void LivePreviewVideoSurface::setPlaceholder(QQuickItem* placeholder) {
  if (placeholder == m_placeholder) return;
  // The old item stays a child of this pane, so it has to be hidden before the pane lets go of it.
  if (m_placeholder) m_placeholder->setVisible(false);
  m_placeholder = placeholder;
  placePlaceholder();
  emit placeholderChanged();
}

void LivePreviewVideoSurface::setChannelId(double channelId) {
  // Negative numbers and NaN both become -1, as neither passes the comparison; 0 is a valid id.
  const qint64 id = channelId >= 0 ? std::llround(channelId) : -1;
  if (id == m_channelId) return;
  m_channelId = id;
  synchronise();
  emit channelIdChanged();
}

void LivePreviewVideoSurface::synchronise() {
  LivePreviewSnapshot snapshot;
  if (m_preview && m_preview->preview()) snapshot = LivePreviewSnapshot::of(*m_preview->preview());
  if (m_channelId >= 0) snapshot.channel = m_channelId;
  const auto shownBefore = m_state.shownStreamId();
  const bool changed = m_state.sync(snapshot);
  // The id is compared too, so a new shownStreamId is announced even when sync() reports no
  // change.
  if (changed || shownBefore != m_state.shownStreamId()) {
    showPlayer(m_state.shown());
    emit shownChanged();
  }
  setShowing(layerName(m_state.layer()));
  placePlaceholder();
}

void LivePreviewVideoSurface::placePlaceholder() {
  if (!m_placeholder) return;
  m_placeholder->setParentItem(this);
  m_placeholder->setSize(size());
  m_placeholder->setVisible(m_state.layer() == LivePreviewSurfaceState::Layer::placeholder);
}

// Returned without a parent: showPlayer() parents the surface, and destroy() deletes it.
VideoSurfaceItem* LivePreviewVideoSurface::makeSurface() {
  auto* surface = new StableMpvVideo;
  surface->setOutputSize(SurfaceConfiguration::reduced().outputSize());
  surface->setFitName(QStringLiteral("cover"));
  return surface;
}

void LivePreviewVideoSurface::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  PreviewVideoSurface::geometryChange(newGeometry, oldGeometry);
  if (m_placeholder) m_placeholder->setSize(newGeometry.size());
}

}  // namespace tarvio::playback

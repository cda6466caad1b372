/*
 * Turns the trailer preview's state into a shown player, a background flag and a layer name.
 * Construction, a new preview and the followed preview's notifications lead to synchronise(),
 * which feeds a snapshot to m_state and hands the outcome to the base class. The choice of player,
 * key and layer is made in m_state alone.
 */
#include "playback/previews/trailer_preview_video_surface.h"

#include "playback/surfaces/app_video_view.h"
#include "playback/trailers/trailer_preview_controller.h"

namespace tarvio::playback {

TrailerPreviewVideoSurface::TrailerPreviewVideoSurface(QQuickItem* parent)
    : PreviewVideoSurface(QColor::fromRgba(TrailerPreviewSurfaceState::kBackground), parent) {
  // Called here because the base constructor cannot reach this override.
  synchronise();
}

void TrailerPreviewVideoSurface::setPreview(TrailerPreviewSource* preview) {
  if (preview == m_preview) return;
  m_preview = preview;
  follow(preview);
  emit previewChanged();
}

QString TrailerPreviewVideoSurface::shownKey() const {
  return QString::fromStdString(m_state.shownKey().value_or(std::string()));
}

void TrailerPreviewVideoSurface::synchronise() {
  // Without a preview the default snapshot goes through the same path, so clearing needs no branch
  // of its own.
  TrailerPreviewSnapshot snapshot;
  if (m_preview && m_preview->preview()) {
    snapshot = TrailerPreviewSnapshot::of(*m_preview->preview());
  }
  // Read before sync(), which may change it; a new key then counts as a change even where sync()
  // returns false.
  const auto keyBefore = m_state.shownKey();
  const bool changed = m_state.sync(snapshot);
  if (changed || keyBefore != m_state.shownKey()) {
    showPlayer(m_state.shown());
    emit shownChanged();
  }
  const bool picture = m_state.layer() == TrailerPreviewSurfaceState::Layer::picture;
  // On black: the view draws black around the picture itself.
  setBackgroundShown(!picture);
  setShowing(picture ? QStringLiteral("picture") : QStringLiteral("background"));
}

VideoSurfaceItem* TrailerPreviewVideoSurface::makeSurface() {
  auto* view = new AppVideoView;
  view->setFitName(QStringLiteral("cover"));
  return view;
}

}  // namespace tarvio::playback

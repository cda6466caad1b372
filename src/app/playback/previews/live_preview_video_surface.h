#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "playback/previews/channel_preview_source.h"
#include "playback/previews/preview_video_surface.h"
#include "playback/trailers/live_preview_surface_state.h"

namespace tarvio::playback {

// The live preview pane: the channel preview's player at the reduced output, cover fit, over a
// near-black background. A channel change keeps the previous picture until the new player is
// ready, unless the pane names its channel (`channelId`): then another channel's picture goes at
// once and the placeholder shows until the named channel plays; after a hand-over to the
// full-screen player only the background shows; the placeholder shows when nothing plays and
// nothing loads.
class LivePreviewVideoSurface : public tarvio::playback::PreviewVideoSurface {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::playback::ChannelPreviewSource* preview READ preview WRITE setPreview NOTIFY
                 previewChanged)
  // Shown over the background while the pane is idle; the pane fills itself with it.
  Q_PROPERTY(
      QQuickItem* placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
  // The stream id of the channel the pane names; -1: none, whatever the preview plays shows
  // (a number to QML, exact for every id a panel gives).
  Q_PROPERTY(double channelId READ channelId WRITE setChannelId NOTIFY channelIdChanged)
  // The stream id the shown picture was shown for; -1 without a picture.
  Q_PROPERTY(qint64 shownStreamId READ shownStreamId NOTIFY shownChanged)

 public:
  explicit LivePreviewVideoSurface(QQuickItem* parent = nullptr);

  ChannelPreviewSource* preview() const { return m_preview; }
  void setPreview(ChannelPreviewSource* preview);
  QQuickItem* placeholder() const { return m_placeholder; }
  void setPlaceholder(QQuickItem* placeholder);
  double channelId() const { return static_cast<double>(m_channelId); }
  void setChannelId(double channelId);
  qint64 shownStreamId() const { return m_state.shownStreamId().value_or(-1); }

 signals:
  void previewChanged();
  void placeholderChanged();
  void channelIdChanged();
  void shownChanged();

 protected:
  void synchronise() override;
  VideoSurfaceItem* makeSurface() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void placePlaceholder();

  QPointer<ChannelPreviewSource> m_preview;
  QPointer<QQuickItem> m_placeholder;
  LivePreviewSurfaceState m_state;
  qint64 m_channelId = -1;
};

}  // namespace tarvio::playback

#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "playback/previews/preview_video_surface.h"
#include "playback/previews/trailer_preview_source.h"
#include "playback/trailers/trailer_preview_surface_state.h"

namespace tarvio::playback {

// The trailer hero's picture: the trailer preview's player at the full output, cover fit, on
// black; while the next trailer loads the previous one stays; a stopped trailer leaves the
// near-black background.
class TrailerPreviewVideoSurface : public tarvio::playback::PreviewVideoSurface {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::playback::TrailerPreviewSource* preview READ preview WRITE setPreview NOTIFY
                 previewChanged)
  // The trailer key the shown picture was shown for; "" without a picture.
  Q_PROPERTY(QString shownKey READ shownKey NOTIFY shownChanged)

 public:
  explicit TrailerPreviewVideoSurface(QQuickItem* parent = nullptr);

  TrailerPreviewSource* preview() const { return m_preview; }
  void setPreview(TrailerPreviewSource* preview);
  QString shownKey() const;

 signals:
  void previewChanged();
  void shownChanged();

 protected:
  void synchronise() override;
  VideoSurfaceItem* makeSurface() override;

 private:
  QPointer<TrailerPreviewSource> m_preview;
  TrailerPreviewSurfaceState m_state;
};

}  // namespace tarvio::playback

#pragma once

#include <memory>

#include <QtQml/qqmlregistration.h>

#include "playback/previews/preview_notifier_source.h"

namespace tarvio::playback {

class TrailerPreviewController;

// (The controller's header holds coroutines, which moc cannot read: declared only.)
// A trailer preview as the trailer hero reads it.
class TrailerPreviewSource : public tarvio::playback::PreviewNotifierSource {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the screen that owns the trailer preview")

 public:
  explicit TrailerPreviewSource(std::shared_ptr<TrailerPreviewController> preview,
                                QObject* parent = nullptr);

  const std::shared_ptr<TrailerPreviewController>& preview() const { return m_preview; }

 private:
  std::shared_ptr<TrailerPreviewController> m_preview;
};

}  // namespace tarvio::playback

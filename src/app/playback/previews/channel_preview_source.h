#pragma once

#include <memory>

#include <QtQml/qqmlregistration.h>

#include "playback/previews/preview_notifier_source.h"

namespace tarvio::playback {

class ChannelPreviewController;

// (The controller's header holds coroutines, which moc cannot read: declared only.)
// A channel preview as the live preview pane reads it.
class ChannelPreviewSource : public tarvio::playback::PreviewNotifierSource {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the screen that owns the channel preview")

 public:
  explicit ChannelPreviewSource(std::shared_ptr<ChannelPreviewController> preview,
                                QObject* parent = nullptr);

  const std::shared_ptr<ChannelPreviewController>& preview() const { return m_preview; }

 private:
  std::shared_ptr<ChannelPreviewController> m_preview;
};

}  // namespace tarvio::playback

/*
 * Passes the preview to the base class as its notifier, then moves the same shared pointer into
 * the typed member.
 */
#include "playback/previews/channel_preview_source.h"

#include <utility>

#include "playback/controllers/channel_preview_controller.h"

namespace tarvio::playback {

ChannelPreviewSource::ChannelPreviewSource(std::shared_ptr<ChannelPreviewController> preview,
                                           QObject* parent)
    : PreviewNotifierSource(preview, parent), m_preview(std::move(preview)) {}

}  // namespace tarvio::playback

/*
 * Ties a trailer preview to the base class, which takes it as a notifier, and keeps the typed
 * pointer for the surface.
 */
#include "playback/previews/trailer_preview_source.h"

#include <utility>

#include "playback/trailers/trailer_preview_controller.h"

namespace tarvio::playback {

// The base is initialised before m_preview, so it reads the pointer before the move empties it.
TrailerPreviewSource::TrailerPreviewSource(std::shared_ptr<TrailerPreviewController> preview,
                                           QObject* parent)
    : PreviewNotifierSource(preview, parent), m_preview(std::move(preview)) {}

}  // namespace tarvio::playback
